/*
 * Drives the palette window through the real Qt widgets behind its named controls. PickColour runs
 * the window's own modal loop and returns only once the window closes. A QTimer therefore polls
 * from inside that loop until the window is open and initialised, then runs a script of clicks,
 * typing and focus events. Afterwards the test checks the colour PickColour gave back, the
 * favourite slot's colour, a pixel from the preview, the window size and how the title-bar buttons
 * swap. One QApplication and CQtBackend serve the whole suite and are installed as the UI backend
 * before any window opens.
 */
#include "PaletteTestSupport.h"
#include "lighting/palette/CColorSelectWnd.h"
#include "ui/COptionUI.h"
#include "ui/CUiBackend.h"
#include "ui/qt/CQtBackend.h"
#include "ui/qt/CQtControlPeer.h"
#include "ui/qt/CQtWindowPeer.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace DuiLib;
using namespace zorvek::lighting;

namespace {

// The palette window with real widgets (Qt offscreen): input reaches the
// window as notifications and the preview paints the chosen colour.
struct ColorSelectWndQt : palettetest::PaletteFixture {
    // Static, so every test in the suite shares the one application.
    static inline std::unique_ptr<QApplication> app;
    static inline std::unique_ptr<CQtBackend> backend;
    // QApplication requires argc and argv to stay valid for its whole lifetime, which is why both
    // are static locals.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "palette_qt_tests";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        backend = std::make_unique<CQtBackend>();
        CUiBackend::Set(backend.get());
    }
    // Teardown runs in reverse: the backend is unset before it is destroyed, and the backend is
    // destroyed before the application.
    static void TearDownTestSuite() {
        CUiBackend::Set(nullptr);
        backend.reset();
        app.reset();
    }
    // Gives nullptr when the control is missing or its peer is not a Qt control peer, so callers
    // can assert on the result.
    static QWidget* WidgetOf(CColorSelectWnd& wnd, const char* name) {
        CControlUI* control = wnd.GetPaintManager().FindControl(name);
        auto* peer = control ? dynamic_cast<CQtControlPeer*>(control->GetPeer()) : nullptr;
        return peer ? peer->Widget() : nullptr;
    }
    static void Click(CColorSelectWnd& wnd, const char* name) {
        QWidget* widget = WidgetOf(wnd, name);
        ASSERT_NE(widget, nullptr) << name;
        // The click lands at the widget's centre, the same route a mouse press takes.
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
};

} // namespace

