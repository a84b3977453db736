#pragma once

#include "devices/CVanterUSBDevice.h"
#include "devices/MouseRules.h"
#include "profiles/CMouseProfiledata.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace zorvek {

// The device object of the mouse, by cable or through its wireless receiver
// (device type 2, layout tag "VanterMouseDevice"). It keeps the working copy
// of the profile's key assignments, DPI stages and system stages, turns them
// into the bytes the mouse stores (settings block, key table, macro image),
// reads the active on-device profile back and animates the 15 LEDs of the
// picture in 7 columns.
//
// Every exchange over the receiver first asks whether the mouse answers; an
// unreachable mouse ends the operation with nothing more sent.
//
// The page controls are handled as value-based operations (OnDpiValueChanged,
// OnReportRate, ...) that work without a page too; HandlePageNotify reads a
// page control's notification and calls them.
class CVanterMouseDevice : public CVanterUSBDevice {
public:
    static constexpr const char* kXmlTag = "VanterMouseDevice";
    // Window message the power query sends to the main window (wParam: the
    // power report's byte 4).
    static constexpr uint32_t kPowerMessage = 0xD01;

    CVanterMouseDevice();
    ~CVanterMouseDevice() override;
    DuiLib::CDuiString GetClass() const override { return "VanterUSBDevice"; }

    // Index of the logo LED (the layout row's mouse preset; -1: none).
    void SetLogoLedIndex(int index) { m_logoLedIndex = index; }
    int GetLogoLedIndex() const { return m_logoLedIndex; }

    // Virtual operations.
    profiles::CBasicProfiledata* ProfileData() override { return &m_data; }
    void InitPage() override;
    void OnConnect() override;
    void SyncFromDevice() override;
    void QueryPower() override;
    int LoadProfile() override;
    void ReloadProfile() override;
    void RefreshPage() override;
    int WriteKeyTable(int bank, const std::vector<profiles::KeyAssignment>& assignments) override;
    int WriteProfileKeys(int bank) override;
    int WriteMacros(const std::vector<int>& macroNumbers) override;
    // Builds the settings block from the profile (flag 1 and the screen
    // size) and writes it at offset profile × 128. 1 when written.
    int WriteParams(int profile, int first) override;
    std::vector<int> GetUsedMacros() override;
    void PruneMacroKeys() override;
    void SetFunctionPage(int page) override;
    void SelectKey(int index) override;
    void RenderLights() override;
    void StepWave() override;
    void StepRipple() override;
    void StepReactive() override;

    // Reading the mouse (parts of OnConnect, also used alone).
    // The information block, the key table and the key position map; the DPI
    // controls get their ranges. False when the mouse could not be read (the
    // old table and map stay).
    bool ReadDeviceKeys();
    // The active on-device profile's settings; 1, or 0 when the mouse cannot
    // be reached (the previous settings stay).
    int ReadSettings();

    // State read from the mouse and the working copies.
    const std::map<int, uint8_t>& KeyPositions() const { return m_keySlots; }
    const std::vector<uint8_t>& DeviceKeyTable() const { return m_deviceKeys; }
    mouse::SettingsBlock DeviceSettings() const;
    int ActiveDeviceProfile() const;
    std::array<uint8_t, 8> DeviceLighting() const;
    mouse::DpiRange GetDpiRange() const;
    std::vector<profiles::KeyAssignment> GetKeyAssignments() const { return m_keys; }
    void SetKeyAssignments(const std::vector<profiles::KeyAssignment>& keys);
    profiles::CMouseProfiledata& Data() { return m_data; }
    // The settings block WriteParams sends now.
    mouse::SettingsBlock BuildSettings(int first);

