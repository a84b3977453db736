// zorvek: the windowed application. Without options it looks for the
// devices on hidraw (or on the virtual HID bus named by ZORVEK_HID_BUS);
// "--demo" runs the four emulated devices in-process ("--demo-devices LIST"
// chooses the attachments, as zorvek-sim's --devices does). "--gallery" shows
// every control instead ("--layout FILE" any layout of the skin).
// "--screenshot FILE" saves a picture of the window and exits;
// "--print-udev-rules" prints the udev rule that opens the devices to the
// user at the seat; "--tray" starts in the tray (for a start with the
// session); "--scale DPI" (96, 144, 192, ...) fixes the window's scale instead
// of the rule that picks it from the screen.
#include "common/Log.h"
#include "common/Paths.h"
#include "core/CDeviceManager.h"
#include "core/CMainWnd.h"
#include "core/MainMessages.h"
#include "link/DeviceCatalog.h"
#include "link/HidBackend.h"
#include "sim/Simulator.h"
#include "ui/CDeviceOptionUI.h"
#include "ui/CMsgWnd.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CUiBackend.h"
#include "ui/CustomControls.h"
#include "ui/qt/CGalleryWnd.h"
#include "ui/qt/CQtBackend.h"
#include "ui/qt/CQtWindowPeer.h"

#ifdef ZORVEK_HAVE_BUS
#include "core/bus/CAppBus.h"
#include "core/bus/DeviceQueryBlock.h"
#endif

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct Options {
    bool gallery = false;
    bool demo = false;
    std::string demoDevices = "cable";
    bool verbose = false;
    bool printUdevRules = false;
    bool tray = false;
    std::string screenshot;
    std::string language = "lang/en.json";
    std::string layout = "gallery.xml";
    int scale = 0; // 0: the gallery at 96, the main window by the screen's rule
};

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--gallery"))
            o.gallery = true;
        else if (!std::strcmp(argv[i], "--demo"))
            o.demo = true;
        else if (!std::strcmp(argv[i], "--demo-devices") && i + 1 < argc) {
            o.demo = true;
            o.demoDevices = argv[++i];
        } else if (!std::strcmp(argv[i], "--print-udev-rules"))
            o.printUdevRules = true;
        else if (!std::strcmp(argv[i], "--tray"))
            o.tray = true;
        else if (!std::strcmp(argv[i], "--verbose"))
            o.verbose = true;
        else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc)
            o.screenshot = argv[++i];
        else if (!std::strcmp(argv[i], "--layout") && i + 1 < argc)
            o.layout = argv[++i];
        else if (!std::strcmp(argv[i], "--scale") && i + 1 < argc)
            o.scale = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--language") && i + 1 < argc)
            o.language = std::string("lang/") + argv[++i] + ".json";
        else
            return false;
    }
    return true;
}

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: zorvek [--demo | --demo-devices LIST] [--tray] [--language "
                 "en|ru|zh_TW|zh_CN] [--scale DPI] [--screenshot FILE] "
                 "[--verbose]\n"
                 "       zorvek --gallery [--layout FILE.xml] [--scale DPI] [--screenshot FILE]\n"
                 "       zorvek --print-udev-rules\n");
}

std::string UdevRulesPath() {
    return zorvek::paths::Join(zorvek::paths::ResourceDir(), "udev/70-zorvek.rules");
}

int PrintUdevRules() {
    std::ifstream rules(UdevRulesPath());
    if (!rules) {
        std::fprintf(stderr, "zorvek: %s is missing\n", UdevRulesPath().c_str());
        return 1;
    }
    std::cout << rules.rdbuf();
    return 0;
}

void HintUdevRule(const std::string& path) {
    static bool told = false;
    std::fprintf(stderr, "zorvek: a supported device is present, but %s cannot be opened.\n",
                 path.c_str());
    if (told)
        return;
    told = true;
    std::fprintf(stderr,
                 "zorvek: install the udev rule that gives the user at the seat access:\n"
                 "  zorvek --print-udev-rules | sudo tee /etc/udev/rules.d/70-zorvek.rules\n"
                 "  sudo udevadm control --reload && sudo udevadm trigger\n"
                 "then unplug and replug the device.\n");
}

