/*
 * Implements the sound panel's view: each Show method looks up named child controls and sets them
 * from values the page passes in, and each read method returns what those controls hold. Controls
 * are found by name through FindControl and a cast, so a missing or differently typed control is
 * skipped, or read as -1 or an empty string. ShowEqType and ShowAvailable both decide whether the
 * custom-preset layout is enabled, so it stays enabled only while the equaliser layout is enabled
 * and the last type option is selected. Register must run before a layout naming kXmlTag is built.
 */
#include "devices/headset/audio/CVoice6533ControlUI.h"

#include "devices/headset/audio/AudioControls.h"
#include "devices/headset/audio/EnableTree.h"
#include "ui/CComboUI.h"
#include "ui/CDialogBuilder.h"
#include "ui/CEditUI.h"
#include "ui/CLabelUI.h"
#include "ui/CListLabelElementUI.h"
#include "ui/COptionUI.h"
#include "ui/CSliderUI.h"

namespace zorvek::headset::audio {

using namespace DuiLib;
namespace names = controls;

namespace {

// Factory the dialog builder calls for each kXmlTag element it meets in a layout.
CControlUI* MakePanel() {
    return new CVoice6533ControlUI;
}

// Appends n in decimal to prefix, e.g. n = 3 gives prefix followed by "3".
std::string Numbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

} // namespace

void CVoice6533ControlUI::Register() {
    CDialogBuilder::RegisterControl(kXmlTag, &MakePanel);
}

// Answering to kXmlTag lets code that holds a generic control find this panel; any other name goes
// to the base layout.
void* CVoice6533ControlUI::GetInterface(const CDuiString& name) {
    if (name == kXmlTag)
        return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

// ---------------------------------------------------------------- showing

void CVoice6533ControlUI::ShowLevel(const char* option, const char* slider, bool on, int level) {
    // Each control is set only when present and of the expected type, so a missing option still
    // lets the slider be shown.
    if (auto* o = Child<COptionUI>(option))
        o->Selected(on, false);
    if (auto* s = Child<CSliderUI>(slider))
        s->SetValue(level);
}

void CVoice6533ControlUI::ShowMicrophone(bool on, int level) {
    ShowLevel(names::kMicOption, names::kMicSlider, on, level);
}

void CVoice6533ControlUI::ShowMonitoring(bool on, int level) {
    ShowLevel(names::kMonitorOption, names::kMonitorSlider, on, level);
}

void CVoice6533ControlUI::ShowEqType(int n) {
    // Every option from 1 to kPresetType is cleared first, so an n outside that range leaves none
    // selected.
    for (int i = 1; i <= kPresetType; ++i) {
        if (auto* o = Child<COptionUI>(Numbered(names::kEqOption, i)))
            o->Selected(false, false);
    }
    if (auto* o = Child<COptionUI>(Numbered(names::kEqOption, n)))
        o->Selected(true, false);
    CControlUI* eq = FindControl(names::kEqLayout);
    // The custom layout follows the preset type only while the equaliser layout is enabled or
    // absent. This keeps a type change from re-enabling custom controls that ShowAvailable turned
    // off.
    EnableTree(FindControl(names::kCustomLayout), n == kPresetType && (!eq || eq->IsEnabled()));
}

void CVoice6533ControlUI::ShowBands(const Bands& bands) {
    for (int i = 0; i < kBands; ++i) {
        if (auto* s = Child<CSliderUI>(Numbered(names::kEqSlider, i)))
            s->SetValue(bands[static_cast<std::size_t>(i)]);
    }
}

void CVoice6533ControlUI::ShowPresets(const std::vector<std::string>& presets, int selected) {
    auto* combo = Child<CComboUI>(names::kNameCombo);
    if (!combo)
        return;
    // The list is rebuilt from scratch; an item the combo refuses is deleted here because nothing
    // else holds it.
    combo->RemoveAll();
    for (const std::string& name : presets) {
        auto* item = new CListLabelElementUI;
        item->SetResourceText(false); // a preset's name is never a language key
        item->SetFixedHeight(kItemHeight);
        item->SetText(name);
        item->SetToolTip(name);
        if (!combo->Add(item))
            delete item;
    }
    ShowPresetSelection(selected);
}

void CVoice6533ControlUI::ShowPresetSelection(int k) {
    if (auto* combo = Child<CComboUI>(names::kNameCombo)) {
        // A negative k, or an index the combo cannot select, clears the current selection instead.
        if (k < 0 || !combo->SelectItem(k, false, false))
            combo->UnSelectItem(combo->GetCurSel());
    }
    if (auto* edit = Child<CEditUI>(names::kNameEdit))
        edit->SetText("");
}

void CVoice6533ControlUI::ShowAvailable(bool microphone, bool equaliser, const std::string& text) {
    for (const char* name :
         {names::kMicOption, names::kMicSlider, names::kMonitorOption, names::kMonitorSlider}) {
        if (CControlUI* c = FindControl(name))
            c->SetEnabled(microphone);
    }
    EnableTree(FindControl(names::kEqLayout), equaliser);
    // The preset controls again as the type says.
    int type = 0;
    // Finds the first selected type option; type stays 0 when none is selected, which keeps the
    // custom layout disabled.
    for (int i = 1; i <= kPresetType && type == 0; ++i) {
        auto* o = Child<COptionUI>(Numbered(names::kEqOption, i));
        type = o && o->IsSelected() ? i : 0;
    }
    EnableTree(FindControl(names::kCustomLayout), equaliser && type == kPresetType);
    if (auto* status = Child<CLabelUI>(names::kVoiceStatus)) {
        status->SetText(text);
        // An empty text hides the status label rather than showing a blank one.
        status->SetVisible(!text.empty());
    }
}

// ---------------------------------------------------------------- reading

Bands CVoice6533ControlUI::ReadBands() {
    Bands bands{};
    for (int i = 0; i < kBands; ++i) {
        auto* s = Child<CSliderUI>(Numbered(names::kEqSlider, i));
        // A missing slider leaves -1 in its band, so callers can tell it apart from a real value.
        bands[static_cast<std::size_t>(i)] = s ? s->GetValue() : -1;
    }
    return bands;
}

int CVoice6533ControlUI::PresetSelection() {
    auto* combo = Child<CComboUI>(names::kNameCombo);
    return combo ? combo->GetCurSel() : -1;
}

std::string CVoice6533ControlUI::NameText() {
    auto* edit = Child<CEditUI>(names::kNameEdit);
    return edit ? std::string(edit->GetText()) : std::string();
}

} // namespace zorvek::headset::audio
