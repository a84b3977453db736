#include "app/window/CWindowProgram.h"

#include "app/window/AppBusWiring.h"
#include "app/window/CDemoBus.h"
#include "app/window/CScreenWatch.h"
#include "app/window/CSignalWatch.h"
#include "app/window/CWindowEventFilter.h"
#include "app/window/WindowScreenshot.h"
#include "common/JsonFile.h"
#include "common/Log.h"
#include "common/Paths.h"
#include "common/Printable.h"
#include "core/CDeviceManager.h"
#include "core/CMainWnd.h"
#include "core/CSetWnd.h"
#include "core/CSkinFrame.h"
#include "core/MainMessages.h"
#include "core/bus/CAppBus.h"
#include "devices/CVanterUSBDevice.h"
#include "devices/DevicePageControls.h"
#include "devices/headset/CVanterHS6533Device.h"
#include "devices/headset/audio/CFakeAudioBackend.h"
#include "devices/macro/CMacroControlUI.h"
#include "link/NoPermission.h"
#include "profiles/CLanguageList.h"
#include "profiles/MacroText.h"
#include "profiles/ProfileStore.h"
#include "ui/CDeviceOptionUI.h"
#include "ui/CMsgWnd.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CUiBackend.h"
#include "ui/CustomControls.h"
#include "ui/qt/CGalleryWnd.h"
#include "ui/qt/CQtBackend.h"
#include "ui/qt/CQtWindowPeer.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

