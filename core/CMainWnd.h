#pragma once

#include "core/CDeviceManager.h"
#include "core/CDeviceNotices.h"
#include "core/CKeyCapture.h"
#include "core/CMacroCommands.h"
#include "core/CMusicLighting.h"
#include "core/CProfileCommands.h"
#include "core/CRecoilCommands.h"
#include "core/CSetWnd.h"
#include "core/CSkinObserver.h"
#include "core/CThreadSlots.h"
#include "core/DialogHooks.h"
#include "core/EventRoutes.h"
#include "lighting/CSyncLightingThread.h"
#include "lighting/LightHandlers.h"
#include "lighting/music/CAudioManager.h"
#include "lighting/music/CAudioRecorImpl.h"
#include "ui/ITrayIcon.h"
#include "ui/WindowImplBase.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zorvek::link {
class HidBackend;
}

namespace zorvek {
class IDevicePage;
} // namespace zorvek

namespace zorvek::core {

// The main window: title bar, device strip and device pages built from
// "XML_MAIN"; owner of the device manager, the worker threads, the tray icon
// and the window-level timers; dispatcher of every notification of its
// layout and of the messages other programs send it. User-interface thread
// only, except SendMessage/PostMessage.
class CMainWnd : public DuiLib::WindowImplBase {
public:
    static constexpr const char* kTitle = "ZORVEK Z8 PRO";
    static constexpr int kScanSlot = 0;
    static constexpr int kSyncLightingSlot = 8;
    static constexpr int kMaxPopups = 4;

    // Hooks to the world outside the toolkit (the session bus, message boxes).
    struct Hooks {
        // The lighting-control announcement to other programs.
        std::function<void(bool on)> announceLightControl;
        // A message the user must see (the desktop settings are missing, ...).
        std::function<void(const std::string& text)> showMessage;
        // Opens the desktop's keyboard (0) or mouse (1) settings; false when
        // the desktop offers none. Default: CDesktopSettings.
        std::function<bool(int page)> openDesktopSettings;
        // A supported interface that could not be opened for lack of rights.
        std::function<void(const std::string& path)> accessDenied;
        // The settings window's questions and messages (language keys);
        // default: the message window.
        std::function<bool(const char* key)> confirm;
        std::function<void(const char* key)> tell;
    };

    // backend: where the scan looks for devices (null: the process-wide
    // choice, hidraw or the virtual HID bus).
    explicit CMainWnd(std::shared_ptr<link::HidBackend> backend = nullptr);
    ~CMainWnd() override;

    DuiLib::CDuiString GetSkinFile() override { return "XML_MAIN"; }
    DuiLib::CDuiString GetWindowClassName() const override { return "MainWnd"; }
    DuiLib::CControlUI* CreateControl(const DuiLib::CDuiString& className) override;
    void InitWindow() override;
    void Notify(DuiLib::TNotifyUI& msg) override;
    DuiLib::LRESULT HandleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void OnFinalMessage() override;
    void OnDPIChanged() override;

    void SetHooks(Hooks hooks);
    // The window quits the message loop when it is destroyed (the program's
    // window); tests that run several windows switch it off.
    void SetQuitOnDestroy(bool on) { m_quitOnDestroy = on; }

