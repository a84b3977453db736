#pragma once

#include "devices/CDeviceThread.h"
#include "devices/CEffectListPlayer.h"
#include "devices/LightingEngine.h"
#include "devices/ReactiveBuffers.h"
#include "link/CDeviceLink.h"
#include "link/DeviceCatalog.h"
#include "profiles/ProfileRecords.h"
#include "ui/CHorizontalLayoutUI.h"
#include "ui/CNotifyPump.h"
#include "ui/IDeviceTabTarget.h"
#include "ui/INotifyUI.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zorvek::profiles {
class CBasicProfiledata;
} // namespace zorvek::profiles

namespace DuiLib {
class CControlUI;
class WindowImplBase;
} // namespace DuiLib

namespace zorvek {

class CDeviceKeyButtonUI;
class ILightPanel;
class CDeviceOptionUI;
class CMpDevicePowerUI;

// The device object shared by every kind of device: the device's page (a
// horizontal layout the layout builder creates from the device's XML), its
// command link and its event link, the device's information block, the
// lighting state with the software lighting engine that animates the
// picture, and the device's worker threads (one lighting thread, up to two
// event threads).
//
// Threads: everything runs on the user-interface thread except the lighting
// thread (writes the LED colours under the frame lock, reads the lighting
// state and the custom effect list) and the event threads (read event
// reports and ask the user-interface thread to re-read the device). Every
// control the object looks for may be missing: a device object without a
// page is a normal, working device object.
class CVanterUSBDevice : public DuiLib::CHorizontalLayoutUI,
                         public DuiLib::CNotifyPump,
                         public DuiLib::INotifyUI,
                         public IDeviceTabTarget {
public:
    static constexpr const char* kClassName = "VanterUSBDevice";
    static constexpr uint32_t kSyncTimer = 1002;

    CVanterUSBDevice();
    ~CVanterUSBDevice() override;

    // Toolkit.
    DuiLib::CDuiString GetClass() const override { return kClassName; }
    void* GetInterface(const DuiLib::CDuiString& name) override;
    void Notify(DuiLib::TNotifyUI& msg) override;

    // Links. The device manager opens the command channels and sets the mode.
    link::CDeviceLink& Link() { return m_link; }
    link::CDeviceLink& EventLink() { return m_eventLink; }

    // Setters the device manager runs while it builds the page, in this order.
    void SetPageLayout(const std::string& name) { m_pageLayout = name; }
    void SetMainWindow(DuiLib::WindowImplBase* window) { m_mainWindow = window; }
    // Sizes the key-button array; nothing happens when the count is unchanged.
    void SetKeyCount(int count);
    // Sizes the light buttons, LED colours and per-LED custom colours and
    // zeroes every colour, also when the count is unchanged.
    void SetLedCount(int count);
    void SetCatalogIndex(int index) { m_catalogIndex = index; }
    void SetPowerCapable(bool on) { m_powerCapable = on ? 1 : 0; }
    void SetProfileId(const std::string& id) { m_profileId = id; }
    void SetFolderName(const std::string& name) { m_folderName = name; }
    void SetPowerPanel(CMpDevicePowerUI* panel) { m_powerPanel = panel; }
    // Keeps a copy of the catalog entry and takes the device type from its
    // kind (receiver kinds count as their cable kinds).
    void SetCatalogEntry(const link::InterfaceEntry& entry);
    void SetConfigName(const std::string& name) { m_configName = name; }
    // Screen size in pixels that the settings block carries (the program
    // sets it from the primary screen; 0 x 0 without a display).
    void SetScreenSize(int width, int height);
    int GetScreenWidth() const { return m_screenWidth; }
    int GetScreenHeight() const { return m_screenHeight; }
    // The device's tab, attached after BindLayout.
    void SetDeviceTab(CDeviceOptionUI* tab);

    // Getters.
    const std::string& GetPageLayout() const { return m_pageLayout; }
    DuiLib::WindowImplBase* GetMainWindow() const { return m_mainWindow; }
    int GetKeyCount() const { return m_keyCount; }
    int GetLedCount() const { return m_ledCount; }
    int GetCatalogIndex() const { return m_catalogIndex; }
    bool IsPowerCapable() const { return m_powerCapable != 0; }
    const std::string& GetProfileId() const { return m_profileId; }
    const std::string& GetFolderName() const { return m_folderName; }
    const std::string& GetConfigName() const { return m_configName; }
    CMpDevicePowerUI* GetPowerPanel() const { return m_powerPanel; }
    const link::InterfaceEntry& GetCatalogEntry() const { return m_entry; }
    int GetDeviceType() const { return m_deviceType; }
    int GetDeviceSubType() const { return m_deviceSubType; }
    void SetDeviceSubType(int subType) { m_deviceSubType = subType; }
    CDeviceOptionUI* GetDeviceTab() const { return m_pTab; }
    const std::array<uint8_t, link::kInfoBlockSize>& GetInfoBlock() const { return m_info; }
    int GetSelectedKey() const { return m_selectedKey; }
    int GetSelectedKey2() const { return m_selectedKey2; }
    CDeviceKeyButtonUI* GetKeyButton(int index) const;
    CDeviceKeyButtonUI* GetLightButton(int index) const;
    // Per-LED custom colour of LED index (zero when out of range).
    profiles::LedColor GetCustomColour(int index) const;
    void SetCustomColour(int index, const profiles::LedColor& colour);

    // Flags.
    void SetLightControl(bool on);
    bool GetLightControl() const { return m_lightControl.load(); }
    void SetPreviewVisible(bool on) { m_previewVisible.store(on); }
    bool IsPreviewVisible() const { return m_previewVisible.load(); }
    void SetSyncLighting(bool on);
    bool IsSyncLighting() const { return m_syncLighting.load(); }
    void SetPowerQueryHold(bool on) { m_powerHold.store(on); }
    bool IsPowerQueryHold() const { return m_powerHold.load(); }

    // Folders of the device, each with a trailing '/'. DataFolder creates
    // the product folder and the device folder when missing.
    std::string DataFolder() const;
    std::string DefaultDataFolder() const;
    std::string DefaultProfilePath() const;

    // Virtual operations.
    virtual void BindLayout();
    virtual int ApplyLightInfo();
    virtual void StepBreathing();
    virtual void StepBreathingPreset();
    virtual void StepSteady();
    virtual void StepSpectrum();
    virtual void StepFlash();
    virtual void StepFlashPreset();
    virtual void StepDark();
    virtual void RenderLights();
    // rgba: red in bits 0-7, green 8-15, blue 16-23, brightness 24-31.
    virtual void SetLedColour(int index, uint32_t rgba);
    virtual uint32_t GetLedColour(int index);
    virtual void OnConnect();
    virtual void SyncFromDevice();
    virtual void OnTask1003();
    virtual void OnTask1004();
    virtual void QueryPower();
    virtual bool IsReachable();
    virtual int LoadProfile();
    virtual int ReservedQuery();
    virtual void RefreshPage();
    virtual void ReservedHook1();
    virtual void ReservedHook2();
    virtual void PruneMacroKeys();
    virtual void ReloadProfile();
    virtual std::vector<int> GetUsedMacros();
    virtual int WriteKeyTable(int bank, const std::vector<profiles::KeyAssignment>& assignments);
    virtual int WriteProfileKeys(int bank);
    virtual int WriteProfileKeys2(int bank);
    virtual int WriteKeyTable2(int bank, const std::vector<profiles::KeyAssignment>& assignments);
    virtual int WriteMacros(const std::vector<int>& macroIndexes);
    virtual int WriteParams(int profile, int first);
    virtual void LoadNameLists();
    virtual void SetKeyLabelMap(const std::map<int, std::string>& map);
    virtual void DecayReactive(int key, int style);
    virtual void TriggerReactive();
    virtual void RotateReactiveRing(bool forward);
    virtual void ClearReactive();
    virtual void SetFunctionPage(int page);
    virtual int GetFunctionPage();
    virtual void BindProfileFiles();
    virtual std::string GetProfileName();
    virtual void SaveProfile();
    virtual void SetDefaultsIndex(int index);
    virtual int GetDefaultsIndex();
    virtual void SetLightState(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3);
    virtual void SetAudioLightState(uint32_t w0, uint32_t w1, uint32_t w2);
    // Asks the lighting panel (when the page has one) and returns the state.
    virtual profiles::AudioLightRecord GetAudioLightState();
    virtual void SelectKey(int index);
    virtual void SelectKey2(int index);
    virtual void FeedSpectrum(const float* values, int count);
    virtual void FeedLevels(const float* values, int count);
    // The operations every kind declares after the base table. Base: the
    // page's profile and lighting panels are looked up and the name lists
    // loaded (BindLayout ends with it); the four words of the lighting state;
    // a wave across the LEDs; ripple and reactive effects render dark until
    // the kind brings its own.
    virtual void InitPage();
    virtual void GetLightState(uint32_t& w0, uint32_t& w1, uint32_t& w2, uint32_t& w3);
    virtual void StepWave();
    virtual void StepRipple();
    virtual void StepReactive();

    // The profile data object of the kind (null: the kind keeps no profile).
    // BindProfileFiles, GetProfileName, SaveProfile, SetDefaultsIndex,
    // SetLightState and ApplyLightInfo work through it.
    virtual profiles::CBasicProfiledata* ProfileData() { return nullptr; }
    // The name lists as LoadNameLists filled them.
    const std::vector<std::string>& MacroNames() const { return m_macroNames; }
    const std::vector<std::string>& LightModeNames() const { return m_defaultLightNames; }
    const std::vector<int>& LightModeVisible() const { return m_defaultLightVisible; }
    const std::vector<int>& ModeCodes() const { return m_modeCodes; }
    const std::vector<std::string>& AreaLightNames() const { return m_areaNames; }
    const std::vector<std::string>& CustomLightNames() const { return m_customLightNames; }

    // Lighting state as stored (thread-safe copy).
    profiles::LightRecord GetLightRecord() const;
    // The four words of the lighting state, in SetLightState's packing.
    void LightStateWords(uint32_t& w0, uint32_t& w1, uint32_t& w2, uint32_t& w3) const;
    const std::map<int, std::string>& GetKeyLabelMap() const { return m_keyLabels; }
    // Copy of the reactive buffers (thread-safe).
    ReactiveBuffers GetReactive() const;
    CEffectListPlayer& EffectList() { return m_player; }

    // Lighting thread: started by the kinds' OnConnect, stopped on
    // destruction (1000 ms bound). Safe to call again while running.
    bool StartLightingThread();
    void StopLightingThread();
    bool IsLightingThreadRunning() const { return m_lightThread.IsRunning(); }
    // Closes the event channels and stops every thread of the device. The
    // threads call the kind's virtual operations, so every class that
    // overrides them calls this in its destructor.
    void StopThreads();
    // Completed frames of the lighting thread (diagnostics and tests).
    uint64_t LightingFrames() const { return m_frames.load(); }

    // Event channels: the device manager hands over an event interface's
    // path and kind (receiver kinds 6 and 9 use the receiver event channel,
    // the others the wired one). Opening starts the matching event thread;
    // false when that channel is already open or cannot be opened.
    bool OpenEventChannel(const std::string& path, int kind);
    // Closes the channel (which ends a waiting read) and stops its thread.
    void CloseEventChannel(int kind);
    bool IsEventChannelOpen(int kind);
    // Re-read requests the event threads received (diagnostics and tests).
    uint64_t SyncRequests() const { return m_syncRequests.load(); }

    // IDeviceTabTarget: the device tab's timers.
    bool TabLinkOpen() const override;
    bool TabReceiverMode() const override;
    bool TabPowerCapable() const override;
    bool TabPreviewVisible() const override;
    int TabFrameIntervalMs() const override;
    bool TabIsReachable() override { return IsReachable(); }
    void TabConnect() override { OnConnect(); }
    void TabRenderLights() override { RenderLights(); }
    void TabRepaint() override;
    void TabSyncFromDevice() override { SyncFromDevice(); }
    void TabTask1003() override { OnTask1003(); }
    void TabTask1004() override { OnTask1004(); }
    void TabQueryPower() override { QueryPower(); }
    void TabGone(CDeviceOptionUI* tab) override;

    // Frames are drawn every FrameInterval passes of the lighting thread
    // (one pass is one 1/64 s tick), by the kind's table.
    int FrameInterval(int mode, int speedStep) const;
    // The same as a time (at least one tick).
    std::chrono::microseconds FrameDuration(int mode, int speedStep) const;

protected:
    // What tells the kinds apart in the threads, as data: the frame
    // intervals by speed step (with one mode of its own and one range of
    // modes at a fixed interval), the re-read codes of the event threads,
    // the delay of the re-read timer, the stop bound of the event threads,
    // and their exit traces.
    struct KindTraits {
        std::array<uint8_t, 5> intervals{8, 6, 4, 2, 1};
        int ownMode = -1;
        std::array<uint8_t, 5> ownModeIntervals{};
        int fixedFirst = -1;
        int fixedLast = -1;
        int fixedInterval = 0;
        // Reachable only through an open receiver link whose wireless
        // device answers (keyboard and mouse); otherwise always reachable.
        bool reachedByReceiver = false;
        bool reReadOn402 = true;
        int syncDelayMs = 50;
        int eventStopBoundMs = 500;
        const char* lightingExitTrace = "MS灯光线程设定退出";
        const char* eventExitTrace = "MS 设备同步线程设定退出";
    };
    // For the constructors of the kinds.
    void SetKind(int deviceType, const char* xmlTag, const KindTraits& traits);
    // Renders one frame of mode. Base: the custom effect list.
    virtual void StepMode(int mode);
    // Plays the custom effect list into the LED colours.
    void PlayEffectList();
    // Event handling. Base: the re-read codes arm timer 1002.
    bool IsSyncRequest(int code) const;
    // code from the receiver's event channel (receiver) or the wired one.
    virtual void OnEventCode(int code, bool receiver);
    // Asks the user-interface thread to arm the tab's timer id (thread-safe).
    void PostTabTimer(int id, int elapseMs);
    // Runs task on the user-interface thread while this object lives
    // (thread-safe).
    void PostToUi(std::function<void()> task);
    // Controls of the page by name; null when the page lacks them.
    DuiLib::CControlUI* FindPageControl(const char* name);
    // Input of the base effects, from the lighting state.
    EffectInput MakeEffectInput() const;
    // The command link may carry an exchange now: open, and in receiver mode
    // the wireless device answers (asked every time).
    bool LinkReachable();
    // The page's lighting panel (null without one).
    ILightPanel* LightPanel();
    // Millisecond tick of the lighting engine.
    static uint32_t NowMs();

    // Frame state: LED colours, lighting state, effect state and reactive
    // buffers. Recursive so that a kind's step may use the base operations.
    mutable std::recursive_mutex m_frameLock;
    std::vector<LedColour> m_ledColours;
    profiles::LightRecord m_lightState;
    EffectState m_effect;
    ReactiveBuffers m_reactive;

    DuiLib::CControlUI* m_profilePanel = nullptr;
    DuiLib::CControlUI* m_lightPanel = nullptr;
    DuiLib::CControlUI* m_selectPanel = nullptr;
    std::array<uint8_t, link::kInfoBlockSize> m_info{};
    std::map<int, uint8_t> m_keySlots; // key index -> device key slot (255: none)
    std::map<int, uint8_t> m_ledSlots; // LED index -> device LED slot (255: none)
    std::vector<CDeviceKeyButtonUI*> m_keyButtons;
    std::vector<CDeviceKeyButtonUI*> m_lightButtons;
    // Name lists (LoadNameLists): area lights, default lights with their
    // visible flags, custom lights, macros.
    std::vector<std::string> m_areaNames;
    std::vector<std::string> m_defaultLightNames;
    std::vector<int> m_defaultLightVisible;
    std::vector<std::string> m_customLightNames;
    std::vector<std::string> m_macroNames;
    std::vector<int> m_modeCodes; // device effect code per lighting mode index
    profiles::AudioLightRecord m_audioLight;

private:
    void BindButtons(DuiLib::CContainerUI& panel);
    void LightingLoop(CDeviceThread& thread);
    void EventLoop(CDeviceThread& thread, link::CHidChannel& channel);
    static int EventCodeOf(link::CHidChannel& channel);
    CDeviceThread& EventThread(bool receiver) {
        return receiver ? m_receiverEvents : m_wiredEvents;
    }

    link::CDeviceLink m_link;
    link::CDeviceLink m_eventLink;
    CDeviceOptionUI* m_pTab = nullptr;
    CMpDevicePowerUI* m_powerPanel = nullptr;
    DuiLib::WindowImplBase* m_mainWindow = nullptr;
    std::string m_pageLayout;
    std::string m_profileId;
    std::string m_configName;
    std::string m_folderName;
    link::InterfaceEntry m_entry;
    int m_deviceType = 0;
    int m_deviceSubType = 0;
    int m_keyCount = 0;
    int m_ledCount = 0;
    int m_catalogIndex = -1;
    int m_selectedKey = -1;
    int m_selectedKey2 = -1;
    int m_functionPage = 1;
    int m_defaultsIndex = 0;
    int m_powerCapable = 0;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    std::map<int, std::string> m_keyLabels;
    mutable std::mutex m_colourLock; // guards m_customColours
    std::vector<profiles::LedColor> m_customColours;
    std::vector<LedColour> m_renderScratch; // RenderLights' copy of the frame
    std::vector<uint8_t> m_lightsChanged;   // light buttons to repaint (UI thread)
    CEffectListPlayer m_player;
    std::atomic<bool> m_lightControl{true};
    std::atomic<bool> m_previewVisible{true};
    std::atomic<bool> m_syncLighting{false};
    std::atomic<bool> m_powerHold{false};
    const char* m_xmlTag = "";
    KindTraits m_traits;
    std::atomic<uint64_t> m_frames{0};
    std::atomic<uint64_t> m_syncRequests{0};
    // Posted tasks check this before touching the object.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    CDeviceThread m_lightThread;
    CDeviceThread m_wiredEvents;
    CDeviceThread m_receiverEvents;
};

} // namespace zorvek