namespace zorvek::window {
namespace {

constexpr int kTabPollMs = 100;
constexpr int kTabTries = 100; // 10 s

std::string UdevRulesPath() {
    return paths::Join(paths::ResourceDir(), "udev/70-zorvek.rules");
}

void SetUpToolkit(DuiLib::CQtBackend& backend, const WindowOptions& options) {
    DuiLib::CUiBackend::Set(&backend);
    DuiLib::CPaintManagerUI::SetInstance(paths::ResourceDir());
    DuiLib::CPaintManagerUI::SetResourcePath(paths::Join(paths::ResourceDir(), "skin"));
    RegisterCustomControls();
    auto& resources = DuiLib::CResourceManager::GetInstance();
    if (!resources.LoadResource("res.xml"))
        std::fprintf(stderr, "zorvek: skin folder incomplete (res.xml)\n");
    // The stored language, unless --language chose one for this run; the
    // font family follows the language's script.
    const profiles::CLanguageList languages = profiles::CLanguageList::Installed();
    int index = profiles::CLanguageList::StoredIndex();
    if (!options.language.empty()) {
        index = -1;
        for (std::size_t i = 0; i < languages.Entries().size(); ++i)
            if (languages.Entries()[i].file == options.language)
                index = static_cast<int>(i);
    }
    const bool known = index >= 0 && index < static_cast<int>(languages.Entries().size());
    const std::string name = known ? languages.Entries()[static_cast<std::size_t>(index)].name : "";
    DuiLib::CPaintManagerUI::LoadDefaultFontSet(core::CMainWnd::FontFamilyFor(name));
    resources.LoadLanguage(!options.language.empty() ? options.language
                           : known ? languages.Entries()[static_cast<std::size_t>(index)].file
                                   : std::string("lang/en.json"));
}

void TakeToolkitDown() {
    DuiLib::CUiBackend::Set(nullptr);
    DuiLib::CResourceManager::GetInstance().Release();
}

// The program's private fonts; a missing file is skipped.
void LoadFonts(DuiLib::CQtBackend& backend) {
    static const char* const kFonts[] = {"Font/Simplified_Chinese.ttf", "Font/Vexlor-Regular.otf",
                                         "Font/NotoSansThai-Regular.ttf",
                                         "Font/NotoSansCJKtc-Regular.otf"};
    for (const char* font : kFonts)
        backend.LoadPrivateFont(paths::Join(paths::ResourceDir(), font));
}

// Every shown device has been read (its tab's render timer starts once the
// device connected), so that a picture shows the devices' own settings.
bool AllPresentDevicesConnected(const core::CDeviceManager& devices) {
    for (int t = 0; t < devices.TabCount(); ++t) {
        const core::DeviceTab& tab = devices.Tab(t);
        if (tab.present && tab.tab && !tab.tab->IsTimerArmed(CDeviceOptionUI::kTimerRender))
            return false;
    }
    return true;
}

// Opens the current device's page on the tab, as a click on it does; on the
// keys tab the first key is chosen when none is, so that the key-setting
// panel shows something. False while the page has no such tab shown.
bool OpenTab(core::CMainWnd& wnd, const char* control) {
    CVanterUSBDevice* device = wnd.Devices().CurrentDevice();
    auto* tab = device ? dynamic_cast<DuiLib::COptionUI*>(device->FindControl(control)) : nullptr;
    if (!tab || !tab->IsVisible())
        return false;
    const bool keys = std::string(control) == page::kKeysTab;
    // The keys come with the profile, which loads after the device is read.
    if (keys && device->GetKeyAssignments().empty())
        return false;
    if (!tab->IsSelected())
        tab->Selected(true);
    if (keys && device->GetSelectedKey() < 0)
        device->SelectKey(0);
    return true;
}

// The macros tab recording into its first macro (added when there is none),
// a few rows in the editor (not saved), for a picture of the panel at work.
bool StartSampleRecording(core::CMainWnd& wnd) {
    CVanterUSBDevice* device = wnd.Devices().CurrentDevice();
    macros::CMacroControlUI* panel = device ? macros::CMacroControlUI::Of(*device) : nullptr;
    if (!panel)
        return false;
    if (panel->List().Entries().empty())
        panel->AddMacro();
    panel->SelectMacroAt(0);
    std::string error;
    Json::Value events;
    profiles::ParseMacroText("down LCtrl 12\ndown C 85\nup C 40\nup LCtrl 310\nclick left 120\n"
                             "move right 40 16\ndown mouse-back 95\nup mouse-back 0\n",
                             events, error);
    panel->Editor().Load(events);
    wnd.MacroCommands().StartRecording(*device, profiles::DelayMode::Record,
                                       profiles::Placement::Append);
    return true;
}

// The main window's widget, or null on a backend without widgets.
QWidget* WidgetOf(DuiLib::WindowImplBase& window) {
    auto* peer = dynamic_cast<DuiLib::CQtWindowPeer*>(window.GetPeer());
    return peer ? peer->Widget() : nullptr;
}

} // namespace

CWindowProgram::CWindowProgram(WindowOptions options) : m_options(std::move(options)) {
    m_start.start();
}

int CWindowProgram::Main(int& argc, char** argv) {
    WindowOptions options;
    if (!ParseWindowOptions(argc, argv, options)) {
        PrintWindowUsage();
        return 2;
    }
    if (options.printUdevRules)
        return PrintUdevRules();
    if (options.verbose)
        log::SetLevel(log::Level::Trace);
    CWindowProgram program(std::move(options));
    QApplication app(argc, argv);
    DuiLib::CQtBackend::ApplyTheme(app);
    return program.Run();
}

int CWindowProgram::PrintUdevRules() {
    std::ifstream rules(UdevRulesPath());
    if (!rules) {
        std::fprintf(stderr, "zorvek: %s is missing\n", UdevRulesPath().c_str());
        return 1;
    }
    std::cout << rules.rdbuf();
    return 0;
}

int CWindowProgram::Run() {
    DuiLib::CQtBackend backend;
    SetUpToolkit(backend, m_options);
    int code = m_options.gallery ? RunGallery() : RunMain(backend);
    TakeToolkitDown();
    return code;
}

void CWindowProgram::HintUdevRule(const std::string& path) {
    // As zorvekctl says it; the hint once, a later node on one line.
    const std::string node = link::NodesOfPaths({path}).front();
    if (std::find(m_deniedNodes.begin(), m_deniedNodes.end(), node) != m_deniedNodes.end())
        return;
    m_deniedNodes.push_back(node);
    if (m_deniedNodes.size() == 1)
        std::fprintf(stderr, "zorvek: %s\n", link::NoPermissionMessage({path}).c_str());
    else
        std::fprintf(stderr, "zorvek: no permission to open %s either\n",
                     printable::EscapeControls(node).c_str());
}

int CWindowProgram::RunGallery() {
    auto* gallery = new CGalleryWnd(m_options.layout);
    if (!gallery->Create(nullptr, "ZORVEK Z8 PRO", DuiLib::UI_WNDSTYLE_VISIBLE, 0)) {
        std::fprintf(stderr, "zorvek: the gallery layout could not be built\n");
        delete gallery;
        return 1;
    }
    if (DuiLib::CPaintManagerUI::IsValidDPI(m_options.scale))
        DuiLib::CPaintManagerUI::SetAllDPI(m_options.scale);
    gallery->CenterWindow();
    int status = 0;
    if (!m_options.screenshot.empty())
        ScheduleScreenshot(
            *gallery, m_options.screenshot, [] { return false; }, status);
    int code = DuiLib::CPaintManagerUI::MessageLoop();
    return status ? status : code;
}

int CWindowProgram::RunMain(DuiLib::CQtBackend& backend) {
    LoadFonts(backend);
    bus::CAppBus bus;
    // A screenshot run is a one-off picture, not the user's instance.
    if (m_options.screenshot.empty() && !bus.ClaimSingleInstance())
        return 0;
    // Temporary files of saves killed midway, in the user's folders (each
    // device's folder is cleaned as its profile list loads).
    for (const std::string& folder : {paths::UserDataDir(), paths::UserConfigDir()})
        json::RemoveStaleTemporaries(folder);
    std::unique_ptr<CDemoBus> demo;
    if (m_options.demo) {
        demo = std::make_unique<CDemoBus>();
        // A screenshot shows the factory state and leaves the user's demo
        // devices as they are.
        if (m_options.screenshot.empty()) {
            if (std::string warning = demo->KeepMemoriesIn(CDemoBus::MemoryPath());
                !warning.empty())
                std::fprintf(stderr, "zorvek: %s\n", warning.c_str());
        }
        std::string error;
        if (int status = demo->Start(m_options.demoDevices, error); status != 0) {
            std::fprintf(stderr, "zorvek: %s\n", error.c_str());
            return status;
        }
        // The sound server has no sound device of the emulated headset: its
        // sound settings go to one emulated in memory.
        CVanterHS6533Device::SetAudioBackendFactory(
            [] { return std::make_unique<headset::audio::CFakeAudioBackend>(); });
    }

    auto* wnd = new core::CMainWnd();
    core::CMainWnd::Hooks hooks;
    hooks.announceLightControl = [&bus](bool on) { bus.AnnounceLightControl(on); };
    hooks.showMessage = [wnd](const std::string& text) {
        CMsgWnd::ShowMessage(wnd, core::CMainWnd::kTitle, text, wnd->Scale(), false, 0);
    };
    hooks.accessDenied = [this](const std::string& path) { HintUdevRule(path); };
    wnd->SetHooks(std::move(hooks));
    if (DuiLib::CPaintManagerUI::IsValidDPI(m_options.scale))
        wnd->SetFixedScale(m_options.scale);
    // The layout's size (1000 x 640 at 96 dpi); the scaling timer keeps it.
    if (!wnd->Create(nullptr, core::CMainWnd::kTitle, DuiLib::UI_WNDSTYLE_VISIBLE, 0, 0, 0)) {
        std::fprintf(stderr, "zorvek: the main window could not be built\n");
        delete wnd;
        return 1;
    }
    wnd->CenterWindow();
    // Started with the session (autostart): wait in the tray until asked.
    if (m_options.tray)
        wnd->HideToTray();
    ConnectAppBus(bus, *wnd);
    CWindowEventFilter events(*wnd, m_start);
    if (QWidget* widget = WidgetOf(*wnd))
        widget->installEventFilter(&events);
    auto displayChanged = [wnd] { wnd->HandleMessage(core::msg::kDisplayChange, 0, 0); };
    auto screens = std::make_unique<CScreenWatch>(displayChanged);
    // SIGTERM and SIGINT close the window as its close button does.
    auto signalWatch =
        std::make_unique<CSignalWatch>([wnd] { wnd->HandleMessage(DuiLib::WM_CLOSE, 0, 0); });
    if (!signalWatch->Start())
        ZLOG_WARN("main", "SIGINT and SIGTERM end the program without closing the devices");
    // Profile changes are written coalesced from here on; the end of the
    // loop (the close button, SIGTERM, SIGINT) writes what is left.
    profiles::ProfileStore::Shared().StartWriter();
    int status = 0;
    const size_t expected = demo ? demo->DeviceCount() : 0;
    auto devicesRead = [wnd, expected] {
        return wnd->FirstScanDone() &&
               static_cast<size_t>(wnd->Devices().CountPresentTabs().second) >= expected &&
               AllPresentDevicesConnected(wnd->Devices());
    };
    // The tab opens once the devices are read (a page opens on its lighting).
    auto tabOpen = std::make_shared<bool>(m_options.tab.empty());
    if (!*tabOpen) {
        const char* control = TabControlOf(m_options.tab);
        auto* poll = new QTimer(QCoreApplication::instance());
        auto tries = std::make_shared<int>(kTabTries);
        QObject::connect(poll, &QTimer::timeout, [=, tab = m_options.tab] {
            bool opened = devicesRead() && OpenTab(*wnd, control) &&
                          (tab != "recording" || StartSampleRecording(*wnd));
            if (!opened && --*tries > 0)
                return;
            if (!opened)
                std::fprintf(stderr, "zorvek: the device's page has no %s tab\n", tab.c_str());
            // A screenshot goes on without the tab rather than waiting for it.
            *tabOpen = true;
            poll->stop();
            poll->deleteLater();
        });
        poll->start(kTabPollMs);
    }
    // The pop-up opens once the page shows what it should (a modal window:
    // its loop runs inside the timer's call).
    if (!m_options.window.empty()) {
        auto* poll = new QTimer(QCoreApplication::instance());
        QObject::connect(poll, &QTimer::timeout, [=, which = m_options.window] {
            if (!(devicesRead() && *tabOpen))
                return;
            poll->stop();
            poll->deleteLater();
            if (which == "settings")
                wnd->OpenSettings(true);
            else
                wnd->OpenSkinWindow();
        });
        poll->start(kTabPollMs);
    }
    if (!m_options.screenshot.empty() && !m_options.window.empty()) {
        // The settings window once its check is over, the skin window at once.
        const bool settings = m_options.window == "settings";
        auto popup = [settings]() -> DuiLib::WindowImplBase* {
            if (settings) {
                core::CSetWnd* open = core::CSetWnd::GetOpen();
                return open && open->IsInitialised() ? open : nullptr;
            }
            core::CSkinFrame* open = core::CSkinFrame::GetOpen();
            return open && open->IsInitialised() ? open : nullptr;
        };
        ScheduleScreenshot(
            popup, m_options.screenshot,
            [settings] { return !settings || core::CSetWnd::GetOpen()->Status() != 0; }, status,
            // The pop-up closes without asking (also with its check still
            // running), then the program ends.
            [wnd] {
                wnd->ClosePopups();
                DuiLib::CUiBackend::Loop().Post([wnd] { wnd->PostMessage(DuiLib::WM_CLOSE); });
            });
    } else if (!m_options.screenshot.empty()) {
        ScheduleScreenshot(
            *wnd, m_options.screenshot,
            [devicesRead, tabOpen] { return devicesRead() && *tabOpen; }, status);
    }
    int code = DuiLib::CPaintManagerUI::MessageLoop();
    signalWatch.reset();
    screens.reset();
    if (QWidget* shown = WidgetOf(*wnd))
        shown->removeEventFilter(&events);
    delete wnd;
    profiles::ProfileStore::Shared().StopWriter();
    demo.reset();
    return status ? status : code;
}

} // namespace zorvek::window
