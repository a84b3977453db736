#pragma once

#include "devices/CVanterUSBDevice.h"
#include "devices/keyboard/KeyboardCore.h"
#include "devices/keyboard/KeyboardEffects.h"
#include "devices/keyboard/KeyboardPage.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace zorvek {

// The device object of the keyboard, by cable or through its wireless
// receiver (device type 1, layout tag "VanterKeyboardDevice"): the device's
// virtual operations over three parts, the keyboard core (KeyboardCore:
// working copies and wire operations), the keyboard's rules and effects
// (KeyboardRules, KeyboardEffects on the 23 × 6 key grid) and its page
// (KeyboardPage).
//
// Threads: as the base. The lighting thread also sends the live frames of
// the host-driven modes 29 (music) and 30 (game colour): the interface
// thread never waits on them. Music data and key-press reports reach the
// effects under the frame lock.
class CVanterKeyboardDevice : public CVanterUSBDevice {
public:
    static constexpr const char* kXmlTag = "VanterKeyboardDevice";

    CVanterKeyboardDevice();
    ~CVanterKeyboardDevice() override;
    DuiLib::CDuiString GetClass() const override { return "VanterKeyboardDevice"; }

    KeyboardCore& Keyboard() { return m_keyboard; }
    KeyboardPage& Page() { return m_page; }

    // Virtual operations.
    profiles::CBasicProfiledata* ProfileData() override { return &m_keyboard.Data(); }
    void InitPage() override;
    int ApplyLightInfo() override;
    void OnConnect() override;
    void SyncFromDevice() override;
    void QueryPower() override;
    int LoadProfile() override;
    void ReloadProfile() override;
    void RefreshPage() override;
    void PruneMacroKeys() override;
    std::vector<int> GetUsedMacros() override;
    // The wire operations are the keyboard core's.
    int WriteKeyTable(int bank, const std::vector<profiles::KeyAssignment>& keys) override {
        return m_keyboard.WriteKeyTable(bank, keys);
    }
    int WriteProfileKeys(int bank) override { return WriteKeyTable(bank, m_keyboard.Keys()); }
    // The second layer, written only when the profile has one (0 without
    // anything sent otherwise).
    int WriteProfileKeys2(int bank) override;
    int WriteKeyTable2(int bank, const std::vector<profiles::KeyAssignment>& keys) override {
        return m_keyboard.WriteKeyTable2(bank, keys);
    }
    int WriteMacros(const std::vector<int>& numbers) override {
        return m_keyboard.WriteMacros(numbers);
    }
    // Builds the 34-byte settings block and writes it at offset profile × 33.
    int WriteParams(int profile, int first) override {
        return m_keyboard.WriteParams(profile, first);
    }
    // The key panel's layer is the page's ("key_layer_option_" + 0 or 1).
    int KeyLayer() override { return m_page.Layer(); }
    int PanelKey() override { return KeyLayer() == 1 ? GetSelectedKey2() : GetSelectedKey(); }
    const std::vector<profiles::KeyAssignment>& GetKeyAssignments() override {
        return KeyLayer() == 1 ? m_keyboard.SecondKeysFull() : m_keyboard.Keys();
    }
    void SetKeyAssignments(const std::vector<profiles::KeyAssignment>& keys) override {
        if (KeyLayer() == 1)
            m_keyboard.UseSecondKeys(keys);
        else
            m_keyboard.UseKeys(keys);
    }
    // "KeyList2" on the second layer, as long as its working copy.
    std::vector<profiles::KeyAssignment> GetStoredKeys() override;
    void SetStoredKeys(const std::vector<profiles::KeyAssignment>& keys) override;
    void SetFunctionPage(int page) override;
    // On the second key layer a picked key is the second layer's.
    void SelectKey(int index) override;
    void SetAudioLightState(uint32_t w0, uint32_t w1, uint32_t w2) override;
    void FeedSpectrum(const float* values, int count) override;
    // The music window's chosen style colour for the music effects' bars and
    // ripples (on = false: the audio lighting's own colours). Any thread.
    void SetMusicStyleColour(bool on, Rgb colour);
    void FeedLevels(const float* values, int count) override;
    void SetCustomGroup(int group) override;
    void LoadCustomColours() override;
    void RenderLights() override;

    // IDevicePage: the settings controls, the rubber band over the picture,
    // a key picked in mode 20 and the custom-colour buttons.
    ControlOutcome HandlePageNotify(DuiLib::TNotifyUI& msg) override;
    bool PickableColour(const std::string& control, uint32_t& current) override;
    std::optional<int> ApplyPickedColour(const std::string& control, uint32_t argb) override;

    // Reading the keyboard (parts of OnConnect, also used alone). The
    // settings start the effects of a new mode and, in mode 20, read the
    // colour bank.
    bool ReadDeviceKeys() override { return TakeKeyReads() == link::kResultOk; }
    int ReadKeysAlone() override {
        return m_keyboard.ReadDeviceKeys() ? link::kResultOk : link::kResultNoAnswer;
    }
    int ReadSettings();
    // Mode 20: LED led takes the lighting colour; stored and written.
    int PickCustomColour(int led);
    // The colour of mode 30, from another program (components clamped to
    // 0..255).
    void SetGameColour(int red, int green, int blue);
    Rgb GetGameColour() const;

    // Event codes (also what the event threads call); key reports as the
    // wired event channel hands them on.
    void OnEventCode(int code, bool receiver) override;
    void OnKeyReport(int slot, int action);
    uint64_t KeyReports() const { return m_keyReports.load(); }
    uint64_t Events404() const { return m_events404.load(); }

    // The effect state (a copy, for tests and diagnostics).
    keyboard::EffectState Effects();
    keyboard::MusicState Music();
    // The keyboard's software effects by mode (lighting thread, or a test).
    void StepMode(int mode) override;
    // The host-driven modes go to the keyboard as live frames.
    bool SendsFrames(int mode) const override { return keyboard::IsLiveMode(mode); }

private:
    void StepEffect(int mode);
    // A grid effect of the mode into the frame; false for a mode without one.
    bool StepGridEffect(int mode, Rgb game, DeviceLighting::Frame& frame);
    // The music of the lighting panel's audio state into the effects.
    void TakeAudio();

    KeyboardCore m_keyboard{Core()};
    KeyboardPage m_page{*this, Picture(), m_keyboard};
    // Effect state, under the frame lock.
    keyboard::EffectState m_effects;
    keyboard::MusicState m_music;
    int m_steppedMode = -1;
    std::atomic<uint32_t> m_gameColour{0};
    // The lighting thread's copy of the LED colours for live frames.
    std::vector<LedColour> m_frameLeds;
    std::atomic<bool> m_last402{false};
    std::atomic<uint64_t> m_keyReports{0};
    std::atomic<uint64_t> m_events404{0};
};

} // namespace zorvek