    // Messages from other programs (the session bus) and the system.
    void Activate(); // another start of the program
    void OnGameEvent(const std::string& name, int32_t w, int32_t v);
    void OnLightControlRequest(bool take);
    // The colour of the keyboards' game lighting (mode 30), from another program.
    void OnGameColour(int32_t red, int32_t green, int32_t blue);
    // Music data from another program: a spectrum of up to 500 values (as
    // the capture's), or up to 6 level values.
    void OnMusicSpectrum(const std::vector<int32_t>& values);
    void OnMusicLevels(const std::vector<int32_t>& values);
    // The music capture's state and the last band values, as JSON text.
    std::string MusicStatus() const;
    CMusicLighting& Music() { return m_music; }
    lighting::CAudioManager& Audio() { return m_audio; }
    // Whether the window runs the music capture while a keyboard is in
    // music mode (default on; tests of other things may leave it off).
    void SetMusicCapture(bool on) { m_musicCapture = on; }
    void OnSleep(bool suspending);
    // An installer's report, forwarded to the open settings window.
    void OnInstallerReport(int32_t code, int32_t value);
    // Opens the settings window (modal; returns once it closed): below the
    // settings button, its right edge at the button's, when the button
    // opened it; else centred.
    void OpenSettings(bool belowButton = false);
    // The update targets: the model table's rows with the connected
    // devices' HID release numbers and the program's own version; rows
    // without a version are left out.
    std::vector<update::UpdateTarget> UpdateTargets();
    // Where updates come from (default: the user's settings).
    void SetUpdateConfig(const update::UpdateConfig& config) {
        m_updateConfig = config;
        m_hasUpdateConfig = true;
    }
    // Applies entry index of the language list: its texts, its font family,
    // stores its id and tells the open windows. False for an index out of
    // range or a language file that cannot be read.
    bool ApplyLanguage(int index);
    // The font family that covers the script of a language ("zh_CN", ...).
    static const char* FontFamilyFor(const std::string& languageName);
    int LanguageIndex() const { return m_language; }
    // Opens the skin window (modal; returns once it closed).
    void OpenSkinWindow();
    // The background of "root": a colour, or a picture over the layout's
    // base colour (a transparent picture never shows an unpainted window).
    void ApplySkin(const SkinChoice& choice);
    const SkinChoice& Skin() const { return m_skin; }
    CSkinObserver& SkinObserver() { return m_skinObserver; }
    // The skin window's file dialog and messages (tests answer them); the
    // members given replace the message window and the toolkit's dialog.
    void SetSkinHooks(DialogHooks hooks) { m_skinHooks.TakeSet(hooks); }
    // Hides the window into the tray (the tray icon's toggle, or a start
    // with the session); the tray icon or another start brings it back.
    void HideToTray();

    // Pop-up windows closed when the window hides, when the selected device
    // goes away and on exit (at most kMaxPopups are tracked).
    bool TrackPopup(DuiLib::WindowImplBase* popup);
    void UntrackPopup(DuiLib::WindowImplBase* popup);
    void ClosePopups();
    // Every open pop-up: the tracked ones, the settings, skin, about, music
    // and palette windows (each tells its language change, 0xC11).
    std::vector<DuiLib::WindowImplBase*> OpenPopups() const;

