#pragma once

#include "devices/ILightPanel.h"
#include "profiles/ProfileRecords.h"
#include "ui/CHorizontalLayoutUI.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace DuiLib {
class CColorPaletteUI;
class CComboUI;
class CEditUI;
class COptionUI;
class CSliderUI;
class CTabLayoutUI;
} // namespace DuiLib

namespace zorvek::lighting {

// The lighting panel of a device page ("LightControlItem"): the mode list,
// brightness and speed, colour, direction and multicolour, the audio colours
// and the same-mode button, shown and hidden per mode by the layout rules.
// Its content is the sub-layout "LightSetControlUI" built inside it.
//
// A view: the device object owns the lighting records. Child controls are
// found by name on first use and kept; every one may be missing, and the
// getters then answer neutral values. Setting a control from here never
// raises that control's notification. User-interface thread only.
class CLightControlUI : public DuiLib::CHorizontalLayoutUI, public ILightPanel {
public:
    static constexpr const char* kClassName = "LightControlUI";
    static constexpr const char* kXmlTag = "LightControl";

    DuiLib::CDuiString GetClass() const override { return kClassName; }
    void* GetInterface(const DuiLib::CDuiString& name) override;

    // ILightPanel.
    void SetDeviceKind(int kind) override { m_kind = kind; }
    int GetDeviceKind() const override { return m_kind; }
    void FillModeList(const std::vector<std::string>& names, const std::vector<int>& visible,
                      int maxBrightness, int maxSpeed) override;
    void ShowLightRecord(const profiles::LightRecord& record) override;
    bool ShowAudioLightRecord(uint32_t w0, uint32_t w1, uint32_t w2) override;
    bool GetAudioLightRecord(bool takeColour, profiles::AudioLightRecord& record) override;
    void SetSameModeAllowed(bool allowed) override;

    bool IsSameModeAllowed() const { return m_sameModeAllowed; }
    // While the lighting is released to other programs the panel shows a
    // note instead of its controls: the program changes nothing of the
    // lighting then.
    void SetReleased(bool released);
    bool IsReleased() const { return m_released; }
    // The music capture's state beside the music controls: a language key
    // ("music_capture_running", "music_capture_no_server", ...).
    void ShowMusicState(const char* textKey);
    // Combos' current item indexes; -1 when the combo is missing.
    int GetMode();
    int GetCustomGroup();
    int GetSubMode();
    // Selects the mode item, then applies the layout rules for it.
    void SetMode(int index);
    // Applies the layout rules for the device kind and the current mode.
    void ApplyLayoutRules();
    // Slider values; 0 when the slider is missing.
    int GetBrightness();
    int GetSpeed();
    void SetBrightness(int value);
    void SetSpeed(int value);
    // Palette colour; 0xFF000000 when the palette is missing.
    uint32_t GetColour();
    // Text of "deng_edit_R" (0), "_G" (1), "_B" (2); empty when missing.
    std::string GetEditText(int channel);
    void SetEditText(int channel, const std::string& text);
    // Background of "color_option_" + n; 0 without such a control.
    uint32_t GetPresetColour(int n);
    bool GetMulticolour();
    void SetMulticolour(bool on);
    // 1: "deng_FXL_check" selected, "deng_FXR_check" not; 0: the reverse.
    void SetDirection(int flag);
    // A single colour chosen: the edits get its numbers, multicolour is
    // deselected, the preview (and, with palette = true, the palette) shows it.
    void ShowColour(uint32_t argb, bool palette);

    // Audio colours.
    uint32_t GetAudioPresetColour(int n);
    // Colour of "deng_audioColor_Pallet"; 0xFF000000 when missing.
    uint32_t GetAudioPaletteColour();
    // Text of "deng_audioedit_R" / "_G" / "_B" (0, 1, 2); empty otherwise.
    std::string GetAudioEditText(int channel);
    // The panel's copy of the audio-lighting state (as last shown).
    const profiles::AudioLightRecord& AudioRecord() const { return m_audio; }

private:
    enum Slot : int {
        kModeCombo,
        kCustomCombo,
        kSubModeCombo,
        kAudioCombo,
        kBrightnessSlider,
        kSpeedSlider,
        kPalette,
        kEditR,
        kEditG,
        kEditB,
        kPreview,
        kMultiOption,
        kFirstDirection,
        kSecondDirection,
        kSameModeButton,
        kAudioPalette,
        kAudioEditR,
        kAudioEditG,
        kAudioEditB,
        kAudioPreview,
        kAudioMultiOption,
        kAudioBackOption,
        kAudioForeOption,
        kAudioColourLayout,
        kAudioPaletteLayout,
        kColourTab,
        kChildCount
    };
    DuiLib::CControlUI* Child(Slot which);
    template <class T>
    T* ChildAs(Slot which) {
        return dynamic_cast<T*>(Child(which));
    }
    DuiLib::CControlUI* Named(const char* name);
    // Palette colour (0xFF000000 when missing), a button's background (0 when missing).
    uint32_t PaletteColour(Slot which);
    uint32_t ButtonColour(const std::string& name);
    // The edit of channel 0..2 after the red edit red; null otherwise.
    DuiLib::CControlUI* Edit(Slot red, int channel);
    void ApplyPlan(int mode);
    // Shows the groups the mode uses and hides the others (a group the rules
    // disable), and a column of the panel only while it shows something.
    void ShowUsedGroups();
    void SelectCombo(DuiLib::CComboUI* combo, int index);
    void SelectOption(Slot which, bool on);
    void ShowAudioColour(uint32_t argb);

    int m_kind = 0;
    bool m_sameModeAllowed = false;
    bool m_released = false;
    bool m_speedShown = true; // the rules may hide the speed group
    profiles::AudioLightRecord m_audio;
    std::array<DuiLib::CControlUI*, kChildCount> m_children{};
};

} // namespace zorvek::lighting
