// The main window as a desktop window, with real input on its Qt widgets:
// the tray brings it back however it went away, and it cannot be made
// smaller than its layout.

#include "QtWindowFixture.h"
#include "core/MainMessages.h"
#include "ui/CPaintManagerUI.h"
#include "ui/qt/CQtWindowPeer.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

namespace zorvek::core::test {
namespace {

using namespace DuiLib;

struct MainWindowQt : QtWindowFixture {
    QWidget* Top() {
        auto* peer = dynamic_cast<CQtWindowPeer*>(m_wnd->GetPeer());
        return peer ? peer->Widget() : nullptr;
    }
    // What a left click on the tray icon sends the window.
    void ClickTray() { m_wnd->PostMessage(msg::kTrayCallback, 0, WM_LBUTTONUP); }
    bool ShownNormal() {
        QWidget* top = Top();
        return top && top->isVisible() && !top->isMinimized() && !top->isMaximized() &&
               m_wnd->IsWindowVisible();
    }
};

TEST_F(MainWindowQt, ATrayClickAlwaysBringsTheWindowBackNormalAndInFront) {
    ASSERT_TRUE(RunUntil([&] { return ShownNormal(); }));
    // Minimised with the title bar's button, the tray brings it back.
    Click("minbtn");
    ASSERT_TRUE(RunUntil([&] { return Top()->isMinimized(); }));
    ClickTray();
    EXPECT_TRUE(RunUntil([&] { return ShownNormal(); }));
    EXPECT_TRUE(RunUntil([&] { return QApplication::activeWindow() == Top(); }));
    // Shown, a click hides it into the tray and the next brings it back.
    ClickTray();
    EXPECT_TRUE(RunUntil([&] { return !Top()->isVisible() && !m_wnd->IsWindowVisible(); }));
    ClickTray();
    EXPECT_TRUE(RunUntil([&] { return ShownNormal(); }));
    // Minimised, hidden (another way into the tray), then back: normal.
    Click("minbtn");
    ASSERT_TRUE(RunUntil([&] { return Top()->isMinimized(); }));
    m_wnd->HideToTray();
    ClickTray();
    EXPECT_TRUE(RunUntil([&] { return ShownNormal(); }));
    // Maximised, the tray's click hides it; the next shows it normal.
    m_wnd->HandleSystemButton("maxbtn");
    ASSERT_TRUE(RunUntil([&] { return Top()->isMaximized(); }));
    ClickTray();
    ASSERT_TRUE(RunUntil([&] { return !Top()->isVisible(); }));
    ClickTray();
    EXPECT_TRUE(RunUntil([&] { return ShownNormal(); }));
}

// The layout is 1000 x 640 at 100 %: the window keeps at least that at its
// scale, unless the screen's work area is smaller.
TEST_F(MainWindowQt, TheWindowIsNeverSmallerThanItsLayoutAtItsScale) {
    const QSize area = Top()->screen()->availableSize();
    for (int dpi : {48, 72, 96, 144}) {
        SCOPED_TRACE(dpi);
        ShowAtScale(dpi);
        const QSize layout(1000 * dpi / 96, 640 * dpi / 96);
        const QSize minimum = layout.boundedTo(area);
        EXPECT_EQ(Top()->minimumSize(), minimum);
        // The user drags the window's corner inwards.
        Top()->resize(layout.width() / 2, layout.height() / 2);
        RunUntil([] { return false; }, 30);
        EXPECT_EQ(Top()->size(), minimum);
    }
}

} // namespace
} // namespace zorvek::core::test
