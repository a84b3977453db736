/*
 * Holds the row behaviour both row kinds share: turning mouse and key events into owner selection
 * calls and notifications, painting the row background by state, choosing text colours from the
 * owner's TListInfoUI, and renumbering rows. Without an owner, painting does nothing and the text
 * colour is 0.
 */
#include "ui/CListItemState.h"

#include "ui/CContainerUI.h"
#include "ui/CPaintManagerUI.h"

namespace DuiLib {

namespace {

bool IsMouseEvent(int type) {
    return type == UIEVENT_BUTTONDOWN || type == UIEVENT_BUTTONUP || type == UIEVENT_DBLCLICK ||
           type == UIEVENT_RBUTTONDOWN || type == UIEVENT_MOUSEMOVE || type == UIEVENT_MOUSEENTER ||
           type == UIEVENT_MOUSELEAVE || type == UIEVENT_SCROLLWHEEL;
}

} // namespace

bool CListItemState::HandleEvent(CControlUI& row, TEventUI& event) {
    // A row with mouse input off still takes mouse events but forwards them to the owner, so the
    // list handles them as its own.
    if (!row.IsMouseEnabled() && IsMouseEvent(event.Type)) {
        if (owner)
            owner->DoListEvent(event);
        return true;
    }
    bool enabled = row.IsEnabled();
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_RBUTTONDOWN:
        if (enabled && owner) {
            bool multi = owner->GetListInfo()->multiSelect;
            // With multi-select on and Ctrl held, the click toggles this row; otherwise the row
            // becomes the only selection.
            if (multi && (event.wKeyState & kKeyStateControl)) {
                if (selected)
                    owner->UnSelectItem(index);
                else
                    owner->SelectMultiItem(index, true);
            } else {
                owner->SelectItem(index, true);
            }
            row.Invalidate();
        }
        // Returns true even when the row is disabled or has no owner, so a button down never
        // reaches the base control.
        return true;
    case UIEVENT_BUTTONUP:
        if (enabled && row.GetManager())
            row.GetManager()->SendNotify(&row, notify::kItemClick);
        return true;
    case UIEVENT_DBLCLICK:
        if (enabled)
            row.Activate();
        return true;
    case UIEVENT_KEYDOWN:
        if (enabled && event.chKey == kKeyReturn) {
            row.Activate();
            row.Invalidate();
            if (row.GetManager())
                row.GetManager()->SendNotify(&row, notify::kReturn);
            return true;
        }
        return false;
    case UIEVENT_MOUSEENTER:
        if (enabled) {
            hot = true;
            row.Invalidate();
        }
        return true;
    case UIEVENT_MOUSELEAVE:
        // Clears hot even on a disabled row, since it may have become hot before it was disabled.
        if (hot) {
            hot = false;
            row.Invalidate();
        }
        return true;
    case UIEVENT_MOUSEMOVE:
        return true;
    default:
        return false;
    }
}

void CListItemState::PaintRowBk(CControlUI& row, IRenderContext& ctx) const {
    if (!owner)
        return;
    const TListInfoUI* info = owner->GetListInfo();
    const DuiRect& rc = row.GetPos();
    uint32_t color = info->bkColor;
    const CDuiString* image = nullptr;
    // Selected wins over hot; a 0 colour or empty image for the state falls back to the plain
    // background.
    if (selected) {
        if (info->selectedBkColor)
            color = info->selectedBkColor;
        if (!info->selectedImage.empty())
            image = &info->selectedImage;
    } else if (hot) {
        if (info->hotBkColor)
            color = info->hotBkColor;
        if (!info->hotImage.empty())
            image = &info->hotImage;
    }
    if (color)
        ctx.FillRect(rc, color);
    if (image)
        ctx.DrawImage(rc, *image);
    if (info->lineColor)
        ctx.FillRect({rc.left, rc.bottom - 1, rc.right, rc.bottom}, info->lineColor);
}

void CListItemState::Reindex(CContainerUI& rows, IListOwnerUI* owner) {
    for (int i = 0; i < rows.GetCount(); ++i)
        if (auto* item = dynamic_cast<IListItemUI*>(rows.GetItemAt(i))) {
            item->SetIndex(i);
            item->SetOwner(owner);
        }
}

uint32_t CListItemState::TextColor(const CControlUI& row) const {
    if (!owner)
        return 0;
    const TListInfoUI* info = owner->GetListInfo();
    // Priority is disabled, then selected, then hot, each only when its colour is non-zero.
    if (!row.IsEnabled() && info->disabledTextColor)
        return info->disabledTextColor;
    if (selected && info->selectedTextColor)
        return info->selectedTextColor;
    if (hot && info->hotTextColor)
        return info->hotTextColor;
    return info->textColor;
}

} // namespace DuiLib
