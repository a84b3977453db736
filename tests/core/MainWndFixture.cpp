/*
 * Builds one main window per test: a temporary home holds the data and config folders, the
 * simulator starts with any pre-plugged attachments and becomes the HID bus, the headless loop is
 * adopted on this thread, and skin resources load before the window is created with hooks that
 * record calls into the fixture's vectors. SetUp returns only after the window's first scan.
 * TearDown undoes this, deleting the window before stopping the simulator and clearing the global
 * paths.
 */
#include "MainWndFixture.h"

#include "common/Paths.h"
#include "link/HidBackend.h"
#include "ui/CControlUI.h"
#include "ui/CHeadlessBackend.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CUiBackend.h"
#include "ui/CustomControls.h"

#include <filesystem>
#include <stdlib.h>

namespace zorvek::core::test {

void MainWndFixture::SetUp() {
    // A fresh data and settings folder: the window writes profile lists and
    // profiles for the devices it finds.
    char pattern[] = "/tmp/zorvek-core-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so pattern then holds the new folder's path.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_home = pattern;
    paths::SetUserDataDir(m_home + "/data");
    paths::SetUserConfigDir(m_home + "/config");
    ASSERT_TRUE(m_sim.Start());
    // m_plugFirst must be filled before SetUp, so these devices are already there at the window's
    // first scan.
    for (sim::SimAttachment attachment : m_plugFirst)
        ASSERT_TRUE(m_sim.Plug(attachment));
    link::SetHidBusAddress(m_sim.Address());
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
        // A test can set m_settingsAvailable to false to make opening settings fail.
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
    // Work the deleted window left queued runs while the simulator is still up.
    DuiLib::CUiBackend::Headless().Loop().ProcessPending();
    m_sim.Stop();
    link::SetHidBusAddress("");
    paths::SetUserDataDir("");
    paths::SetUserConfigDir("");
    std::error_code ignored;
    // The error code keeps a failed removal from throwing during teardown.
    std::filesystem::remove_all(m_home, ignored);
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
    // Present reads -1 as absent and does not index Tab with it.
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