void SetUpToolkit(DuiLib::CQtBackend& backend, const Options& options) {
    DuiLib::CUiBackend::Set(&backend);
    DuiLib::CPaintManagerUI::SetInstance(zorvek::paths::ResourceDir());
    DuiLib::CPaintManagerUI::SetResourcePath(
        zorvek::paths::Join(zorvek::paths::ResourceDir(), "skin"));
    DuiLib::CPaintManagerUI::LoadDefaultFontSet("Noto Sans");
    zorvek::RegisterCustomControls();
    auto& resources = DuiLib::CResourceManager::GetInstance();
    if (!resources.LoadResource("res.xml"))
        std::fprintf(stderr, "zorvek: skin folder incomplete (res.xml)\n");
    resources.LoadLanguage(options.language);
}

// The program's private fonts; a missing file is skipped.
void LoadFonts(DuiLib::CQtBackend& backend) {
    static const char* const kFonts[] = {"Font/Simplified_Chinese.ttf", "Font/Vexlor-Regular.otf",
                                         "Font/NotoSansThai-Regular.ttf",
                                         "Font/NotoSansCJKtc-Regular.otf"};
    for (const char* font : kFonts)
        backend.LoadPrivateFont(zorvek::paths::Join(zorvek::paths::ResourceDir(), font));
}

// Saves a picture of window's widget after delayMs (or once ready() holds,
// checked every 100 ms until the delay), then closes the window.
void ScheduleScreenshot(DuiLib::WindowImplBase* window, const std::string& file,
                        std::function<bool()> ready, int& status) {
    auto* timer = new QTimer;
    auto* elapsed = new QElapsedTimer;
    elapsed->start();
    QObject::connect(timer, &QTimer::timeout, [=, &status] {
        if (!ready() && elapsed->elapsed() < 10000)
            return;
        timer->stop();
        // One more moment for the last repaint.
        QTimer::singleShot(300, [=, &status] {
            auto* peer = dynamic_cast<DuiLib::CQtWindowPeer*>(window->GetPeer());
            if (!peer || !peer->Widget()->grab().save(QString::fromStdString(file))) {
                std::fprintf(stderr, "zorvek: cannot write %s\n", file.c_str());
                status = 1;
            }
            window->HandleMessage(DuiLib::WM_CLOSE, 0, 0);
        });
        timer->deleteLater();
        delete elapsed;
    });
    timer->start(100);
}

int RunGallery(const Options& options) {
    auto* gallery = new zorvek::CGalleryWnd(options.layout);
    if (!gallery->Create(nullptr, "ZORVEK Z8 PRO", DuiLib::UI_WNDSTYLE_VISIBLE, 0)) {
        std::fprintf(stderr, "zorvek: the gallery layout could not be built\n");
        delete gallery;
        return 1;
    }
    if (DuiLib::CPaintManagerUI::IsValidDPI(options.scale))
        DuiLib::CPaintManagerUI::SetAllDPI(options.scale);
    gallery->CenterWindow();
    int status = 0;
    if (!options.screenshot.empty())
        ScheduleScreenshot(
            gallery, options.screenshot, [] { return false; }, status);
    int code = DuiLib::CPaintManagerUI::MessageLoop();
    return status ? status : code;
}

// Feeds activation and hover of the window to the main window, and notes
// the first paint.
class WindowWatcher : public QObject {
public:
    WindowWatcher(zorvek::core::CMainWnd& wnd, const QElapsedTimer& start)
        : m_wnd(wnd), m_start(start) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        using zorvek::core::msg::kActivate;
        using zorvek::core::msg::kMouseHover;
        switch (event->type()) {
        case QEvent::WindowActivate:
            m_wnd.HandleMessage(kActivate, 1, 0);
            break;
        case QEvent::WindowDeactivate:
            m_wnd.HandleMessage(kActivate, 0, 0);
            break;
        case QEvent::Enter:
            m_wnd.HandleMessage(kMouseHover, 1, 0);
            break;
        case QEvent::Leave:
            m_wnd.HandleMessage(kMouseHover, 0, 0);
            break;
        case QEvent::Paint:
            if (!m_painted) {
                m_painted = true;
                ZLOG_INFO("main", "first paint %lld ms after start",
                          static_cast<long long>(m_start.elapsed()));
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(object, event);
    }

private:
    zorvek::core::CMainWnd& m_wnd;
    const QElapsedTimer& m_start;
    bool m_painted = false;
};

// SIGTERM and SIGINT close the main window the way its close button does,
// so the threads stop and the devices are released (a self-pipe wakes the
// event loop).
int g_signalPipe[2] = {-1, -1};

void OnSignal(int) {
    char byte = 1;
    ssize_t written = write(g_signalPipe[1], &byte, 1);
    (void)written;
}

std::unique_ptr<QSocketNotifier> CloseOnSignals(DuiLib::WindowImplBase& window) {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [&window] {
        char byte;
        ssize_t got = read(g_signalPipe[0], &byte, 1);
        (void)got;
        window.HandleMessage(DuiLib::WM_CLOSE, 0, 0);
    });
    std::signal(SIGTERM, &OnSignal);
    std::signal(SIGINT, &OnSignal);
    return notifier;
}

