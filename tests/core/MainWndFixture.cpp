#include "MainWndFixture.h"

#include "EmulatedHome.h"
#include "common/Paths.h"
#include "ui/CControlUI.h"
#include "ui/CHeadlessBackend.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CUiBackend.h"
#include "ui/CustomControls.h"

namespace zorvek::core::test {

void MainWndFixture::SetUp() {
    ASSERT_NO_FATAL_FAILURE(StartEmulatedHome("zorvek-core", m_plugFirst, m_sim, m_home));
    DuiLib::CUiBackend::Headless().Loop().AdoptCurrentThread();
    DuiLib::CPaintManagerUI::SetResourcePath(paths::Join(paths::ResourceDir(), "skin"));
    RegisterCustomControls();
    DuiLib::CResourceManager::GetInstance().LoadResource("res.xml");

    m_wnd = new CMainWnd();
    m_wnd->SetQuitOnDestroy(false);
    CMainWnd::Hooks hooks;
    hooks.announceLightControl = [this](bool on) { m_announced.push_back(on); };
    hooks.openDesktopSettings = [this](int page) {
        m_settingsOpened.push_back(page);
        return m_settingsAvailable;
    };
    hooks.showMessage = [this](const std::string& text) { m_messages.push_back(text); };
    m_wnd->SetHooks(std::move(hooks));
    ASSERT_TRUE(m_wnd->Create(nullptr, CMainWnd::kTitle, DuiLib::UI_WNDSTYLE_VISIBLE, 0));
    if (m_startInTray)
        m_wnd->HideToTray();
    ASSERT_TRUE(RunUntil([this] { return m_wnd->FirstScanDone(); }));
}

void MainWndFixture::TearDown() {
    delete m_wnd;
    m_wnd = nullptr;
    DuiLib::CUiBackend::Headless().Loop().ProcessPending();
    StopEmulatedHome(m_sim, m_home);
}

bool MainWndFixture::RunUntil(const std::function<bool()>& done, int timeoutMs) {
    return DuiLib::CUiBackend::Headless().Loop().RunUntil(done, timeoutMs);
}

void MainWndFixture::Plug(sim::SimAttachment attachment) {
    ASSERT_TRUE(m_sim.Plug(attachment));
}

void MainWndFixture::Unplug(sim::SimAttachment attachment) {
    ASSERT_TRUE(m_sim.Unplug(attachment));
}

int MainWndFixture::TabOf(DeviceClass c) const {
    CDeviceManager& devices = m_wnd->Devices();
    for (int i = 0; i < devices.TabCount(); ++i) {
        if (devices.Tab(i).deviceClass == c)
            return i;
    }
    return -1;
}

bool MainWndFixture::Present(DeviceClass c) const {
    int tab = TabOf(c);
    return tab >= 0 && m_wnd->Devices().Tab(tab).present;
}

bool MainWndFixture::NoDeviceShown() const {
    DuiLib::CControlUI* none = Find("No_device_Link");
    return none && none->IsOwnVisible();
}

DuiLib::CControlUI* MainWndFixture::Find(const char* name) const {
    return m_wnd->GetPaintManager().FindControl(name);
}

} // namespace zorvek::core::test
