/*
 * The lighting panel as a view over its child controls, which it finds by name on first use and
 * keeps. FillModeList fills the mode combo and sets the sliders' maximums. SetMode and
 * ApplyLayoutRules run a layout plan from the device kind, the mode and the same-mode flag, then
 * ShowUsedGroups hides what the mode leaves unused. ShowLightRecord pushes a lighting record into
 * the controls. The audio side unpacks three words into m_audio, shows it, and GetAudioLightRecord
 * folds the controls' state back into that same copy.
 */
#include "lighting/CLightControlUI.h"

#include "common/Log.h"
#include "lighting/LightColours.h"
#include "lighting/LightLayoutRules.h"
#include "profiles/LightRecordWords.h"
#include "ui/CColorPaletteUI.h"
#include "ui/CComboUI.h"
#include "ui/CEditUI.h"
#include "ui/CListLabelElementUI.h"
#include "ui/COptionUI.h"
#include "ui/CSliderUI.h"
#include "ui/CTabLayoutUI.h"

namespace zorvek::lighting {

using DuiLib::CColorPaletteUI;
using DuiLib::CComboUI;
using DuiLib::CControlUI;
using DuiLib::CEditUI;
using DuiLib::COptionUI;
using DuiLib::CSliderUI;
using DuiLib::CTabLayoutUI;

namespace {

constexpr const char* kCategory = "lighting";
constexpr int kModeItemHeight = 30;
// Returned for a missing palette, while a missing preset button answers 0, so the two getters have
// different neutral values.
constexpr uint32_t kNoPalette = 0xFF000000u;

// Indexed by Slot, so the order here must follow the enum exactly: entry 7 is kEditR's control,
// entry 25 kColourTab's.
constexpr const char* kChildNames[] = {
    "light_combo_modeSelect",
    "light_combo_custommodeSelect",
    "light_combo_ZZCCmodeSelect",
    "light_combo_audiomodeSelect",
    "deng_light_slider",
    "deng_speed_slider",
    "deng_Color_Pallet",
    "deng_edit_R",
    "deng_edit_G",
    "deng_edit_B",
    "deng_colordp_btn",
    "deng_7color_check",
    "deng_FXL_check",
    "deng_FXR_check",
    "deng_same_mode",
    "deng_audioColor_Pallet",
    "deng_audioedit_R",
    "deng_audioedit_G",
    "deng_audioedit_B",
    "deng_audiocolordp_btn",
    "deng_7audiocolor_check",
    "audio_BkColor_check",
    "audio_FgColor_check",
    "light_audiocolor_layout",
    "audiocolorpallet_layout",
    "light_color_tablayout",
};

// The panel's columns, the box of all its controls and the note shown
// instead of them while the lighting is released.
constexpr const char* kParamColumn = "light_param_layout";
constexpr const char* kColourColumn = "light_colour_column";
constexpr const char* kControlsRoot = "light_set_root";
constexpr const char* kReleasedNote = "light_released_layout";
constexpr const char* kMusicState = "music_capture_state";

constexpr const char* kShowAudioMissing = " SetAudioLightInfo control is NULL";
constexpr const char* kAudioMissing = "GetAudioLightInfo control is NULL";
constexpr const char* kAudioEditMissing = "GetLightAudioColor control is NULL";

// Answers -1 for a missing combo, the same value the getters document for that case.
int ComboIndex(CComboUI* combo) {
    return combo ? combo->GetCurSel() : -1;
}

} // namespace

// Checks that there is one name per slot, since kChildCount is 26. It cannot check the order, so a
// new slot needs its name at the same position in kChildNames.
static_assert(std::size(kChildNames) == 26);

void* CLightControlUI::GetInterface(const DuiLib::CDuiString& name) {
    if (name == kLightPanelInterface)
        return static_cast<ILightPanel*>(this);
    if (name == kClassName)
        return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

CControlUI* CLightControlUI::Named(const char* name) {
    return CContainerUI::FindControl(name);
}

// Only a found control is cached: a null result leaves the slot empty, so the lookup is tried
// again on the next call until the control exists.
CControlUI* CLightControlUI::Child(Slot which) {
    CControlUI*& slot = m_children[static_cast<size_t>(which)];
    if (!slot)
        slot = Named(kChildNames[which]);
    return slot;
}

// An index outside 0..count-1, including -1, is ignored and the current selection stays.
void CLightControlUI::SelectCombo(CComboUI* combo, int index) {
    if (combo && index >= 0 && index < combo->GetCount())
        combo->SelectItem(index, false, false);
}

void CLightControlUI::SelectOption(Slot which, bool on) {
    if (auto* option = ChildAs<COptionUI>(which))
        option->Selected(on, false);
}

// ------------------------------------------------------------- mode list

void CLightControlUI::FillModeList(const std::vector<std::string>& names,
                                   const std::vector<int>& visible, int maxBrightness,
                                   int maxSpeed) {
    // The list is rebuilt from scratch. A mode without an entry in visible counts as shown: with
    // five names and visible {1, 0}, only item 1 is hidden. The sliders get their maximums even
    // when the combo is missing.
    if (auto* combo = ChildAs<CComboUI>(kModeCombo)) {
        combo->RemoveAll();
        for (size_t i = 0; i < names.size(); ++i) {
            auto* item = new DuiLib::CListLabelElementUI;
            item->SetFixedHeight(kModeItemHeight);
            item->SetText(names[i]);
            item->SetUserData(names[i]);
            item->SetResourceText(true);
            // A hidden mode keeps its index: the modes after it keep theirs.
            item->SetVisible(i >= visible.size() || visible[i] != 0);
            combo->Add(item);
        }
    }
    if (auto* slider = ChildAs<CSliderUI>(kBrightnessSlider))
        slider->SetMaxValue(maxBrightness);
    if (auto* slider = ChildAs<CSliderUI>(kSpeedSlider))
        slider->SetMaxValue(maxSpeed);
}

int CLightControlUI::GetMode() {
    return ComboIndex(ChildAs<CComboUI>(kModeCombo));
}

int CLightControlUI::GetCustomGroup() {
    return ComboIndex(ChildAs<CComboUI>(kCustomCombo));
}

int CLightControlUI::GetSubMode() {
    return ComboIndex(ChildAs<CComboUI>(kSubModeCombo));
}

void CLightControlUI::SetMode(int index) {
    SelectCombo(ChildAs<CComboUI>(kModeCombo), index);
    // The plan uses index as given, even when SelectCombo rejected it as out of range.
    ApplyPlan(index);
}

void CLightControlUI::ApplyLayoutRules() {
    ApplyPlan(GetMode());
}

// Each plan entry is optional, and an unset entry leaves its control as it is. Speed visibility
// goes into m_speedShown instead of a control, because ShowUsedGroups decides the speed group's
// visibility. ShowUsedGroups runs last since it reads the enabled flags and tab page set above.
void CLightControlUI::ApplyPlan(int mode) {
    LayoutPlan plan = PlanLayout(m_kind, mode, m_sameModeAllowed);
    for (int i = 0; i < kPanelGroups; ++i) {
        if (!plan.enabled[i])
            continue;
        if (CControlUI* c = Named(PanelGroupName(static_cast<PanelGroup>(i))))
            c->SetEnabled(*plan.enabled[i]);
    }
    for (int i = 0; i < kPanelShown; ++i) {
        if (!plan.visible[i])
            continue;
        if (static_cast<PanelShown>(i) == PanelShown::Speed)
            m_speedShown = *plan.visible[i];
        else if (CControlUI* c = Named(PanelShownName(static_cast<PanelShown>(i))))
            c->SetVisible(*plan.visible[i]);
    }
    if (plan.colourTab) {
        if (auto* tab = ChildAs<CTabLayoutUI>(kColourTab))
            tab->SelectItem(*plan.colourTab);
    }
    // Both captions are set together, keyed only on the first text being present.
    if (plan.firstDirectionText) {
        if (CControlUI* c = Child(kFirstDirection))
            c->SetText(plan.firstDirectionText);
        if (CControlUI* c = Child(kSecondDirection))
            c->SetText(plan.secondDirectionText);
    }
    ShowUsedGroups();
}

// A disabled group would still look usable in parts (the toolkit draws a
// slider or a palette the same either way), so the window shows only the
// groups the mode uses; the enabled flags stay as the rules set them.
void CLightControlUI::ShowUsedGroups() {
    auto* tab = ChildAs<CTabLayoutUI>(kColourTab);
    // Shows a group only while it is enabled, and for speed only while the plan left it shown. A
    // group that is a page of the colour tab also needs the tab's current page. GetItemIndex below
    // 0 means the control is not in the tab.
    auto shown = [this, tab](PanelGroup g) {
        CControlUI* c = Named(PanelGroupName(g));
        if (!c)
            return false;
        bool on = c->IsEnabled() && (g != PanelGroup::Speed || m_speedShown);
        // A page of the colour tab shows only while the tab selects it.
        int page = tab ? tab->GetItemIndex(c) : -1;
        on = on && (page < 0 || page == tab->GetCurSel());
        c->SetVisible(on);
        return on;
    };
    bool area = shown(PanelGroup::Area);
    bool colour = shown(PanelGroup::Colour);
    bool palette = shown(PanelGroup::Palette);
    bool params = shown(PanelGroup::Brightness);
    // shown is called before the || so each group's visibility is set even once params is already
    // true.
    params = shown(PanelGroup::Speed) || params;
    params = shown(PanelGroup::Direction) || params;
    params = shown(PanelGroup::Multi) || params;
    // The effect group gets its visibility but affects neither column.
    shown(PanelGroup::Effect);
    bool audioPage = tab && tab->GetCurSel() == 1;
    if (CControlUI* column = Named(kParamColumn))
        column->SetVisible(params);
    if (CControlUI* column = Named(kColourColumn))
        column->SetVisible(audioPage || (area && (colour || palette)));
}

void CLightControlUI::SetReleased(bool released) {
    m_released = released;
    if (CControlUI* controls = Named(kControlsRoot))
        controls->SetVisible(!released);
    if (CControlUI* note = Named(kReleasedNote))
        note->SetVisible(released);
}

void CLightControlUI::ShowMusicState(const char* textKey) {
    if (CControlUI* label = Named(kMusicState))
        label->SetText(textKey);
}

void CLightControlUI::SetSameModeAllowed(bool allowed) {
    m_sameModeAllowed = allowed;
    // Re-runs the rules at once for the current mode, so the change shows without a new record.
    ApplyLayoutRules();
}

// ---------------------------------------------------------- light record

void CLightControlUI::ShowLightRecord(const profiles::LightRecord& record) {
    // SetMode applies the plan for the record's mode before the values are filled in.
    SetMode(record.selectItem);
    SetBrightness(record.light);
    SetSpeed(record.speed);
    SetEditText(0, std::to_string(record.red));
    SetEditText(1, std::to_string(record.green));
    SetEditText(2, std::to_string(record.blue));
    uint32_t colour = MakeArgb(record.red, record.green, record.blue);
    if (auto* palette = ChildAs<CColorPaletteUI>(kPalette))
        palette->SetSelectColor(colour);
    if (CControlUI* preview = Child(kPreview))
        preview->SetBkColor(colour);
    SetMulticolour(record.multiColor != 0);
    SelectCombo(ChildAs<CComboUI>(kSubModeCombo), record.zzccLedMode);
    // Any non-zero fx becomes flag 1, which selects the first direction option.
    SetDirection(record.fx != 0 ? 1 : 0);
    // Runs the rules again for the combo's actual selection, which differs from record.selectItem
    // when that index was out of range.
    ApplyLayoutRules();
}

int CLightControlUI::GetBrightness() {
    auto* slider = ChildAs<CSliderUI>(kBrightnessSlider);
    return slider ? slider->GetValue() : 0;
}

int CLightControlUI::GetSpeed() {
    auto* slider = ChildAs<CSliderUI>(kSpeedSlider);
    return slider ? slider->GetValue() : 0;
}

void CLightControlUI::SetBrightness(int value) {
    if (auto* slider = ChildAs<CSliderUI>(kBrightnessSlider))
        slider->SetValue(value);
}

void CLightControlUI::SetSpeed(int value) {
    if (auto* slider = ChildAs<CSliderUI>(kSpeedSlider))
        slider->SetValue(value);
}

uint32_t CLightControlUI::PaletteColour(Slot which) {
    auto* palette = ChildAs<CColorPaletteUI>(which);
    return palette ? palette->GetSelectColor() : kNoPalette;
}

uint32_t CLightControlUI::ButtonColour(const std::string& name) {
    CControlUI* button = Named(name.c_str());
    return button ? button->GetBkColor() : 0;
}

CControlUI* CLightControlUI::Edit(Slot red, int channel) {
    // Relies on the three channel slots following the red slot in Slot order, as kEditR..kEditB
    // and kAudioEditR..kAudioEditB do.
    return channel >= 0 && channel <= 2 ? Child(static_cast<Slot>(red + channel)) : nullptr;
}

uint32_t CLightControlUI::GetColour() {
    return PaletteColour(kPalette);
}

std::string CLightControlUI::GetEditText(int channel) {
    CControlUI* edit = Edit(kEditR, channel);
    return edit ? edit->GetText() : std::string();
}

void CLightControlUI::SetEditText(int channel, const std::string& text) {
    if (CControlUI* edit = Edit(kEditR, channel))
        edit->SetText(text);
}

uint32_t CLightControlUI::GetPresetColour(int n) {
    return ButtonColour("color_option_" + std::to_string(n));
}

bool CLightControlUI::GetMulticolour() {
    auto* option = ChildAs<COptionUI>(kMultiOption);
    return option && option->IsSelected();
}

void CLightControlUI::SetMulticolour(bool on) {
    SelectOption(kMultiOption, on);
}

void CLightControlUI::SetDirection(int flag) {
    SelectOption(kFirstDirection, flag == 1);
    // Any flag other than 1 selects the second option.
    SelectOption(kSecondDirection, flag != 1);
}

void CLightControlUI::ShowColour(uint32_t argb, bool palette) {
    SetEditText(0, std::to_string(RedOf(argb)));
    SetEditText(1, std::to_string(GreenOf(argb)));
    SetEditText(2, std::to_string(BlueOf(argb)));
    SetMulticolour(false);
    if (palette) {
        if (auto* p = ChildAs<CColorPaletteUI>(kPalette))
            p->SetSelectColor(argb);
    }
    if (CControlUI* preview = Child(kPreview))
        preview->SetBkColor(argb);
}

// --------------------------------------------------------- audio colours

bool CLightControlUI::ShowAudioLightRecord(uint32_t w0, uint32_t w1, uint32_t w2) {
    auto* combo = ChildAs<CComboUI>(kAudioCombo);
    if (!combo) {
        ZLOG_ERROR(kCategory, "%s", kShowAudioMissing);
        return false;
    }
    // Every control first: a missing one leaves the panel as it was.
    for (Slot c :
         {kAudioForeOption, kAudioBackOption, kAudioMultiOption, kAudioEditR, kAudioEditG,
          kAudioEditB, kAudioPalette, kAudioPreview, kAudioColourLayout, kAudioPaletteLayout}) {
        if (!Child(c)) {
            ZLOG_ERROR(kCategory, "%s", kAudioMissing);
            return false;
        }
    }
    // The unpacked record replaces the panel's copy, which GetAudioLightRecord later updates and
    // returns.
    m_audio = profiles::UnpackAudioRecord(w0, w1, w2);
    const profiles::AudioLightRecord& a = m_audio;
    SelectCombo(combo, a.audioMode);
    // colorType 1 selects the foreground side. The multicolour option is usable only there, and on
    // the background side its selection is left as it was.
    bool fore = a.colorType == 1;
    SelectOption(kAudioForeOption, fore);
    SelectOption(kAudioBackOption, !fore);
    Child(kAudioMultiOption)->SetEnabled(fore);
    if (fore)
        SelectOption(kAudioMultiOption, a.multiColor != 0);
    ShowAudioColour(fore ? MakeArgb(a.fgRed, a.fgGreen, a.fgBlue)
                         : MakeArgb(a.bkRed, a.bkGreen, a.bkBlue));
    // Mode 3 disables both colour layouts.
    bool colours = a.audioMode != 3;
    Child(kAudioColourLayout)->SetEnabled(colours);
    Child(kAudioPaletteLayout)->SetEnabled(colours);
    return true;
}

// Dereferences its children without checks; the caller must have verified them, as
// ShowAudioLightRecord does.
void CLightControlUI::ShowAudioColour(uint32_t argb) {
    Child(kAudioEditR)->SetText(std::to_string(RedOf(argb)));
    Child(kAudioEditG)->SetText(std::to_string(GreenOf(argb)));
    Child(kAudioEditB)->SetText(std::to_string(BlueOf(argb)));
    if (auto* palette = ChildAs<CColorPaletteUI>(kAudioPalette))
        palette->SetSelectColor(argb);
    Child(kAudioPreview)->SetBkColor(argb);
}

bool CLightControlUI::GetAudioLightRecord(bool takeColour, profiles::AudioLightRecord& record) {
    auto* combo = ChildAs<CComboUI>(kAudioCombo);
    auto* multi = ChildAs<COptionUI>(kAudioMultiOption);
    auto* fore = ChildAs<COptionUI>(kAudioForeOption);
    auto* back = ChildAs<COptionUI>(kAudioBackOption);
    CControlUI* preview = Child(kAudioPreview);
    if (!combo || !multi || !fore || !back || !preview) {
        ZLOG_ERROR(kCategory, "%s", kAudioMissing);
        return false;
    }
    // Edits m_audio in place, so the fields no control covers keep their last shown values.
    profiles::AudioLightRecord& a = m_audio;
    // With no selection in the combo the previous mode is kept.
    if (combo->GetCurSel() >= 0)
        a.audioMode = static_cast<uint8_t>(combo->GetCurSel());
    a.multiColor = multi->IsSelected() ? 1 : 0;
    // The option of the pair that is selected tells which side is edited.
    if (a.colorType == 1 && back->IsSelected())
        a.colorType = 0;
    else if (a.colorType != 1 && fore->IsSelected())
        a.colorType = 1;
    // The preview's background is split into channels and stored on the side now being edited,
    // leaving the other side's colour untouched.
    if (takeColour) {
        uint32_t colour = preview->GetBkColor();
        if (a.colorType == 1) {
            a.fgRed = RedOf(colour);
            a.fgGreen = GreenOf(colour);
            a.fgBlue = BlueOf(colour);
        } else {
            a.bkRed = RedOf(colour);
            a.bkGreen = GreenOf(colour);
            a.bkBlue = BlueOf(colour);
        }
    }
    record = a;
    return true;
}

uint32_t CLightControlUI::GetAudioPresetColour(int n) {
    return ButtonColour("audiocolor_option_" + std::to_string(n));
}

uint32_t CLightControlUI::GetAudioPaletteColour() {
    return PaletteColour(kAudioPalette);
}

std::string CLightControlUI::GetAudioEditText(int channel) {
    // Out-of-range channels return empty without logging; only a missing edit is logged.
    if (channel < 0 || channel > 2)
        return {};
    CControlUI* edit = Edit(kAudioEditR, channel);
    if (!edit) {
        ZLOG_ERROR(kCategory, "%s", kAudioEditMissing);
        return {};
    }
    return edit->GetText();
}

} // namespace zorvek::lighting
