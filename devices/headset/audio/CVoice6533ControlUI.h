#pragma once

#include "devices/headset/audio/AudioRules.h"
#include "ui/CHorizontalLayoutUI.h"

#include <string>
#include <vector>

namespace zorvek::headset::audio {

// The headset's sound panel ("Voice6533ControlItem", layout tag
// "Voice6533Control", content "Voice6533SetControlUI"): microphone and
// monitoring, each an on option and a level slider; the equaliser's types
// ("6533_eq_option_" + 1..13), its ten band sliders, and the custom
// presets (a name list, a name edit, save and delete). A view: it shows
// what it is given and reads its controls; HeadsetAudioPage decides. Every
// control may be missing. User-interface thread only.
class CVoice6533ControlUI : public DuiLib::CHorizontalLayoutUI {
public:
    static constexpr const char* kXmlTag = "Voice6533Control";
    static constexpr int kItemHeight = 30;

    static void Register();
    DuiLib::CDuiString GetClass() const override { return "Voice6533ControlUI"; }
    void* GetInterface(const DuiLib::CDuiString& name) override;

    void ShowMicrophone(bool on, int level);
    void ShowMonitoring(bool on, int level);
    // Option n selected (none for another n); the preset controls enabled
    // only for type 13.
    void ShowEqType(int n);
    void ShowBands(const Bands& bands);
    // The name list made again; selected (-1: none) chosen, the name edit
    // cleared.
    void ShowPresets(const std::vector<std::string>& presets, int selected);
    // The system's choice of a preset (-1: none); clears the name edit.
    void ShowPresetSelection(int k);

    // The ten sliders' values (a missing slider reads -1).
    Bands ReadBands();
    int PresetSelection();
    std::string NameText();

    // What works: the microphone and monitoring controls, the equaliser's.
    // text (a language key or empty) says why something does not.
    void ShowAvailable(bool microphone, bool equaliser, const std::string& text);

private:
    template <typename T>
    T* Child(const std::string& name) {
        return dynamic_cast<T*>(FindControl(name));
    }
    void ShowLevel(const char* option, const char* slider, bool on, int level);
};

} // namespace zorvek::headset::audio
