#pragma once

#include "devices/ControlOutcome.h"
#include "devices/DeviceCore.h"
#include "devices/DevicePicture.h"
#include "devices/DeviceSetup.h"
#include "devices/IDevicePage.h"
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
#include <string>
#include <utility>
#include <vector>

namespace zorvek::profiles {
class CBasicProfiledata;
} // namespace zorvek::profiles

namespace DuiLib {
class CControlUI;
class WindowImplBase;
} // namespace DuiLib

namespace zorvek::keyassign {
class KeyAssignPage;
} // namespace zorvek::keyassign

namespace zorvek {

class CDeviceKeyButtonUI;
class ILightPanel;
class CDeviceOptionUI;
class CMpDevicePowerUI;

// The device object shared by every kind of device, the front of three
// parts: the device's page (a horizontal layout the layout builder creates
// from the device's XML, with its picture in a DevicePicture), the device
// core without interface code (DeviceCore: identity, links, lighting, event
// threads, what was read from the device) and the kind's rules and effects.
// The virtual operations below are the device's interface to the rest of
// the program; each kind overrides what it does differently.
//
// Threads: everything runs on the user-interface thread except the lighting
// thread (DeviceLighting) and the event threads (DeviceEvents), which call
// StepMode and OnEventCode. Every control the object looks for may be
// missing: a device object without a page is a normal, working device
// object (the command line uses it that way).
class CVanterUSBDevice : public DuiLib::CHorizontalLayoutUI,
                         public DuiLib::CNotifyPump,
                         public DuiLib::INotifyUI,
                         public IDeviceTabTarget,
                         public IDevicePage {
public:
    static constexpr const char* kClassName = "VanterUSBDevice";
    static constexpr uint32_t kSyncTimer = 1002;
    // Window message a power query sends to the main window (wParam: the
    // power report's byte 4, lParam: the device object).
    static constexpr uint32_t kPowerMessage = 0xD01;
    // Window message of a device that read its active on-device profile
    // back (pad and headset; wParam: the profile, lParam: the device object).
    static constexpr uint32_t kProfileMessage = 0xD00;
    // Window message of a device that connected with something to tell: its
    // reads failed, or its profile file could not be read (wParam 0, lParam:
    // the device object; TakeConnectReport says what).
    static constexpr uint32_t kConnectMessage = 0xD04;
    // Window message of a settings write the device's writer made for the
    // window (wParam: its result, lParam: the device object; Written
    // names the control whose action made it).
    static constexpr uint32_t kWriteMessage = 0xD05;

    CVanterUSBDevice();
    ~CVanterUSBDevice() override;

    // Toolkit. GetInterface answers kDevicePageInterface with the page.
    DuiLib::CDuiString GetClass() const override { return kClassName; }
    void* GetInterface(const DuiLib::CDuiString& name) override;
    void Notify(DuiLib::TNotifyUI& msg) override;
    // A change of language: the key names the page composes are made again.
    void ReloadText() override;

    // The device without its page.
    DeviceCore& Core() { return m_core; }
    const DeviceCore& Core() const { return m_core; }
    link::CDeviceLink& Link() { return m_core.Link(); }
    link::CDeviceLink& EventLink() { return m_core.Events().Link(); }

    // Takes the whole set-up (in the order the values build on each other:
    // page layout, window, key and LED counts, catalog, power, profile,
    // folders, defaults, lighting resource, screen), then binds the page.
    virtual void Configure(const DeviceSetup& setup);
    // What changes after the set-up.
    // Sizes the key-button array; nothing happens when the count is unchanged.
    void SetKeyCount(int count);
    // Sizes the light buttons, LED colours and per-LED custom colours and
    // zeroes every colour, also when the count is unchanged.
    void SetLedCount(int count);
    void SetPageLayout(const std::string& name) { m_core.SetPageLayout(name); }
    void SetProfileId(const std::string& id) { m_core.SetProfileId(id); }
    void SetCatalogEntry(const link::InterfaceEntry& entry) { m_core.SetCatalogEntry(entry); }
    void SetScreenSize(int width, int height) { m_core.SetScreenSize(width, height); }
    // The device's tab, attached after the set-up.
    void SetDeviceTab(CDeviceOptionUI* tab);

    const DeviceSetup& Setup() const { return m_core.Setup(); }
    const std::string& GetProfileId() const { return Setup().profileId; }
    int GetKeyCount() const { return Setup().keyCount; }
    int GetLedCount() const { return Setup().ledCount; }
    const link::InterfaceEntry& GetCatalogEntry() const { return Setup().entry; }
    int GetDeviceType() const { return m_core.DeviceType(); }
    int GetDeviceSubType() const { return m_core.DeviceSubType(); }
    DuiLib::WindowImplBase* GetMainWindow() const { return m_mainWindow; }
    // The end of the kinds' OnConnect: keeps the result of its reads (1, or
    // the first failing result) and tells the main window when the reads
    // failed or the profile file could not be read.
    void TellConnected(int readResult);
    // Connects completed so far (diagnostics and tests).
    uint64_t Connects() const { return m_connects.load(); }
    // From now on the settings writes this thread (the window's) makes go to
    // the device's writer thread; each result comes back as kWriteMessage.
    void WriteApart();
    // Makes an operation of one or more device writes through the device's
    // writer (DeviceWriter::RunThen): from the window's thread it runs on the
    // writer's thread and done gets its result on the window's thread
    // afterwards (not when this object has gone by then); from other threads
    // both run at once, before this returns.
    void RunApart(DeviceWriter::Kind kind, DeviceWriter::Write operation,
                  std::function<void(int)> done);
    // Tells the window the outcome of a write made on the writer's thread
    // for control (window's thread): kWriteMessage with result, and a
    // message key besides a failure (ControlOutcome's).
    void TellWritten(const std::string& control, int result, const char* message = "",
                     int messageValue = 0);
    // The write kWriteMessage tells (while it is sent): its control and
    // what the action has to tell besides a failure.
    struct WriteTold {
        std::string control;
        ControlOutcome outcome;
    };
    const WriteTold& Written() const { return m_written; }
    CMpDevicePowerUI* GetPowerPanel() const { return m_powerPanel; }
    CDeviceOptionUI* GetDeviceTab() const { return m_pTab; }
    int GetSelectedKey() const { return m_selectedKey; }
    int GetSelectedKey2() const { return m_selectedKey2; }
    CDeviceKeyButtonUI* GetKeyButton(int index) const { return m_picture.KeyButton(index); }
    CDeviceKeyButtonUI* GetLightButton(int index) const { return m_picture.LightButton(index); }
    // Per-LED custom colour of LED index (zero when out of range).
    profiles::LedColor GetCustomColour(int index) const;
    void SetCustomColour(int index, const profiles::LedColor& colour);
    // The user's colour of light led in the profile (DeviceCore::ToggleLedColour):
    // the light takes it, or goes dark when it has it already.
    bool ToggleLedColour(int led, uint8_t red, uint8_t green, uint8_t blue);
    // The lighting mode that shows the user's colours of the lights; -1: none.
    int LedColourMode() const { return m_core.GetTraits().ledColourMode; }

    // Flags.
    void SetLightControl(bool on) { m_core.SetLightControl(on); }
    bool GetLightControl() const { return m_core.GetLightControl(); }
    void SetPreviewVisible(bool on) { m_previewVisible.store(on); }
    bool IsPreviewVisible() const { return m_previewVisible.load(); }
    void SetSyncLighting(bool on) { m_core.Lighting().SetSynchronised(on); }
    bool IsSyncLighting() const { return m_core.Lighting().IsSynchronised(); }
    void SetPowerQueryHold(bool on) { m_core.SetPowerQueryHold(on); }
    bool IsPowerQueryHold() const { return m_core.IsPowerQueryHold(); }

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
    // The device was unplugged (its channels are closed); the object stays.
    virtual void OnDisconnect() {}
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
    // False for a kind without key tables (the pad, the headset): applying a
    // profile writes none, and none is reported as failed.
    virtual bool HasKeyTable() const { return true; }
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
    // The keyboard's custom lighting groups, as the lighting panel's group
    // combo asks for them (base: nothing): the chosen group, and its colours
    // shown again once the group is stored.
    virtual void SetCustomGroup(int group);
    virtual void LoadCustomColours();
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

    // The key assignments of a kind with a key table (keyboard and mouse):
    // the working copy the device's key table is written from, which the
    // key-setting panel and zorvekctl change (base: none). Setting it
    // changes neither the profile nor the device.
    virtual const std::vector<profiles::KeyAssignment>& GetKeyAssignments();
    virtual void SetKeyAssignments(const std::vector<profiles::KeyAssignment>& keys);
    // The key layer the key-setting panel shows and changes: 0, or 1 on a
    // keyboard's second layer. The working copy above and the profile's
    // list below are that layer's.
    virtual int KeyLayer() { return 0; }
    // The key the panel shows: the key chosen on the panel's layer.
    virtual int PanelKey() { return GetSelectedKey(); }
    // The profile's key list ("KeyList"; none without a profile) and storing
    // it into the profile in memory (SaveProfile writes it).
    virtual std::vector<profiles::KeyAssignment> GetStoredKeys();
    virtual void SetStoredKeys(const std::vector<profiles::KeyAssignment>& keys);
    // The parts of OnConnect that read the device, also used alone (the
    // command line reads a device without its threads): the information
    // block and key table (false when they could not be read), and the
    // active on-device settings (1, or 0 when they could not be read).
    // Base: nothing read.
    virtual bool ReadDeviceKeys() { return false; }
    virtual int ReadSettings() { return 0; }
    // What the last OnConnect has to tell, once: the result of its reads
    // (1: all read, else the first failing result) and the profile file it
    // could not read (kDone: none).
    struct ConnectReport {
        int read = 1;
        DeviceCore::SaveRefusal profile;
    };
    ConnectReport TakeConnectReport() { return std::exchange(m_connectReport, {}); }
    // Whether logical key was found in the key table read from the device.
    bool HasKeySlot(int key);
    // The page's key list and the key-setting panel show the working copy
    // again (the kinds' RefreshPage calls it).
    void RefreshKeyList();
    keyassign::KeyAssignPage& KeyPage() { return *m_keyPage; }

    // The profile data object of the kind (null: the kind keeps no profile).
    // BindProfileFiles, GetProfileName, SaveProfile, SetDefaultsIndex,
    // SetLightState and ApplyLightInfo work through it.
    virtual profiles::CBasicProfiledata* ProfileData() { return nullptr; }
    // The name lists as LoadNameLists filled them.
    const DeviceNameLists& Names() const { return m_core.Names(); }

    // Lighting state as stored (thread-safe copy) and in its four words.
    profiles::LightRecord GetLightRecord() const { return m_core.Lighting().Record(); }
    void LightStateWords(uint32_t& w0, uint32_t& w1, uint32_t& w2, uint32_t& w3) const;
    const std::map<int, std::string>& GetKeyLabelMap() const { return m_keyLabels; }

    // Lighting thread: started by the kinds' OnConnect, stopped on
    // destruction (1000 ms bound). Safe to call again while running.
    bool StartLightingThread();
    void StopLightingThread() { m_core.Lighting().Stop(); }
    bool IsLightingThreadRunning() const { return m_core.Lighting().IsRunning(); }
    // Closes the event channels and stops every thread of the device. The
    // threads call the kind's virtual operations, so every class that
    // overrides them calls this in its destructor.
    void StopThreads();
    // Completed frames of the lighting thread (diagnostics and tests).
    uint64_t LightingFrames() const { return m_core.Lighting().Frames(); }

    // Event channels: the device manager hands over an event interface's
    // path and kind (receiver kinds 6 and 9 use the receiver event channel,
    // the others the wired one). Opening starts the matching event thread;
    // false when that channel is already open or cannot be opened.
    bool OpenEventChannel(const std::string& path, int kind) {
        return m_core.Events().Open(path, kind);
    }
    // Closes the channel (which ends a waiting read) and stops its thread.
    void CloseEventChannel(int kind) { m_core.Events().Close(kind); }
    bool IsEventChannelOpen(int kind) { return m_core.Events().IsOpen(kind); }
    // Re-read requests the event threads received (diagnostics and tests).
    uint64_t SyncRequests() const { return m_core.SyncRequests(); }

    // IDeviceTabTarget: the device tab's timers.
    bool TabLinkOpen() const override;
    bool TabReceiverMode() const override;
    bool TabPowerCapable() const override { return Setup().powerCapable; }
    bool TabPreviewVisible() const override { return m_previewVisible.load(); }
    int TabFrameIntervalMs() const override { return m_core.Lighting().FrameIntervalMs(); }
    void TabSetPictureSeen(bool seen) override { m_core.Lighting().SetPictureSeen(seen); }
    bool TabIsReachable() override { return IsReachable(); }
    void TabConnect() override { OnConnect(); }
    void TabRenderLights() override { RenderLights(); }
    void TabRepaint() override { m_picture.Repaint(); }
    void TabConnectAhead() override { ConnectAhead(); }
    void TabReadAhead() override { m_core.ReadSettingsAhead(); }
    bool TabAheadCurrent() const override { return m_core.AheadCurrent(); }
    void TabSyncFromDevice() override { SyncFromDevice(); }
    void TabTask1003() override { OnTask1003(); }
    void TabTask1004() override { OnTask1004(); }
    void TabQueryPower() override { QueryPower(); }
    void TabGone(CDeviceOptionUI* tab) override;

    // IDevicePage. Base: a click of a key of the picture chooses the key and
    // opens the keys page; a function tab selects its function page.
    ControlOutcome HandlePageNotify(DuiLib::TNotifyUI& msg) override;
    void ShowFunctionTab(const std::string& tab) override;
    bool PickableColour(const std::string& control, uint32_t& current) override;
    std::optional<int> ApplyPickedColour(const std::string& control, uint32_t argb) override;

    // Frames are drawn every FrameInterval passes of the lighting thread
    // (one pass is one 1/64 s tick), by the kind's table.
    int FrameInterval(int mode, int speedStep) const {
        return m_core.Lighting().FrameInterval(mode, speedStep);
    }
    std::chrono::microseconds FrameDuration(int mode, int speedStep) const {
        return m_core.Lighting().FrameDuration(mode, speedStep);
    }

protected:
    // For the constructors of the kinds.
    void SetKind(int deviceType, const char* xmlTag, const DeviceCore::Traits& traits);
    // The reads of OnConnect that need nothing of the page, made ahead on
    // the tab's worker (thread-safe): ReadKeysAlone and the active settings
    // block. OnConnect on the interface thread then takes what they read
    // (TakeKeyReads, and ReadSettings through DeviceCore::ReadActiveBlock).
    void ConnectAhead();
    // The kind's reads of its keys or information block without its page
    // (any thread): its result, link::kResultOk when all was read. Base:
    // nothing to read (kNoKeyReads).
    static constexpr int kNoKeyReads = -1000;
    virtual int ReadKeysAlone() { return kNoKeyReads; }
    // The result of the key reads made ahead for this connect, once; without
    // them ReadKeysAlone now.
    int TakeKeyReads();
    // Renders one frame of mode. Base: the custom effect list.
    virtual void StepMode(int mode);
    // Whether the frames of mode go to the device (drawn also while the
    // picture is off screen). Base: no, the device runs its own effects.
    virtual bool SendsFrames(int mode) const;
    // Event handling (event threads). Base: the re-read codes arm timer 1002.
    // code from the receiver's event channel (receiver) or the wired one.
    virtual void OnEventCode(int code, bool receiver);
    // Runs task on the user-interface thread while this object lives
    // (thread-safe).
    void PostToUi(std::function<void()> task);
    // Controls of the page by name; null when the page lacks them.
    DuiLib::CControlUI* FindPageControl(const char* name);
    // The page's lighting panel (null without one).
    ILightPanel* LightPanel();
    DuiLib::CControlUI* SelectPanel() const { return m_selectPanel; }
    DevicePicture& Picture() { return m_picture; }
    // A power report for the power panel, which shows the battery from the
    // first report on (a device that reports none shows no battery).
    void ShowPowerReport(const uint8_t* report, int length);
    // The name lists again, and the lighting and audio-lighting states in the
    // page's lighting panel (the first part of the kinds' RefreshPage).
    void ShowLighting();
    // The power query of the kinds that report power: the report read
    // (unless held) goes to the power panel and, as kPowerMessage, to the
    // main window.
    void ReportPower();

private:
    // Asks the user-interface thread to arm the tab's timer id (thread-safe).
    void PostTabTimer(int id, int elapseMs);

    DeviceCore m_core;
    DevicePicture m_picture;
    std::unique_ptr<keyassign::KeyAssignPage> m_keyPage;
    DuiLib::CControlUI* m_profilePanel = nullptr;
    DuiLib::CControlUI* m_lightPanel = nullptr;
    DuiLib::CControlUI* m_selectPanel = nullptr;
    CDeviceOptionUI* m_pTab = nullptr;
    CMpDevicePowerUI* m_powerPanel = nullptr;
    ConnectReport m_connectReport;
    WriteTold m_written;
    DuiLib::WindowImplBase* m_mainWindow = nullptr;
    int m_selectedKey = -1;
    int m_selectedKey2 = -1;
    int m_functionPage = 1;
    std::map<int, std::string> m_keyLabels;
    std::atomic<bool> m_previewVisible{true};
    std::atomic<int> m_keyReads{kNoKeyReads};
    std::atomic<uint64_t> m_connects{0};
    const char* m_xmlTag = "";
    // Posted tasks check this before touching the object.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace zorvek
