/*
 * Extends the button with a "handimage" picture drawn over its whole rectangle. Mouse entry and
 * exit are handled here: they set the hot state and raise notifications. Neither event reaches the
 * button's own handler.
 */
#include "ui/CHandImgButtonUI.h"

namespace zorvek {

using namespace DuiLib;

void* CHandImgButtonUI::GetInterface(const CDuiString& name) {
    if (name == kClassName)
        return this;
    return CButtonUI::GetInterface(name);
}

void CHandImgButtonUI::SetAttribute(const CDuiString& name, const CDuiString& value) {
    if (name == "handimage") {
        m_sHandImage = value;
        Invalidate();
    } else if (name == "deletenormalimage") {
        // The two delete images are only stored; nothing in this class draws them.
        m_sDeleteNormalImage = value;
    } else if (name == "deletehotimage") {
        m_sDeleteHotImage = value;
    } else {
        CButtonUI::SetAttribute(name, value);
    }
}

void CHandImgButtonUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_MOUSEENTER) {
        if (IsEnabled()) {
            SetHot(true);
            Notify(notify::kMouseEnter);
        }
        return;
    }
    if (event.Type == UIEVENT_MOUSELEAVE) {
        if (IsEnabled()) {
            SetHot(false);
            Notify(notify::kMouseLeave);
        }
        return;
    }
    CButtonUI::DoEvent(event);
}

void CHandImgButtonUI::PaintStatusImage(IRenderContext& ctx) {
    CButtonUI::PaintStatusImage(ctx);
    // The hand image is painted after the button's status image, so it covers that image across
    // the whole rectangle.
    if (!m_sHandImage.empty())
        ctx.DrawImage(m_rcItem, m_sHandImage);
}

} // namespace zorvek