    // State for tests and diagnostics.
    CDeviceManager& Devices() { return *m_devices; }
    CProfileCommands& ProfileCommands() { return m_profiles; }
    lighting::CSyncLightingThread& SyncLighting() { return m_sync; }
    // The four device lists, as the lighting handlers take them.
    lighting::LightingDevices LightingLists() const;
    CThreadSlots& Threads() { return m_threads; }
    bool LightControl() const { return m_lightControl; }
    bool HooksEnabled() const { return !m_suspended; }
    // The capture of keyboard and mouse (key-capture field, recording).
    CKeyCapture& KeyCapture() { return m_keyCapture; }
    CMacroCommands& MacroCommands() { return m_macros; }
    CRecoilCommands& RecoilCommands() { return m_recoil; }
    int Scale() const { return m_scale; }
    bool IsCreated() const { return m_created; }
    bool FirstScanDone() const { return m_firstScanDone; }
    // The owner the last routed notification went to, and how many were routed.
    const RouteEntry* LastRoute() const { return m_lastRoute; }
    int RoutedCount() const { return m_routed; }
    // The scale rule: 144 dpi on a work area wider than 1500 and higher than
    // 960 pixels, else 96.
    static int ChooseScale(const DuiLib::DuiRect& workArea);
    // A scale the user chose (zorvek --scale DPI) in place of the screen's
    // rule; 0 follows the rule.
    void SetFixedScale(int dpi) { m_fixedScale = dpi; }

private:
    void OnCreate();
    void OnTimer(int id);
    void ApplyScaling();
    void OnTrayClick(intptr_t mouseMessage);
    void ShowTrayMenu();
    void OnMenuCommand(const DuiLib::CDuiString& name);
    void BringForward();
    void Restore();
    void SetPreviewVisible(bool on);
    void Shutdown();
    void Route(DuiLib::TNotifyUI& msg, const RouteEntry& route);
    void RouteClickAction(DuiLib::TNotifyUI& msg, const RouteEntry& route);
    void ToggleLightControl();
    void ApplyLightControl(bool on);
    // The device sender (one of the manager's, else null) read its settings
    // back: its profile panel selects profile index and the device loads it
    // (the device has it already; nothing is written). A pending profile
    // apply of the device is dropped.
    void OnDeviceProfile(intptr_t sender, uintptr_t index);
    // The device sender read its power: its power panel keeps the value.
    void OnDevicePower(intptr_t sender, uintptr_t value);
    void OnDeviceConnected(intptr_t sender);
    CVanterUSBDevice* KnownDevice(intptr_t sender) const;
    void OpenDesktopSettings(int page);
    // A message the user must see, through the showMessage hook.
    void ShowMessageText(const std::string& text);
    void ShowColourValue(DuiLib::TNotifyUI& msg);
    void StepStrip(bool forward);
    void SelectTabOf(DuiLib::CControlUI* sender);
    void Delegate(DuiLib::TNotifyUI& msg, const RouteEntry& route);
    bool PickPageColour(IDevicePage& page, const std::string& control, ControlOutcome& outcome);
    void ShowOutcomeMessage(const ControlOutcome& outcome);
    void OnTabsChanged();
    void OnLanguageChanged(int language);
    void StartThreads();
    void StartMusicCapture();
    // Starts the capture while a keyboard lights by the music and stops it
    // once none has for a while (the music timer).
    void FollowMusicListeners();
    // "music_setting_btn": the music window.
    void OpenMusicWindow();
    // The scanning thread's synchronous message: returns once the
    // user-interface thread handled it, or when the scan is told to stop.
    void SendFromWorker(uint32_t message, int index);

    std::shared_ptr<link::HidBackend> m_backend;
    std::unique_ptr<CDeviceManager> m_devices;
    CThreadSlots m_threads;
    std::unique_ptr<DuiLib::ITrayIcon> m_tray;
    Hooks m_hooks;
    std::vector<DuiLib::WindowImplBase*> m_popups;
    const RouteEntry* m_lastRoute = nullptr;
    int m_routed = 0;
    int m_scale = 96;
    int m_fixedScale = 0;
    bool m_lightControl = true;
    bool m_suspended = false;
    bool m_created = false;
    bool m_shutDown = false;
    bool m_quitOnDestroy = true;
    bool m_firstScanDone = false;
    bool m_displayChanged = false;
    bool m_hiddenToTray = false;
    CProfileCommands m_profiles{this};
    CDeviceNotices m_notices;
    // The capture of keyboard and mouse: the key-capture field's grab and
    // the macro recorder's.
    CKeyCapture m_keyCapture;
    CMacroCommands m_macros{this, m_keyCapture};
    CRecoilCommands m_recoil{this};
    lighting::CSyncLightingThread m_sync;
    lighting::LightingHooks m_lightingHooks;
    int m_language = -1; // index in the language list, -1: not known yet
    // Music lighting: the capture (stopped and joined before the devices
    // go) and what turns its spectra into the devices' band values.
    CMusicLighting m_music;
    lighting::CAudioManager m_audio;
    lighting::CAudioRecorImpl m_recorder{m_audio};
    bool m_musicCapture = true;
    bool m_capturing = false;
    std::chrono::steady_clock::time_point m_musicHeardAt;
    std::atomic<CStopEvent*> m_scanStop{nullptr};
    // The background: the skin window tells its observer, which tells the
    // window (registered at InitWindow).
    CSkinObserver m_skinObserver;
    SkinChoice m_skin = DefaultSkin();
    uint32_t m_baseColour = 0;
    DialogHooks m_skinHooks;
    update::UpdateConfig m_updateConfig;
    bool m_hasUpdateConfig = false;
    // Tasks posted by worker threads check it before touching the window.
    std::shared_ptr<int> m_alive;
};

} // namespace zorvek::core
