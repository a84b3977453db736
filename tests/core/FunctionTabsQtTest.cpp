// The function tabs of a device page, clicked with real input on the Qt
// widgets of the main window: each click shows its function page.

#include "common/Paths.h"
#include "core/CMainWnd.h"
#include "link/HidBackend.h"
#include "sim/Simulator.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CTabLayoutUI.h"
#include "ui/CUiBackend.h"
#include "ui/CustomControls.h"
#include "ui/qt/CQtBackend.h"
#include "ui/qt/CQtControlPeer.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace zorvek::core {
namespace {

using namespace DuiLib;

struct FunctionTabsQt : ::testing::Test {
    static inline std::unique_ptr<QApplication> app;
    static inline std::unique_ptr<CQtBackend> backend;
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "function_tabs_qt_tests";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        CQtBackend::ApplyTheme(*app);
        backend = std::make_unique<CQtBackend>();
        CUiBackend::Set(backend.get());
        CPaintManagerUI::SetResourcePath(paths::Join(paths::ResourceDir(), "skin"));
        RegisterCustomControls();
        ASSERT_TRUE(CResourceManager::GetInstance().LoadResource("res.xml"));
        CResourceManager::GetInstance().LoadLanguage("lang/en.json");
    }
    static void TearDownTestSuite() {
        CUiBackend::Set(nullptr);
        backend.reset();
        app.reset();
    }
    static bool RunUntil(const std::function<bool()>& done) {
        return CUiBackend::Loop().RunUntil(done, 15000);
    }
    CControlUI* Find(const char* name) { return wnd->GetPaintManager().FindControl(name); }
    int Selected(const char* tabs) {
        auto* layout = dynamic_cast<CTabLayoutUI*>(Find(tabs));
        return layout ? layout->GetCurSel() : -1;
    }
    void Click(const char* name) {
        CControlUI* control = Find(name);
        auto* peer = control ? dynamic_cast<CQtControlPeer*>(control->GetPeer()) : nullptr;
        QWidget* widget = peer ? peer->Widget() : nullptr;
        ASSERT_NE(widget, nullptr) << name;
        ASSERT_TRUE(RunUntil([&] { return widget->isVisible() && widget->width() > 0; })) << name;
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    void SetUp() override {
        ASSERT_TRUE(sim.Start());
        ASSERT_TRUE(sim.Plug(sim::SimAttachment::Mouse));
        link::SetHidBusAddress(sim.Address());
        wnd = new CMainWnd();
        wnd->SetQuitOnDestroy(false);
        ASSERT_TRUE(wnd->Create(nullptr, CMainWnd::kTitle, UI_WNDSTYLE_VISIBLE, 0));
        ASSERT_TRUE(RunUntil([&] { return wnd->FirstScanDone() && Find("key_Op_tab"); }));
    }
    void TearDown() override {
        delete wnd;
        CUiBackend::Loop().RunUntil([] { return false; }, 50);
        sim.Stop();
        link::SetHidBusAddress("");
    }

    sim::Simulator sim;
    CMainWnd* wnd = nullptr;
};

TEST_F(FunctionTabsQt, EachTabOfTheMousePageShowsItsPage) {
    struct Case {
        const char* tab;
        int function; // "device_function_switch"
        int settings; // "mouse_device_seting_layout"
    } cases[] = {
        {"key_Op_tab", 1, -1},   {"macro_Op_tab", 2, -1}, {"system_Op_tab", 3, 1},
        {"cursor_Op_tab", 3, 0}, {"deng_Op_tab", 0, -1},
    };
    for (const Case& c : cases) {
        Click(c.tab);
        EXPECT_TRUE(RunUntil([&] { return Selected("device_function_switch") == c.function; }))
            << c.tab << " shows page " << Selected("device_function_switch");
        if (c.settings >= 0) {
            EXPECT_EQ(Selected("mouse_device_seting_layout"), c.settings) << c.tab;
        }
    }
}

} // namespace
} // namespace zorvek::core