TEST_F(ColorSelectWndQt, ClicksAndTypingPickTheColourTheWindowShows) {
    QSize size;
    QRgb previewPixel = 0;
    uint32_t favourite = 0;
    std::pair<bool, bool> maximisedButtons, restoredButtons;
    // The poll timer fires inside PickColour's modal loop, which is the only place the script can
    // reach the open window.
    QTimer poll;
    auto script = [&](CColorSelectWnd* wnd) {
        auto* top = dynamic_cast<CQtWindowPeer*>(wnd->GetPeer());
        ASSERT_NE(top, nullptr);
        size = top->Widget()->size();
        // Favourite slot 0 is selected first. The test then expects it to hold the colour chosen
        // afterwards, 0xFF8000FF.
        Click(*wnd, "collect_color_option_0");
        Click(*wnd, "color_option_2"); // blue
        auto* red = qobject_cast<QLineEdit*>(WidgetOf(*wnd, "color_edit_r"));
        ASSERT_NE(red, nullptr);
        // Red is typed as 128 over blue 0xFF0000FF. The focus-out event commits the edit, giving
        // 0xFF8000FF.
        red->clear();
        QTest::keyClicks(red, "128");
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(red, &out);
        favourite = wnd->GetPaintManager().FindControl("collect_color_option_0")->GetBkColor();
        QWidget* preview = WidgetOf(*wnd, "color_show_btn");
        ASSERT_NE(preview, nullptr);
        // The pixel is taken from the centre of a grab of the widget, so it is the colour actually
        // painted.
        previewPixel = preview->grab().toImage().pixel(preview->width() / 2, preview->height() / 2);
        // Maximised, the title bar offers restore instead of maximise.
        Click(*wnd, "maxbtn");
        QWidget* restore = WidgetOf(*wnd, "restorebtn");
        // Waits up to 5 s for the restore button to be visible and laid out with a width before
        // the two buttons are read.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return restore->isVisible() && restore->width() > 0; }, 5000));
        maximisedButtons = {WidgetOf(*wnd, "maxbtn")->isVisible(),
                            WidgetOf(*wnd, "restorebtn")->isVisible()};
        Click(*wnd, "restorebtn");
        EXPECT_TRUE(QTest::qWaitFor([&] { return WidgetOf(*wnd, "maxbtn")->isVisible(); }, 5000));
        restoredButtons = {WidgetOf(*wnd, "maxbtn")->isVisible(),
                           WidgetOf(*wnd, "restorebtn")->isVisible()};
        Click(*wnd, "okbtn");
    };
    QObject::connect(&poll, &QTimer::timeout, [&] {
        CColorSelectWnd* wnd = CColorSelectWnd::GetOpen();
        if (!wnd || !wnd->IsInitialised())
            return;
        poll.stop();
        script(wnd);
        if (wnd->IsWindow()) // a failed step leaves it open
            wnd->Close(CColorSelectWnd::kResultCancel);
    });
    poll.start(20);
    uint32_t colour = 0;
    // The window opens on 0xFF102030 at 120 dpi. The clicks and typing replace that colour
    // completely.
    EXPECT_TRUE(CColorSelectWnd::PickColour(nullptr, 120, 0xFF102030u, colour));
    poll.stop();
    EXPECT_EQ(colour, 0xFF8000FFu);
    EXPECT_EQ(favourite, 0xFF8000FFu);
    EXPECT_EQ(previewPixel, QRgb(0xFF8000FFu));
    EXPECT_EQ(size, QSize(1000, 715)); // 800 x 572 at 120 dpi
    EXPECT_EQ(maximisedButtons, std::pair(false, true));
    EXPECT_EQ(restoredButtons, std::pair(true, false));
}

// Keys in the palette: Enter in a colour box takes the typed value and
// accepts the colour, Escape leaves the colour as it was.
TEST_F(ColorSelectWndQt, EnterAcceptsTheTypedColourAndEscapeCancels) {
    struct Case {
        Qt::Key key;
        bool picked;
    };
    // Return is expected to accept the typed value. Escape is expected to close with PickColour
    // returning false.
    for (const Case& c : {Case{Qt::Key_Return, true}, Case{Qt::Key_Escape, false}}) {
        SCOPED_TRACE(c.key);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            CColorSelectWnd* wnd = CColorSelectWnd::GetOpen();
            if (!wnd || !wnd->IsInitialised())
                return;
            poll.stop();
            auto* red = qobject_cast<QLineEdit*>(WidgetOf(*wnd, "color_edit_r"));
            ASSERT_NE(red, nullptr);
            // The window is activated and focused, then the test waits for focus, so the key
            // clicks reach the red box.
            red->window()->activateWindow();
            red->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return red->hasFocus(); }, 5000));
            // Select all, so "200" replaces the red text instead of being appended to it.
            red->selectAll();
            QTest::keyClicks(red, "200");
            QTest::keyClick(red, c.key);
            if (wnd->IsWindow()) // the key did nothing
                wnd->Close(CColorSelectWnd::kResultCancel);
        });
        poll.start(20);
        uint32_t colour = 0;
        // Red 200 is 0xC8. Put into 0xFF102030, it gives 0xFFC82030 while green and blue stay as
        // they were.
        EXPECT_EQ(CColorSelectWnd::PickColour(nullptr, 96, 0xFF102030u, colour), c.picked);
        if (c.picked) {
            EXPECT_EQ(colour, 0xFFC82030u);
        }
    }
}
