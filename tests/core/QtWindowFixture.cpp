/*
 * Builds the main window on real Qt widgets for each test and drives it the way a user would.
 * SetUpTestSuite creates one QApplication and one Qt backend that every test in the suite shares.
 * It registers that backend, then loads the skin path, fonts, custom controls, resources and
 * English text; TearDownTestSuite unregisters the backend before destroying it and the
 * application. Each test's SetUp starts the emulated home and creates the window, then runs the
 * loop until the page and a device with running lighting are ready. Click, TypeInto and ChooseItem
 * reach a control's Qt widget through its peer and send it QTest input.
 */
#include "QtWindowFixture.h"

#include "EmulatedHome.h"
#include "common/Paths.h"
#include "devices/CVanterUSBDevice.h"
#include "ui/CControlUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CUiBackend.h"
#include "ui/CustomControls.h"
#include "ui/qt/CQtBackend.h"
#include "ui/qt/CQtControlPeer.h"
#include "ui/qt/CQtWindowPeer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace zorvek::core::test {

using namespace DuiLib;

void QtWindowFixture::SetUpTestSuite() {
    // argc and argv are static because QApplication keeps references to them for as long as it
    // lives, which here is the whole suite.
    static int argc = 1;
    static char name[] = "qt_window_tests";
    static char* argv[] = {name, nullptr};
    s_app = std::make_unique<QApplication>(argc, argv);
    CQtBackend::ApplyTheme(*s_app);
    s_backend = std::make_unique<CQtBackend>();
    // The backend is registered before the resource path, fonts, controls and resources are loaded
    // below.
    CUiBackend::Set(s_backend.get());
    CPaintManagerUI::SetResourcePath(paths::Join(paths::ResourceDir(), "skin"));
    CPaintManagerUI::LoadDefaultFontSet("Noto Sans"); // the program's font set
    RegisterCustomControls();
    ASSERT_TRUE(CResourceManager::GetInstance().LoadResource("res.xml"));
    UseLanguage("en");
}

void QtWindowFixture::TearDownTestSuite() {
    // The global backend pointer is cleared before the object it points to is destroyed, and the
    // application goes last, after the backend built on it.
    CUiBackend::Set(nullptr);
    s_backend.reset();
    s_app.reset();
}

void QtWindowFixture::UseLanguage(const std::string& code) {
    ASSERT_TRUE(CResourceManager::GetInstance().LoadLanguage("lang/" + code + ".json")) << code;
}

bool QtWindowFixture::RunUntil(const std::function<bool()>& done, int timeoutMs) {
    // Hands the wait to the backend's loop, which keeps processing events until done returns true
    // or timeoutMs passes; true means done held.
    return CUiBackend::Loop().RunUntil(done, timeoutMs);
}

void QtWindowFixture::SetUp() {
    // ASSERT_NO_FATAL_FAILURE stops SetUp here if starting the emulator failed inside the helper,
    // since a failed ASSERT there only returns from the helper.
    ASSERT_NO_FATAL_FAILURE(StartEmulatedHome("zorvek-qt", m_plug, m_sim, m_home));
    m_wnd = new CMainWnd();
    // Deleting the window in TearDown then leaves the application running for the next test.
    m_wnd->SetQuitOnDestroy(false);
    ASSERT_TRUE(m_wnd->Create(nullptr, CMainWnd::kTitle, UI_WNDSTYLE_VISIBLE, 0));
    // The page is shown and its device connected (its lighting runs).
    ASSERT_TRUE(RunUntil([&] {
        CVanterUSBDevice* device = m_wnd->Devices().CurrentDevice();
        return m_wnd->FirstScanDone() && Widget(m_waitFor) && device &&
               device->IsLightingThreadRunning();
    })) << m_waitFor;
}

void QtWindowFixture::TearDown() {
    // The window is deleted first, then the loop runs for 50 ms with a never-true condition only
    // to process events left by the deletion, and only then is the emulator stopped.
    delete m_wnd;
    m_wnd = nullptr;
    CUiBackend::Loop().RunUntil([] { return false; }, 50);
    StopEmulatedHome(m_sim, m_home);
}

CControlUI* QtWindowFixture::Find(const std::string& name) const {
    return m_wnd ? m_wnd->GetPaintManager().FindControl(name) : nullptr;
}