// A screen added, removed or resized (a new monitor, a changed resolution or
// panel) reaches the main window as a display change, for as long as the
// returned object lives.
std::unique_ptr<QObject> WatchScreens(zorvek::core::CMainWnd& wnd) {
    auto context = std::make_unique<QObject>();
    QObject* ctx = context.get();
    auto changed = [&wnd] { wnd.HandleMessage(zorvek::core::msg::kDisplayChange, 0, 0); };
    auto watch = [ctx, changed](QScreen* screen) {
        QObject::connect(screen, &QScreen::availableGeometryChanged, ctx, changed);
        QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, ctx, changed);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    QObject::connect(qApp, &QGuiApplication::screenAdded, ctx, [watch, changed](QScreen* screen) {
        watch(screen);
        changed();
    });
    QObject::connect(qApp, &QGuiApplication::screenRemoved, ctx, changed);
    QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, ctx, changed);
    return context;
}

#ifdef ZORVEK_HAVE_BUS
void ConnectBus(zorvek::bus::CAppBus& bus, zorvek::core::CMainWnd& wnd) {
    bus.OnActivate = [&wnd] { wnd.Activate(); };
    bus.OnGameEvent = [&wnd](const std::string& name, int32_t w, int32_t v) {
        wnd.OnGameEvent(name, w, v);
    };
    bus.OnLightControlRequest = [&wnd](bool take) { wnd.OnLightControlRequest(take); };
    bus.OnDeviceQuery = [] {
        std::vector<zorvek::bus::DeviceQueryRow> rows;
        for (const auto& page : zorvek::link::DeviceCatalog::DevicePageTable())
            rows.push_back({page.vendorId, page.productId, page.kind});
        return zorvek::bus::BuildDeviceQueryBlock(rows);
    };
    bus.OnInstallerReport = [](int32_t code, int32_t value) {
        ZLOG_TRACE("main", "installer report %d %d", code, value);
    };
    bus.OnMusicSpectrum = [&wnd](const std::vector<int32_t>& v) { wnd.OnMusicSpectrum(v); };
    bus.OnMusicLevels = [&wnd](const std::vector<int32_t>& v) { wnd.OnMusicLevels(v); };
    bus.OnSleep = [&wnd](bool suspending) { wnd.OnSleep(suspending); };
}
#endif

// The devices the emulator shows (a device on cable and receiver is one).
size_t DemoDeviceCount(const zorvek::sim::Simulator& simulator) {
    std::array<bool, zorvek::sim::kSimDevices> present{};
    for (int a = 0; a < zorvek::sim::kSimAttachments; ++a) {
        auto attachment = static_cast<zorvek::sim::SimAttachment>(a);
        if (simulator.IsPlugged(attachment))
            present[static_cast<size_t>(zorvek::sim::DeviceOf(attachment))] = true;
    }
    return static_cast<size_t>(std::count(present.begin(), present.end(), true));
}

// Every shown device has been read (its tab's render timer starts once the
// device connected), so that a picture shows the devices' own settings.
bool AllPresentDevicesConnected(const zorvek::core::CDeviceManager& devices) {
    for (int t = 0; t < devices.TabCount(); ++t) {
        const zorvek::core::DeviceTab& tab = devices.Tab(t);
        if (tab.present && tab.tab && !tab.tab->IsTimerArmed(zorvek::CDeviceOptionUI::kTimerRender))
            return false;
    }
    return true;
}

