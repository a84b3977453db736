/*
 * Row of the update list whose look is driven by a state index. SetState picks a row of kStates
 * and applies its text key, check-box enabling, colours, progress and done-mark visibility to
 * named child controls. Every child is reached through Sub, which searches this row's subtree by
 * name, and a missing child is simply skipped. The row handles hover itself and draws a hover
 * frame when unchecked.
 */
#include "ui/CUpdateInfoListItemUI.h"

#include "ui/CCheckBoxUI.h"
#include "ui/IListOwnerUI.h"

#include <string>

namespace zorvek {

using namespace DuiLib;

namespace {

// Look of one state: the status-label key, whether the check box is enabled, whether progress and
// the done mark are shown, and the check box's normal and disabled text colours.
struct StateLook {
    const char* textKey;
    bool checkEnabled;
    bool progress;
    bool done;
    uint32_t textColor;
    uint32_t disabledColor;
};

constexpr uint32_t kWhite = 0xFFFFFFFF, kGrey = 0xFF666666, kBlue = 0xFF0099FF,
                   kDarkBlue = 0xFF0078C8;

// Indexed by state 0..8. States 1 and 2 look the same.
const StateLook kStates[CUpdateInfoListItemUI::kStateCount] = {
    {"LessUpdateText", false, false, false, kWhite, kGrey},
    {"NeedUpdateText", true, false, false, kBlue, kDarkBlue},
    {"NeedUpdateText", true, false, false, kBlue, kDarkBlue},
    {"DownloadWaitText", false, false, false, kBlue, kDarkBlue},
    {"DownloadIngText", false, true, false, kBlue, kDarkBlue},
    {"DownloadOkText", false, false, true, kBlue, kDarkBlue},
    {"UpdateIngText", false, true, false, kBlue, kDarkBlue},
    {"UpdateOkText", false, false, false, kWhite, kGrey},
    {"UpdateFailText", true, false, false, kBlue, kDarkBlue},
};

} // namespace

void* CUpdateInfoListItemUI::GetInterface(const CDuiString& name) {
    if (name == kClassName)
        return this;
    return CListContainerElementUI::GetInterface(name);
}

CControlUI* CUpdateInfoListItemUI::Sub(const char* name) {
    return CContainerUI::FindControl(name);
}

void CUpdateInfoListItemUI::ShowProgress(bool on) {
    // Progress resets to 0 whenever the progress parts are shown or hidden, so each state starts
    // from "0%".
    SetProgress(0);
    if (CControlUI* ing = Sub("update_status_ing"))
        ing->SetVisible(on);
    if (CControlUI* value = Sub("update_progress_value"))
        value->SetVisible(on);
}

void CUpdateInfoListItemUI::SetState(int state) {
    // m_nState starts at -1, so the first valid call always applies, even for state 0.
    // Out-of-range states are ignored.
    if (state == m_nState || state < 0 || state >= kStateCount)
        return;
    m_nState = state;
    const StateLook& look = kStates[state];
    if (CControlUI* text = Sub("update_status_text"))
        text->SetText(look.textKey);
    SetCheckEnabled(look.checkEnabled);
    if (auto* check = dynamic_cast<CCheckBoxUI*>(Sub("check_name_select"))) {
        check->SetTextColor(look.textColor);
        check->SetSelectedTextColor(look.textColor);
        check->SetDisabledTextColor(look.disabledColor);
    }
    ShowProgress(look.progress);
    if (CControlUI* ok = Sub("update_status_ok"))
        ok->SetVisible(look.done);
}

void CUpdateInfoListItemUI::SetProgress(int value) {
    m_nProgress = value;
    // For example, 42 displays as "42%".
    if (CControlUI* text = Sub("update_progress_value"))
        text->SetText(std::to_string(value) + "%");
}

void CUpdateInfoListItemUI::SetName(const CDuiString& name) {
    if (CControlUI* check = Sub("check_name_select"))
        check->SetText(name);
}

void CUpdateInfoListItemUI::SetNewRevision(const CDuiString& text) {
    if (CControlUI* rev = Sub("updateRev")) {
        rev->SetText(text);
        rev->SetVisible(!text.empty());
    }
}

void CUpdateInfoListItemUI::SetOldRevision(const CDuiString& text) {
    if (CControlUI* rev = Sub("OldRev"))
        rev->SetText(text);
}

bool CUpdateInfoListItemUI::IsChecked() const {
    auto* check = dynamic_cast<CCheckBoxUI*>(
        const_cast<CUpdateInfoListItemUI*>(this)->Sub("check_name_select"));
    return check && check->GetCheck();
}

void CUpdateInfoListItemUI::SetChecked(bool on, bool trigger) {
    if (auto* check = dynamic_cast<CCheckBoxUI*>(Sub("check_name_select")))
        check->SetCheck(on, trigger);
}

void CUpdateInfoListItemUI::SetCheckEnabled(bool on) {
    if (CControlUI* check = Sub("check_name_select"))
        check->SetEnabled(on);
}

void CUpdateInfoListItemUI::DoEvent(TEventUI& event) {
    // Enter sets hot only when enabled, while leave always clears it. Neither event reaches the
    // base list element.
    if (event.Type == UIEVENT_MOUSEENTER && IsEnabled()) {
        SetHotState(true);
        return;
    }
    if (event.Type == UIEVENT_MOUSELEAVE) {
        SetHotState(false);
        return;
    }
    CListContainerElementUI::DoEvent(event);
}

void CUpdateInfoListItemUI::PaintBorder(IRenderContext& ctx) {
    CListContainerElementUI::PaintBorder(ctx);
    IListOwnerUI* owner = GetOwner();
    // The frame is drawn only for a hovered, unchecked row whose list defines a hot image. It uses
    // hotBkColor, falls back to lineColor, and is skipped when both are 0.
    if (!owner || IsChecked() || !IsHot() || owner->GetListInfo()->hotImage.empty())
        return;
    const TListInfoUI* info = owner->GetListInfo();
    uint32_t color = info->hotBkColor ? info->hotBkColor : info->lineColor;
    if (color)
        ctx.DrawFrame(m_rcItem, 1, color, 0);
}

} // namespace zorvek