QWidget* QtWindowFixture::Widget(const std::string& name, WindowImplBase* in) {
    // With in given, the name is looked up in that window's paint manager; otherwise it is looked
    // up in the main window's.
    CControlUI* control = in ? in->GetPaintManager().FindControl(name) : Find(name);
    auto* peer = control ? dynamic_cast<CQtControlPeer*>(control->GetPeer()) : nullptr;
    QWidget* widget = peer ? peer->Widget() : nullptr;
    // Hidden or zero-width widgets count as absent, so callers polling through RunUntil wait until
    // layout has given the control a size.
    return widget && widget->isVisible() && widget->width() > 0 ? widget : nullptr;
}

// A control without a widget of its own (a button of the device picture) is
// clicked where it is drawn, on the nearest holder that has one.
void QtWindowFixture::Click(const std::string& name, WindowImplBase* in) {
    ClickFound([&] { return in ? in->GetPaintManager().FindControl(name) : Find(name); }, name);
}

void QtWindowFixture::ClickControl(CControlUI* control) {
    ClickFound([control] { return control; }, control ? control->GetName() : "(none)");
}

void QtWindowFixture::ClickFound(const std::function<CControlUI*()>& find,
                                 const std::string& what) {
    QWidget* widget = nullptr;
    QPoint at;
    ASSERT_TRUE(RunUntil([&] {
        CControlUI* control = find();
        widget = nullptr;
        if (!control || !control->IsVisible())
            return false;
        // Walks from the control up through its parents and stops at the first holder with a
        // visible, sized widget; a control with its own widget is its own holder.
        for (CControlUI* holder = control; holder && !widget; holder = holder->GetParent()) {
            auto* peer = dynamic_cast<CQtControlPeer*>(holder->GetPeer());
            QWidget* candidate = peer ? peer->Widget() : nullptr;
            if (!candidate || !candidate->isVisible() || candidate->width() <= 0)
                continue;
            const DuiRect& r = control->GetPos();
            const DuiRect& h = holder->GetPos();
            widget = candidate;
            // The click point is the control's centre in holder coordinates: a control spanning
            // 100..140 by 20..40 in a holder at (80, 10) gives (40, 20).
            at = QPoint((r.left + r.right) / 2 - h.left, (r.top + r.bottom) / 2 - h.top);
        }
        // A control with no width yet is not laid out, so the poll retries.
        return widget != nullptr && control->GetPos().right > control->GetPos().left;
    })) << what;
    // widget and at hold the values from the poll that succeeded.
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

QWidget* QtWindowFixture::WindowWidget(WindowImplBase& wnd) {
    auto* peer = dynamic_cast<CQtWindowPeer*>(wnd.GetPeer());
    return peer ? peer->Widget() : nullptr;
}

void QtWindowFixture::TypeInto(const std::string& edit, const char* text) {
    // The click gives the edit focus, and Ctrl+A then selects its text, so the typed keys replace
    // it instead of appending.
    Click(edit);
    auto* widget = qobject_cast<QLineEdit*>(Widget(edit));
    ASSERT_NE(widget, nullptr) << edit;
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(widget, text);
}

void QtWindowFixture::ChooseItem(const std::string& combo, int index, WindowImplBase* in) {
    QComboBox* box = nullptr;
    // The assignment inside the condition keeps the found combo in box for the steps after the
    // wait.
    ASSERT_TRUE(RunUntil([&] { return (box = qobject_cast<QComboBox*>(Widget(combo, in))); }))
        << combo;
    box->setFocus();
    // Home moves to the first item, so index counts Down presses from 0 whatever was selected
    // before; the check below fails if the presses did not reach index.
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentIndex(), index) << combo;
}

void QtWindowFixture::ShowAtScale(int dpi) {
    CPaintManagerUI::SetAllDPI(dpi);
    // The client size scales by dpi over 96: at 144 dpi this gives 1500 x 960. The short loop run
    // afterwards processes the resulting events.
    m_wnd->ResizeClient(1000 * dpi / 96, 640 * dpi / 96);
    m_wnd->GetPaintManager().DoLayout();
    CUiBackend::Loop().RunUntil([] { return false; }, 30);
}

} // namespace zorvek::core::test
