/*
 * Handles user input on the slider. UserMove and UserRelease both do nothing while the control is
 * disabled. Otherwise they clamp the value through CProgressUI::SetValue and then raise the
 * dragging or released notification. The notification is sent even when the clamped value did not
 * change.
 */
#include "ui/CSliderUI.h"

#include "ui/UiParse.h"

namespace DuiLib {

CDuiString CSliderUI::GetClass() const {
    return "Slider";
}

void* CSliderUI::GetInterface(const CDuiString& name) {
    if (name == "Slider")
        return this;
    return CProgressUI::GetInterface(name);
}

void CSliderUI::UserMove(int value) {
    if (!IsEnabled())
        return;
    SetValue(value);
    Notify(notify::kMoveValueChanged);
}

void CSliderUI::UserRelease(int value) {
    if (!IsEnabled())
        return;
    SetValue(value);
    Notify(notify::kValueChanged);
}

void CSliderUI::SetAttribute(const CDuiString& name, const CDuiString& value) {
    if (name == "step")
        SetChangeStep(parse::Int(value, 1));
    else if (name == "thumbimage")
        SetThumbImage(value);
    else if (name == "thumbsize")
        m_szThumb = parse::Size(value);
    else if (name == "thumbhotimage" || name == "thumbpushedimage")
        return;
    else
        CProgressUI::SetAttribute(name, value);
}

} // namespace DuiLib
