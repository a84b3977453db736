/*
 * Binds the keyboard core's state to the page's controls and turns control notifications into core
 * calls. The Show methods read the core's system words and lighting record and only set the
 * controls. The On methods update the controls first and then store the value through the core,
 * passing back the core's write result where there is one. HandleNotify dispatches on the sender's
 * name and the notification type. The chosen-light list is filled from the picture's rubber-band
 * selection and is later used when a custom colour is applied. Every control is looked up by name
 * and may be absent, so each step is skipped when its control is missing.
 */
#include "devices/keyboard/KeyboardPage.h"

#include "devices/ButtonNames.h"
#include "devices/DevicePageControls.h"
#include "devices/DevicePicture.h"
#include "devices/keyboard/KeyboardControls.h"
#include "ui/CComboUI.h"
#include "ui/CContainerUI.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CEditUI.h"
#include "ui/COptionUI.h"
#include "ui/CSelectPanelUI.h"
#include "ui/CSliderUI.h"
#include "ui/CTabLayoutUI.h"

#include <algorithm>

namespace zorvek {

using namespace DuiLib;
namespace names = keyboard::controls;
namespace kb = keyboard;

namespace {

// The number of repeat-delay options, numbered 0..3; out-of-range values fall back to option 0.
constexpr int kRepeatDelays = 4;
// Logical key 110: the Fn key, which switches the layers itself.
constexpr int kFnKey = 110;

// The name of a numbered control: prefix and number.
std::string Numbered(const char* prefix, int number) {
    // For example, a prefix "p" and number 2 give "p2". ShowPollingRate, ShowRepeatDelay, ShowView
    // and SetLayer build option names this way, and ParseButtonName in HandleNotify splits them
    // apart again.
    return prefix + std::to_string(number);
}

// Keeps bytes 2, 1 and 0 and drops the alpha byte: 0xFF336699 gives {0x33, 0x66, 0x99}.
Rgb RgbOf(uint32_t argb) {
    return {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
            static_cast<uint8_t>(argb)};
}

} // namespace

// The cast returns null both for a missing control and for one of another type, so callers test
// only for null.
template <typename T>
T* KeyboardPage::Control(const std::string& name) {
    return dynamic_cast<T*>(m_root.FindControl(name));
}

// ----------------------------------------------------------------- showing

void KeyboardPage::Show() {
    profiles::KeyboardSystemRecord system = kb::FromWords(m_keyboard.System());
    ShowPollingRate(system.pollingRate);
    ShowLocks();
    ShowRepeat();
    ShowTexts();
    // The custom bar follows the lighting record's current mode, not the system words.
    ShowCustom(m_keyboard.Base().Lighting().Record().selectItem);
}

void KeyboardPage::ShowPollingRate(int option) {
    // An out-of-range option shows as option 0; for example, 7 selects the first button.
    if (option < 0 || option >= kb::kPollingRates)
        option = 0;
    for (int i = 0; i < kb::kPollingRates; ++i) {
        if (auto* o = Control<COptionUI>(Numbered(names::kPollingRate, i)))
            o->Selected(i == option, false);
    }
}

void KeyboardPage::ShowLocks() {
    profiles::KeyboardSystemRecord system = kb::FromWords(m_keyboard.System());
    // Any nonzero flag value shows its option as selected.
    const std::pair<const char*, int> locks[] = {{names::kWinLock, system.winFlag},
                                                 {names::kWLock, system.wFlag},
                                                 {names::kKey6Lock, system.key6Flag}};
    for (const auto& [name, on] : locks) {
        if (auto* o = Control<COptionUI>(name))
            o->Selected(on != 0, false);
    }
}

void KeyboardPage::ShowRepeat() {
    profiles::KeyboardSystemRecord system = kb::FromWords(m_keyboard.System());
    if (auto* slider = Control<CSliderUI>(names::kRepeatRate))
        slider->SetValue(system.repeat);
    ShowRepeatDelay(system.repeatDelay);
}

void KeyboardPage::ShowRepeatDelay(int option) {
    if (option < 0 || option >= kRepeatDelays)
        option = 0;
    for (int i = 0; i < kRepeatDelays; ++i) {
        if (auto* o = Control<COptionUI>(Numbered(names::kRepeatDelay, i)))
            o->Selected(i == option, false);
    }
}

void KeyboardPage::ShowCustom(int mode) {
    if (CControlUI* bar = Control<CControlUI>(names::kCustomBar))
        bar->SetVisible(mode == kb::kModeCustom);
    auto* combo = Control<CComboUI>(names::kCustomGroup);
    int group = m_keyboard.CustomGroup();
    // The group is selected only when it indexes an existing item and differs from the current
    // selection, so an unchanged group leaves the combo alone.
    if (combo && group < combo->GetCount() && combo->GetCurSel() != group)
        combo->SelectItem(group, false, false);
}

void KeyboardPage::ShowTexts() {
    if (CControlUI* label = Control<CControlUI>(names::kRepeatDelayLabel))
        label->SetText(names::kRepeatDelayText);
    if (CControlUI* edit = Control<CControlUI>(names::kRepeatInput))
        edit->SetToolTip(names::kRepeatInputText);
}

std::string KeyboardPage::Translate(const char* key) {
    // Translation goes through this probe control: the key is written as its text and the text is
    // read back. A missing probe returns the key unchanged, and a present one keeps the key as its
    // text afterwards.
    CControlUI* probe = Control<CControlUI>(names::kTextTest);
    if (!probe)
        return key;
    probe->SetText(key);
    return probe->GetText();
}

// ----------------------------------------------------------------- effects

int KeyboardPage::OnPollingRate(int option) {
    // The controls are updated before the core stores the value; the core's result becomes the
    // outcome's write.
    ShowPollingRate(option);
    return m_keyboard.SetPollingRate(option);
}

int KeyboardPage::OnLock(KeyboardCore::Lock lock, bool on) {
    return m_keyboard.SetLockFlag(lock, on);
}

void KeyboardPage::OnRepeatRate(int value) {
    m_keyboard.SetRepeatRate(value);
}

void KeyboardPage::OnRepeatDelay(int option) {
    ShowRepeatDelay(option);
    m_keyboard.SetRepeatDelay(option);
}

void KeyboardPage::OnResetRepeat() {
    // Resetting changes the stored values, so the controls are shown again afterwards from the
    // core's words.
    m_keyboard.ResetRepeat();
    ShowRepeat();
}

// ----------------------------------------------------------- custom colours

void KeyboardPage::TakeChosenLights() {
    // The list is rebuilt from scratch on each call, in ascending LED order. A key counts as
    // chosen when either its light button or its key button is selected.
    m_chosen.clear();
    for (int led = 0; led < kb::kLogicalKeys; ++led) {
        CDeviceKeyButtonUI* light = m_picture.LightButton(led);
        CDeviceKeyButtonUI* key = m_picture.KeyButton(led);
        bool chosen = (light && light->GetKeySelected()) || (key && key->GetKeySelected());
        if (chosen)
            m_chosen.push_back(led);
        // The light's mark shows that it is chosen.
        if (light)
            light->SetKeySetMarkHidden(chosen ? 0 : 1);
    }
}

bool KeyboardPage::IsCustomButton(const std::string& control) {
    return control == names::kCustomBright || control == names::kCustomOff;
}

uint32_t KeyboardPage::CustomButtonColour(const std::string& control) {
    CControlUI* button = Control<CControlUI>(control);
    if (button)
        return button->GetBkColor();
    // Without a button, the bright button defaults to opaque white and the other button to opaque
    // black.
    return control == names::kCustomBright ? 0xFFFFFFFFu : 0xFF000000u;
}

int KeyboardPage::ApplyCustomColour(const std::string& control, uint32_t argb) {
    // Any other control returns 0 and changes nothing.
    if (!IsCustomButton(control))
        return 0;
    if (CControlUI* button = Control<CControlUI>(control))
        button->SetBkColor(0xFF000000u | (argb & 0xFFFFFFu));
    if (control == names::kCustomBright)
        return m_keyboard.SetCustomColours(m_chosen, RgbOf(argb));
    // The off colour goes to every LED below the setup's ledCount that is not chosen. For example,
    // with ledCount 104 and two chosen LEDs, 102 LEDs take it; with nothing chosen, all 104 do,
    // while the bright colour reaches none.
    std::vector<int> others;
    for (int led = 0; led < m_keyboard.Base().Setup().ledCount; ++led) {
        if (std::find(m_chosen.begin(), m_chosen.end(), led) == m_chosen.end())
            others.push_back(led);
    }
    return m_keyboard.SetCustomColours(others, RgbOf(argb));
}

// ------------------------------------------------------------------- layers

void KeyboardPage::ShowView(int view) {
    auto* views = Control<CTabLayoutUI>(names::kViewSwitch);
    if (!views)
        return;
    // An out-of-range view falls back to the first tab.
    if (view < 0 || view >= views->GetCount())
        view = 0;
    views->SelectItem(view);
    for (int i = 0; i < views->GetCount(); ++i) {
        if (auto* o = Control<COptionUI>(Numbered(names::kViewOption, i)))
            o->Selected(i == view, false);
    }
}

void KeyboardPage::SetLayer(int layer) {
    // Any value other than 1 becomes layer 0; for example, 2 gives 0.
    m_layer = layer == 1 ? 1 : 0;
    for (int i = 0; i < 2; ++i) {
        if (auto* o = Control<COptionUI>(Numbered(names::kLayerOption, i)))
            o->Selected(i == m_layer, false);
    }
    // Fn switches the layers: it has no function of its own on the second.
    if (CDeviceKeyButtonUI* fn = m_picture.KeyButton(kFnKey))
        fn->SetEnabled(m_layer == 0);
}

// ---------------------------------------------------------- notifications

ControlOutcome KeyboardPage::HandleNotify(TNotifyUI& msg) {
    if (!msg.pSender)
        return {};
    const std::string& type = msg.sType;
    const std::string& control = msg.pSender->GetName();
    auto* option = dynamic_cast<COptionUI*>(msg.pSender);
    bool select = type == notify::kSelectChanged && option;
    // Lock options react to a selection change in either direction, but numbered options react
    // only when they become selected, so deselecting the old option does nothing.
    bool chosen = select && option->IsSelected();
    // The repeat rate and delay are kept in the profile, not written.
    ControlOutcome outcome{true, std::nullopt};
    // The end of a rubber-band selection on the picture's panel refreshes the chosen lights.
    if (type == CSelectPanelUI::kSelectEnd && control == page::kSelectPanel) {
        TakeChosenLights();
    } else if (control == names::kWinLock && select) {
        outcome.write = OnLock(KeyboardCore::Lock::Win, option->IsSelected());
    } else if (control == names::kWLock && select) {
        outcome.write = OnLock(KeyboardCore::Lock::W, option->IsSelected());
    } else if (control == names::kKey6Lock && select) {
        outcome.write = OnLock(KeyboardCore::Lock::Key6, option->IsSelected());
    } else if (control == names::kRepeatRate && type == notify::kValueChanged) {
        auto* slider = dynamic_cast<CSliderUI*>(msg.pSender);
        if (!slider)
            return {};
        OnRepeatRate(slider->GetValue());
    } else if (control == names::kResetRepeat && type == notify::kClick) {
        OnResetRepeat();
    } else {
        // Numbered controls are recognised by their prefix after the name is split into prefix and
        // number. Anything unrecognised returns a default outcome instead of the prepared one.
        ButtonName name;
        if (!ParseButtonName(control, name))
            return {};
        if (name.prefix == names::kPollingRate && chosen)
            outcome.write = OnPollingRate(name.number);
        else if (name.prefix == names::kRepeatDelay && chosen)
            OnRepeatDelay(name.number);
        else if (name.prefix == names::kLayerOption && chosen)
            SetLayer(name.number);
        else if (name.prefix == names::kViewOption && chosen)
            ShowView(name.number);
        else
            return {};
    }
    return outcome;
}

} // namespace zorvek
