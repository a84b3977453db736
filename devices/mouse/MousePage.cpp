/*
 * Binds the mouse page's controls to MouseCore: Show and the Show* helpers fill controls from the
 * working copies, and each On* handler updates its controls before calling the MouseCore setter
 * whose result becomes the outcome's write value. HandleNotify dispatches by control name and
 * notification type, using ParseButtonName for numbered controls. Controls are looked up by name
 * at each use and a missing one is skipped, so layouts without some controls still work. Bind
 * collects the optional picture buttons once and PaintExtras paints them from the lighting on each
 * frame.
 */
#include "devices/mouse/MousePage.h"

#include "devices/ButtonNames.h"
#include "devices/DevicePicture.h"
#include "devices/mouse/MouseControls.h"
#include "ui/CContainerUI.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CEditUI.h"
#include "ui/COptionUI.h"
#include "ui/CSliderUI.h"
#include "ui/CTabLayoutUI.h"

#include <algorithm>
#include <array>

namespace zorvek {

using namespace DuiLib;
using profiles::DpiStage;
namespace names = mouse::controls;

namespace {

// Range a free-standing DPI edit is clamped to.
constexpr int kFreeDpiMin = 200;
constexpr int kFreeDpiMax = 6500;
// Thumb images that mark the active stage's slider and the other sliders.
constexpr const char* kActiveThumb = "Control/SliderBar1_Thumb.png";
constexpr const char* kOtherThumb = "Control/SliderBar2_Thumb.png";

// Stage colours are always shown opaque.
uint32_t StageArgb(const DpiStage& s) {
    return 0xFF000000u | static_cast<uint32_t>(s.red) << 16 | static_cast<uint32_t>(s.green) << 8 |
           s.blue;
}

int SliderValue(CSliderUI* slider, int* maximum) {
    // A missing slider reads as 0 with a maximum of 0.
    if (maximum)
        *maximum = slider ? slider->GetMaxValue() : 0;
    return slider ? slider->GetValue() : 0;
}

LedColour LedOf(uint32_t word) {
    // The word's bytes, lowest first, fill the red, green, blue and brightness fields in that
    // order.
    return {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
            static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
}

} // namespace

template <typename T>
T* MousePage::Control(const char* name) {
    // A control of another type is treated as missing.
    return dynamic_cast<T*>(m_root.FindControl(name));
}

template <typename T>
T* MousePage::Control(const char* prefix, int index) {
    // e.g. "DPI_slider_" and 3 look up "DPI_slider_3".
    return Control<T>((std::string(prefix) + std::to_string(index)).c_str());
}

// ----------------------------------------------------------------- picture

void MousePage::Bind(CControlUI* selectPanel) {
    // Earlier bindings are dropped first, so binding again never keeps buttons of an old panel.
    m_extraLights.clear();
    m_logoButton = nullptr;
    auto* panel = dynamic_cast<CContainerUI*>(selectPanel);
    if (!panel)
        return;
    for (int i = 0; i < panel->GetCount(); ++i) {
        auto* button = dynamic_cast<CDeviceKeyButtonUI*>(panel->GetItemAt(i));
        if (!button)
            continue;
        // The logo button is picked by its user data before any name is parsed.
        if (button->GetUserData() == names::kLogoUserData) {
            m_logoButton = button;
            continue;
        }
        ButtonName name;
        if (!ParseButtonName(button->GetName(), name) || name.prefix != names::kExtraLight)
            continue;
        auto at = static_cast<size_t>(name.number);
        // The button's number is its index; gaps stay null, e.g. only light_0_4 gives five entries
        // with 0..3 null.
        if (at >= m_extraLights.size())
            m_extraLights.resize(at + 1, nullptr);
        m_extraLights[at] = button;
        button->SetLightPaint(0xFFFFFF, 255, true);
    }
}

void MousePage::PaintExtras(const DeviceLighting& lighting) {
    auto paint = [](CDeviceKeyButtonUI* button, const LedColour& led) {
        if (DevicePicture::PaintLight(button, led))
            button->Invalidate();
    };
    for (size_t i = 0; i < m_extraLights.size(); ++i)
        paint(m_extraLights[i], LedOf(lighting.Led(static_cast<int>(i))));
    if (m_logoButton && m_logoLedIndex >= 0)
        paint(m_logoButton, LedOf(lighting.Led(m_logoLedIndex)));
}

// ----------------------------------------------------------------- showing

void MousePage::Show() {
    const std::vector<DpiStage>& stages = m_mouse.Stages();
    for (int s = 0; s < mouse::kStages; ++s) {
        bool present = s < static_cast<int>(stages.size());
        // A stage the profile lacks is shown as a default DpiStage.
        const DpiStage stage = present ? stages[static_cast<size_t>(s)] : DpiStage{};
        SetDpiEnabled(s, stage.enabled != 0);
        ShowDpiStage(s, stage.DpiX());
        SetDpiColour(s, StageArgb(stage));
    }
    ShowActiveStage(m_mouse.ActiveStage());
    mouse::SystemWords w = m_mouse.System();
    profiles::MouseSystemRecord system = mouse::FromWords(w.w0, w.w1, w.w2);
    ShowReportRate(system.reportRate);
    if (auto* slider = Control<CSliderUI>(names::kPointerSpeed))
        slider->SetValue(system.mouseSpeed);
    if (auto* check = Control<COptionUI>(names::kPointerPrecision))
        check->Selected(system.pointerPrecision != 0, false);
    ShowScroll(system.scrollPage != 0, system.wheelScrollLines);
    if (auto* slider = Control<CSliderUI>(names::kDoubleClick))
        slider->SetValue(system.doubleClickTime);
}

void MousePage::ShowDpiRanges() {
    mouse::DpiRange range = m_mouse.GetDpiRange();
    for (int s = 0; s < mouse::kStages; ++s) {
        if (auto* slider = Control<CSliderUI>(names::kDpiSlider, s)) {
            slider->SetMinValue(0);
            // Sliders run 0..maxSlider and edits 0..maxSlider × step.
            slider->SetMaxValue(range.maxSlider);
        }
        if (auto* edit = Control<CEditUI>(names::kDpiEdit, s)) {
            edit->SetMinValue(0);
            edit->SetMaxValue(range.maxSlider * range.step);
        }
    }
}

void MousePage::ShowSettingsPage(int page) {
    auto* tabs = Control<CTabLayoutUI>(names::kSettingsTabs);
    if (!tabs)
        return;
    // A page outside the tab count falls back to page 0.
    if (page < 0 || page >= tabs->GetCount())
        page = 0;
    tabs->SelectItem(page);
    auto* options = Control<CContainerUI>(names::kSettingsOptions);
    for (int i = 0; options && i < options->GetCount(); ++i) {
        auto* option = dynamic_cast<COptionUI*>(options->GetItemAt(i));
        if (!option)
            continue;
        ButtonName name;
        // Only the option whose number equals the page is selected; the others are cleared.
        bool mine = ParseButtonName(option->GetName(), name) &&
                    name.prefix == names::kSettingsOption && name.number == page;
        option->Selected(mine, false);
    }
}

void MousePage::ShowDpiStage(int index, int value) {
    if (auto* slider = Control<CSliderUI>(names::kDpiSlider, index))
        slider->SetValue(value);
    if (auto* edit = Control<CEditUI>(names::kDpiEdit, index))
        edit->SetText(std::to_string(mouse::DpiShown(m_mouse.GetDpiRange(), value)));
}

// The active stage's slider has its own thumb, its enable check cannot be
// switched off and its select check is on.
void MousePage::ShowActiveStage(int active) {
    for (int s = 0; s < mouse::kStages; ++s) {
        bool on = s == active;
        if (auto* slider = Control<CSliderUI>(names::kDpiSlider, s))
            slider->SetThumbImage(on ? kActiveThumb : kOtherThumb);
        if (auto* check = Control<COptionUI>(names::kDpiEnable, s))
            check->SetEnabled(!on);
        if (auto* check = Control<COptionUI>(names::kDpiSelect, s))
            check->Selected(on, false);
    }
    // Run last so a single remaining enabled stage is locked as well.
    ApplyLastEnabledRule();
}

void MousePage::ShowReportRate(int stage) {
    if (stage < 0 || stage > 4)
        stage = 0;
    for (int i = 0; i < 5; ++i) {
        if (auto* option = Control<COptionUI>(names::kReportRate, i))
            option->Selected(i == stage, false);
    }
}

void MousePage::ShowScroll(bool byPage, int lines) {
    if (auto* check = Control<COptionUI>(names::kScrollPage))
        check->Selected(byPage, false);
    if (auto* slider = Control<CSliderUI>(names::kScrollSpeed))
        slider->SetValue(lines);
}

void MousePage::SetDpiEnabled(int index, bool on) {
    if (CControlUI* layout = Control<CControlUI>(names::kDpiLayout, index))
        layout->SetEnabled(on);
    if (auto* check = Control<COptionUI>(names::kDpiEnable, index))
        check->Selected(on, false);
    // Once a stage is on, every enable check is enabled again and the last-enabled rule is
    // skipped.
    if (on) {
        for (int s = 0; s < mouse::kStages; ++s) {
            if (auto* check = Control<COptionUI>(names::kDpiEnable, s))
                check->SetEnabled(true);
        }
        return;
    }
    ApplyLastEnabledRule();
}

// The last enabled stage cannot be switched off.
void MousePage::ApplyLastEnabledRule() {
    COptionUI* last = nullptr;
    int selected = 0;
    for (int s = 0; s < mouse::kStages; ++s) {
        auto* check = Control<COptionUI>(names::kDpiEnable, s);
        if (check && check->IsSelected()) {
            ++selected;
            last = check;
        }
    }
    // Exactly one selected check gets locked; with none selected nothing changes.
    if (selected == 1)
        last->SetEnabled(false);
}

void MousePage::SetDpiColour(int index, uint32_t argb) {
    if (CControlUI* option = Control<CControlUI>(names::kDpiColour, index))
        option->SetBkColor(argb);
}

// ----------------------------------------------------------------- reading

int MousePage::ReadDpiEdit(int index) {
    auto* edit = Control<CEditUI>(names::kDpiEdit, index);
    // A missing edit counts as 0 typed DPI before conversion to a slider value.
    int typed = edit ? mouse::ParseDpiText(edit->GetText()) : 0;
    return mouse::DpiSliderValue(m_mouse.GetDpiRange(), typed);
}

bool MousePage::IsDpiEnabled(int index) {
    // Without the check the working copy decides.
    if (auto* check = Control<COptionUI>(names::kDpiEnable, index))
        return check->IsSelected();
    const std::vector<DpiStage>& stages = m_mouse.Stages();
    return index >= 0 && index < static_cast<int>(stages.size()) &&
           stages[static_cast<size_t>(index)].enabled != 0;
}

uint32_t MousePage::GetDpiColour(int index) {
    if (CControlUI* option = Control<CControlUI>(names::kDpiColour, index))
        return option->GetBkColor();
    const std::vector<DpiStage>& stages = m_mouse.Stages();
    if (index < 0 || index >= static_cast<int>(stages.size()))
        return 0;
    return StageArgb(stages[static_cast<size_t>(index)]);
}

int MousePage::GetPointerSpeed(int* maximum) {
    return SliderValue(Control<CSliderUI>(names::kPointerSpeed), maximum);
}

bool MousePage::GetPointerPrecision() {
    auto* check = Control<COptionUI>(names::kPointerPrecision);
    return check && check->IsSelected();
}

int MousePage::GetScrollSpeed(int* maximum) {
    return SliderValue(Control<CSliderUI>(names::kScrollSpeed), maximum);
}

int MousePage::GetDoubleClick(int* maximum) {
    return SliderValue(Control<CSliderUI>(names::kDoubleClick), maximum);
}

// ----------------------------------------------------------------- effects

void MousePage::OnDpiMoving(int stage, int sliderValue) {
    ShowDpiStage(stage, sliderValue);
}

int MousePage::OnDpiValueChanged(int stage, int sliderValue) {
    if (stage < 0 || stage >= mouse::kStages)
        return 0;
    // Only the shown value is clamped here; SetStageDpi clamps again before storing.
    ShowDpiStage(stage, std::clamp(sliderValue, 0, 0xFFFF));
    return m_mouse.SetStageDpi(stage, sliderValue);
}

int MousePage::OnDpiEditDone(int stage) {
    return OnDpiValueChanged(stage, ReadDpiEdit(stage));
}

int MousePage::OnDpiEnabled(int stage, bool on) {
    if (stage < 0 || stage >= mouse::kStages)
        return 0;
    SetDpiEnabled(stage, on);
    return m_mouse.SetStageEnabled(stage, on);
}

int MousePage::OnDpiSelected(int stage) {
    if (stage < 0 || stage >= mouse::kStages)
        return 0;
    ShowActiveStage(stage);
    const std::vector<DpiStage>& stages = m_mouse.Stages();
    std::array<int, mouse::kStages> values{};
    int count = std::min(mouse::kStages, static_cast<int>(stages.size()));
    for (int i = 0; i < count; ++i) {
        auto* slider = Control<CSliderUI>(names::kDpiSlider, i);
        // Slider positions are preferred, with the working copy's DPI for stages that have no
        // slider.
        values[static_cast<size_t>(i)] =
            slider ? slider->GetValue() : stages[static_cast<size_t>(i)].DpiX();
        ShowDpiStage(i, values[static_cast<size_t>(i)]);
    }
    return m_mouse.SelectStage(stage, std::span<const int>(values.data(), count));
}

int MousePage::OnReportRate(int stage) {
    ShowReportRate(stage);
    return m_mouse.SetReportRate(stage);
}

void MousePage::OnPointerSpeed(int value) {
    m_mouse.SetPointerSpeed(value);
}

void MousePage::OnPointerPrecision(bool on) {
    m_mouse.SetPointerPrecision(on);
}

void MousePage::OnScrollSpeed(int lines) {
    // Changing the scroll speed also turns scrolling by page off.
    OnScrollByPage(false, lines);
}

void MousePage::OnScrollByPage(bool byPage, int lines) {
    ShowScroll(byPage, lines);
    m_mouse.SetScroll(byPage, lines);
}

void MousePage::OnDoubleClick(int value) {
    m_mouse.SetDoubleClick(value);
}

int MousePage::ApplyDpiColour(int stage, uint32_t argb) {
    if (stage < 0 || stage >= mouse::kStages)
        return 0;
    // The swatch is shown opaque whatever alpha argb carries.
    SetDpiColour(stage, 0xFF000000u | (argb & 0xFFFFFFu));
    return m_mouse.SetStageColour(stage, argb);
}

void MousePage::MirrorFreeSlider(int index) {
    auto* slider = Control<CSliderUI>(names::kFreeDpiSlider, index);
    auto* edit = Control<CEditUI>(names::kFreeDpiEdit, index);
    if (slider && edit)
        edit->SetText(std::to_string(slider->GetValue()));
}

void MousePage::MirrorFreeEdit(int index) {
    auto* edit = Control<CEditUI>(names::kFreeDpiEdit, index);
    if (!edit)
        return;
    // A typed value is kept within 200..6500, e.g. 9000 becomes 6500, and the slider follows.
    int value = std::clamp(mouse::ParseDpiText(edit->GetText()), kFreeDpiMin, kFreeDpiMax);
    edit->SetText(std::to_string(value));
    if (auto* slider = Control<CSliderUI>(names::kFreeDpiSlider, index))
        slider->SetValue(value);
}

// ---------------------------------------------------------- notifications

int MousePage::DpiColourStage(const std::string& control) {
    ButtonName name;
    if (!ParseButtonName(control, name) || name.prefix != names::kDpiColour)
        return -1;
    return name.number;
}

ControlOutcome MousePage::HandleNotify(TNotifyUI& msg) {
    if (!msg.pSender)
        return {};
    const std::string& type = msg.sType;
    const std::string& control = msg.pSender->GetName();
    auto* option = dynamic_cast<COptionUI*>(msg.pSender);
    auto* slider = dynamic_cast<CSliderUI*>(msg.pSender);
    bool value = type == notify::kValueChanged;
    bool moving = type == notify::kMoveValueChanged;
    bool select = type == notify::kSelectChanged;
    // True only when an option becomes selected, so deselecting a DPI select or rate option does
    // nothing.
    bool chosen = select && option && option->IsSelected();
    bool leave = type == notify::kKillFocus;
    // The pointer, wheel and double-click values are stored, not written.
    ControlOutcome outcome{true, std::nullopt};
    if (control == names::kPointerSpeed && value && slider) {
        OnPointerSpeed(slider->GetValue());
    } else if (control == names::kPointerPrecision && select && option) {
        OnPointerPrecision(option->IsSelected());
    } else if (control == names::kScrollSpeed && value && slider) {
        OnScrollSpeed(slider->GetValue());
    } else if (control == names::kScrollPage && select && option) {
        // The current scroll slider value goes along with the by-page choice.
        OnScrollByPage(option->IsSelected(), GetScrollSpeed());
    } else if (control == names::kDoubleClick && value && slider) {
        OnDoubleClick(slider->GetValue());
    } else {
        ButtonName name;
        // A name that does not parse leaves the notification unhandled.
        if (!ParseButtonName(control, name))
            return {};
        const std::string& p = name.prefix;
        int n = name.number;
        if (p == names::kDpiSlider && moving && slider)
            OnDpiMoving(n, slider->GetValue());
        else if (p == names::kDpiSlider && value && slider)
            outcome.write = OnDpiValueChanged(n, slider->GetValue());
        else if (p == names::kDpiEdit && leave)
            outcome.write = OnDpiEditDone(n);
        else if (p == names::kDpiEnable && select && option)
            outcome.write = OnDpiEnabled(n, option->IsSelected());
        else if (p == names::kDpiSelect && chosen)
            outcome.write = OnDpiSelected(n);
        else if (p == names::kReportRate && chosen)
            outcome.write = OnReportRate(n);
        else if (p == names::kSettingsOption && chosen)
            ShowSettingsPage(n);
        else if (p == names::kFreeDpiSlider && (moving || value))
            MirrorFreeSlider(n);
        else if (p == names::kFreeDpiEdit && leave)
            MirrorFreeEdit(n);
        else
            outcome.handled = p == names::kDpiColour && type == notify::kClick;
    }
    return outcome;
}

} // namespace zorvek
