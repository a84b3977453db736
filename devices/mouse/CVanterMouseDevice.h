#pragma once

#include "devices/CVanterUSBDevice.h"
#include "devices/RecoilDownload.h"
#include "devices/mouse/MouseCore.h"
#include "devices/mouse/MouseEffects.h"
#include "devices/mouse/MousePage.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zorvek {

// The device object of the mouse, by cable or through its wireless receiver
// (device type 2, layout tag "VanterMouseDevice"): the device's virtual
// operations over three parts, the mouse core (MouseCore: working copies and
// wire operations), the mouse's rules and effects (MouseRules, MouseEffects)
// and its page (MousePage). The 15 LEDs of the picture are animated in 7
// columns.
class CVanterMouseDevice : public CVanterUSBDevice {
public:
    static constexpr const char* kXmlTag = "VanterMouseDevice";

    CVanterMouseDevice();
    ~CVanterMouseDevice() override;
    DuiLib::CDuiString GetClass() const override { return "VanterUSBDevice"; }

    MouseCore& Mouse() { return m_mouse; }
    MousePage& Page() { return m_page; }

    // Takes the logo LED index of the set-up before binding the page.
    void Configure(const DeviceSetup& setup) override;

    // Virtual operations.
    profiles::CBasicProfiledata* ProfileData() override { return &m_mouse.Data(); }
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
    // The four recoil tables of the data folder, written to the mouse.
    RecoilWrite WriteShoot();
    // The same made as an operation of the writer (RunApart): the image is
    // built now and a refusal returned at once (done is not called then);
    // otherwise the result is kResultPending, or the write's when it was
    // made at once, and done gets the write's result.
    RecoilWrite WriteShoot(std::function<void(int)> done);
    std::vector<int> GetUsedMacros() override;
    void PruneMacroKeys() override;
    void SetFunctionPage(int page) override;
    void SelectKey(int index) override;
    const std::vector<profiles::KeyAssignment>& GetKeyAssignments() override {
        return m_mouse.Keys();
    }
    void SetKeyAssignments(const std::vector<profiles::KeyAssignment>& keys) override {
        m_mouse.UseKeys(keys);
    }
    void RenderLights() override;
    void StepWave() override;
    void StepRipple() override;
    void StepReactive() override;

    // IDevicePage: the mouse's controls, its settings tabs and the DPI
    // stage colours.
    ControlOutcome HandlePageNotify(DuiLib::TNotifyUI& msg) override;
    void ShowFunctionTab(const std::string& tab) override;
    bool PickableColour(const std::string& control, uint32_t& current) override;
    std::optional<int> ApplyPickedColour(const std::string& control, uint32_t argb) override;

    // Reading the mouse (parts of OnConnect, also used alone); the page shows
    // the DPI ranges read.
    bool ReadDeviceKeys() override;
    int ReadKeysAlone() override;
    int ReadSettings() override { return m_mouse.ReadSettings(); }

    // Event codes (also what the event threads call).
    void OnEventCode(int code, bool receiver) override;
    // Reactive state of one LED (state 0 idle, 1 rising, 2 falling).
    mouse::ReactiveLed GetReactiveLed(int led);

    // The music bands the main window hands every connected mouse (the
    // mouse bands from the second on): at most kMusicBands values are kept,
    // the rest are 0. Any thread.
    static constexpr int kMusicBands = 9;
    void FeedSpectrum(const float* values, int count) override;
    std::array<int32_t, kMusicBands> MusicBands();

protected:
    void StepMode(int mode) override;

private:
    MouseCore m_mouse{Core()};
    MousePage m_page{*this, Picture(), m_mouse};
    // StepReactive's per-LED state (frame lock).
    mouse::ReactiveLeds m_flash;
    // The last music bands (frame lock).
    std::array<int32_t, kMusicBands> m_musicBands{};
};

} // namespace zorvek