    // Operations of the main window's handlers.
    void SetDpiStage(int index);
    int GetDpiStage() const { return m_data.GetDpiStageActive(); }
    std::vector<profiles::DpiStage> GetDpiStages() const { return m_stages; }
    void SetDpiStages(const std::vector<profiles::DpiStage>& stages);
    mouse::SystemWords GetSystemStages() const { return m_system; }
    void SetSystemStages(uint32_t w0, uint32_t w1, uint32_t w2);
    void ShowDpiStage(int index, int value);
    int ReadDpiEdit(int index);
    void SetDpiEnabled(int index, bool on);
    bool IsDpiEnabled(int index);
    uint32_t GetDpiColour(int index);
    void SetDpiColour(int index, uint32_t argb);
    void ShowReportRate(int stage);
    void SetScroll(bool byPage, int lines);
    // Value and maximum of the pointer, scroll and double-click controls
    // (0 when the page lacks them).
    int GetPointerSpeed(int* maximum = nullptr);
    bool GetPointerPrecision();
    int GetScrollSpeed(int* maximum = nullptr);
    int GetDoubleClick(int* maximum = nullptr);

    // The page controls' effects, by value. "Store" saves the profile,
    // "write" sends the settings block; each returns the write's result (1)
    // where it writes, else 1.
    void OnDpiMoving(int stage, int sliderValue);
    int OnDpiValueChanged(int stage, int sliderValue);
    int OnDpiEditDone(int stage);
    int OnDpiEnabled(int stage, bool on);
    int OnDpiSelected(int stage);
    int OnReportRate(int stage);
    void OnPointerSpeed(int value);
    void OnPointerPrecision(bool on);
    void OnScrollSpeed(int lines);
    void OnScrollByPage(bool byPage, int lines);
    void OnDoubleClick(int value);
    // The colour palette's choice for stage n: the stage list grows to n + 1,
    // the colour is shown, stored and written.
    int ApplyDpiColour(int stage, uint32_t argb);
    void ShowSettingsPage(int page);
    // The free-standing DPI slider and edit mirror each other (nothing stored).
    void MirrorNoviqSlider(int index);
    void MirrorNoviqEdit(int index);
    // Reads the control of a page notification and runs its effect. True
    // when the notification belonged to a mouse page control ("DPI_color_option_"
    // is the palette's: the caller opens it and calls ApplyDpiColour).
    bool HandlePageNotify(DuiLib::TNotifyUI& msg);

    // Event codes (also what the event threads call).
    void OnEventCode(int code, bool receiver) override;
    // Reactive state of one LED (state 0 idle, 1 rising, 2 falling).
    struct ReactiveLed {
        uint8_t state = 0;
        uint8_t level = 0;
        uint8_t colour = 0;
    };
    ReactiveLed GetReactiveLed(int led) const;

protected:
    void StepMode(int mode) override;

private:
    void BindExtraButtons();
    void StoreStages();
    void StoreSystem();
    profiles::DpiStage& StageAt(int index);
    void ShowActiveStage(int active);
    void ApplyLastEnabledRule();
    void MarkChangedKeys();
    int MacroCount() const;
    void RefreshLater();
    void PaintLightButton(CDeviceKeyButtonUI* button, const LedColour& led);
    void FillColumn(int column, Rgb colour, uint8_t brightness);
    uint8_t Bright() const;
    template <typename T>
    T* Control(const std::string& name);
    template <typename T>
    T* Control(const char* prefix, int index);

    profiles::CMouseProfiledata m_data;
    std::vector<profiles::KeyAssignment> m_keys;
    std::vector<profiles::DpiStage> m_stages;
    mouse::SystemWords m_system;
    std::vector<uint8_t> m_deviceKeys; // the device key table (first 512 bytes)
    std::vector<CDeviceKeyButtonUI*> m_extraLights;
    CDeviceKeyButtonUI* m_logoButton = nullptr;
    int m_logoLedIndex = -1;

    // Read from the mouse; the event threads change the active profile and
    // stage, so these are guarded.
    mutable std::mutex m_deviceLock;
    mouse::SettingsBlock m_settings{};
    mouse::SettingsBlock m_previousSettings{};
    int m_activeProfile = 0;
    std::array<uint8_t, 8> m_deviceLighting{};

    // StepReactive's per-LED state (frame lock).
    std::array<ReactiveLed, mouse::kLedCount> m_reactiveLeds{};
    uint32_t m_random = 0x2545F491u;
};

} // namespace zorvek