int RunMain(const Options& options, DuiLib::CQtBackend& backend, const QElapsedTimer& start) {
    LoadFonts(backend);
#ifdef ZORVEK_HAVE_BUS
    zorvek::bus::CAppBus bus;
    // A screenshot run is a one-off picture, not the user's instance.
    if (options.screenshot.empty() && !bus.ClaimSingleInstance())
        return 0;
#endif
    std::unique_ptr<zorvek::sim::Simulator> simulator;
    if (options.demo) {
        simulator = std::make_unique<zorvek::sim::Simulator>();
        std::string unknown;
        if (!simulator->PlugList(options.demoDevices, unknown)) {
            std::fprintf(stderr,
                         "zorvek: unknown demo attachment '%s' (mouse, mouse-receiver, keyboard, "
                         "keyboard-receiver, pad, headset, cable, all, none)\n",
                         unknown.c_str());
            return 2;
        }
        if (!simulator->Start()) {
            std::fprintf(stderr, "zorvek: the demo devices could not start\n");
            return 1;
        }
        zorvek::link::SetHidBusAddress(simulator->Address());
    }

    auto* wnd = new zorvek::core::CMainWnd();
    zorvek::core::CMainWnd::Hooks hooks;
#ifdef ZORVEK_HAVE_BUS
    hooks.announceLightControl = [&bus](bool on) { bus.AnnounceLightControl(on); };
#endif
    hooks.showMessage = [wnd](const std::string& text) {
        zorvek::CMsgWnd::ShowMessage(wnd, zorvek::core::CMainWnd::kTitle, text, wnd->Scale(), false,
                                     0);
    };
    hooks.accessDenied = &HintUdevRule;
    wnd->SetHooks(std::move(hooks));
    if (DuiLib::CPaintManagerUI::IsValidDPI(options.scale))
        wnd->SetFixedScale(options.scale);
    // The layout's size (1000 x 640 at 96 dpi); the scaling timer keeps it.
    if (!wnd->Create(nullptr, zorvek::core::CMainWnd::kTitle, DuiLib::UI_WNDSTYLE_VISIBLE, 0, 0,
                     0)) {
        std::fprintf(stderr, "zorvek: the main window could not be built\n");
        delete wnd;
        return 1;
    }
    wnd->CenterWindow();
    // Started with the session (autostart): wait in the tray until asked.
    if (options.tray)
        wnd->HideToTray();
#ifdef ZORVEK_HAVE_BUS
    ConnectBus(bus, *wnd);
#endif
    std::unique_ptr<WindowWatcher> watcher;
    if (auto* peer = dynamic_cast<DuiLib::CQtWindowPeer*>(wnd->GetPeer())) {
        watcher = std::make_unique<WindowWatcher>(*wnd, start);
        peer->Widget()->installEventFilter(watcher.get());
    }
    std::unique_ptr<QObject> screenWatch = WatchScreens(*wnd);
    std::unique_ptr<QSocketNotifier> signalWatch = CloseOnSignals(*wnd);
    int status = 0;
    if (!options.screenshot.empty()) {
        size_t expected = simulator ? DemoDeviceCount(*simulator) : 0;
        ScheduleScreenshot(
            wnd, options.screenshot,
            [wnd, expected] {
                return wnd->FirstScanDone() &&
                       static_cast<size_t>(wnd->Devices().CountPresentTabs().second) >= expected &&
                       AllPresentDevicesConnected(wnd->Devices());
            },
            status);
    }
    int code = DuiLib::CPaintManagerUI::MessageLoop();
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    signalWatch.reset();
    screenWatch.reset();
    if (auto* peer = dynamic_cast<DuiLib::CQtWindowPeer*>(wnd->GetPeer()); peer && watcher)
        peer->Widget()->removeEventFilter(watcher.get());
    delete wnd;
    if (simulator) {
        zorvek::link::SetHidBusAddress("");
        simulator->Stop();
    }
    return status ? status : code;
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer start;
    start.start();
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        PrintUsage();
        return 2;
    }
    if (options.printUdevRules)
        return PrintUdevRules();
    if (options.verbose)
        zorvek::log::SetLevel(zorvek::log::Level::Trace);
    QApplication app(argc, argv);
    DuiLib::CQtBackend::ApplyTheme(app);
    DuiLib::CQtBackend backend;
    SetUpToolkit(backend, options);
    int code = options.gallery ? RunGallery(options) : RunMain(options, backend, start);
    DuiLib::CUiBackend::Set(nullptr);
    DuiLib::CResourceManager::GetInstance().Release();
    return code;
}
