/*
 * Gives the push button its states: hot while the pointer is over it, pushed while a press is
 * captured, and a click when a captured press is released inside. Each state change calls
 * Invalidate, and the paint methods choose the background colour, status image and text colour
 * from these flags. SetAttribute maps layout attribute names onto the same setters and colour
 * fields.
 */
#include "ui/CButtonUI.h"

#include "ui/UiParse.h"

namespace DuiLib {

CDuiString CButtonUI::GetClass() const {
    return "Button";
}

void* CButtonUI::GetInterface(const CDuiString& name) {
    if (name == "Button")
        return this;
    return CLabelUI::GetInterface(name);
}

bool CButtonUI::Activate() {
    // If CControlUI::Activate refuses, no click notification is raised.
    if (!CControlUI::Activate())
        return false;
    Notify(notify::kClick);
    return true;
}

void CButtonUI::SetHot(bool hot) {
    // Returns early when the state is unchanged, so repeated enter or leave events do not repaint.
    if (m_bHot == hot)
        return;
    m_bHot = hot;
    Invalidate();
}

void CButtonUI::DoEvent(TEventUI& event) {
    bool inside = m_rcItem.Contains(event.ptMouse.x, event.ptMouse.y);
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
        // A press starts a capture only when the button is enabled and the pointer is inside it.
        if (IsEnabled() && inside) {
            m_bPushed = m_bCaptured = true;
            Invalidate();
        }
        break;
    case UIEVENT_MOUSEMOVE:
        // While captured, the pushed look follows the pointer leaving and re-entering the button.
        if (m_bCaptured && m_bPushed != inside) {
            m_bPushed = inside;
            Invalidate();
        }
        break;
    case UIEVENT_BUTTONUP:
        if (m_bCaptured) {
            // Activates only if the press was still pushed and the release is inside, so dragging
            // off before releasing cancels the click.
            bool activate = m_bPushed && inside;
            m_bPushed = m_bCaptured = false;
            Invalidate();
            if (activate)
                Activate();
        }
        break;
    case UIEVENT_MOUSEENTER:
        if (IsEnabled())
            SetHot(true);
        break;
    case UIEVENT_MOUSELEAVE:
        SetHot(false);
        break;
    default:
        CLabelUI::DoEvent(event);
        break;
    }
}

void CButtonUI::SetNormalImage(const CDuiString& image) {
    m_sNormalImage = image;
    Invalidate();
}

void CButtonUI::SetHotImage(const CDuiString& image) {
    m_sHotImage = image;
    Invalidate();
}

void CButtonUI::SetPushedImage(const CDuiString& image) {
    m_sPushedImage = image;
    Invalidate();
}

void CButtonUI::SetDisabledImage(const CDuiString& image) {
    m_sDisabledImage = image;
    Invalidate();
}

bool CButtonUI::HasImages() const {
    return !m_sNormalImage.empty() || !m_sHotImage.empty() || !m_sPushedImage.empty() ||
           !m_sBkImage.empty() || !m_sForeImage.empty();
}

uint32_t CButtonUI::CurrentTextColor() const {
    // A colour of 0 counts as unset. Pushed wins over hot, and otherwise the label's colour is
    // used.
    if (IsEnabled() && m_bPushed && m_dwPushedTextColor)
        return m_dwPushedTextColor;
    if (IsEnabled() && m_bHot && m_dwHotTextColor)
        return m_dwHotTextColor;
    return CLabelUI::CurrentTextColor();
}

void CButtonUI::PaintBkColor(IRenderContext& ctx) {
    uint32_t color = 0;
    // Uses the pushed colour first, then the hot colour; if neither is set, the label paints its
    // own background.
    if (IsEnabled() && m_bPushed)
        color = m_dwPushedBkColor;
    if (!color && IsEnabled() && m_bHot)
        color = m_dwHotBkColor;
    if (color)
        ctx.FillRect(m_rcItem, color);
    else
        CLabelUI::PaintBkColor(ctx);
}

void CButtonUI::PaintStatusImage(IRenderContext& ctx) {
    const CDuiString* image = &m_sNormalImage;
    // Image precedence: disabled, then pushed, then hot (also used while pushed if there is no
    // pushed image), then focused, and otherwise normal.
    if (!IsEnabled() && !m_sDisabledImage.empty())
        image = &m_sDisabledImage;
    else if (m_bPushed && !m_sPushedImage.empty())
        image = &m_sPushedImage;
    else if ((m_bHot || m_bPushed) && !m_sHotImage.empty())
        image = &m_sHotImage;
    else if (m_bFocused && !m_sFocusedImage.empty())
        image = &m_sFocusedImage;
    if (!image->empty())
        ctx.DrawImage(m_rcItem, *image);
    // The hot foreground image is drawn on top of the status image whenever the button is hot.
    if (m_bHot && !m_sHotForeImage.empty())
        ctx.DrawImage(m_rcItem, m_sHotForeImage);
}

void CButtonUI::SetAttribute(const CDuiString& name, const CDuiString& value) {
    if (name == "normalimage")
        SetNormalImage(value);
    else if (name == "hotimage")
        SetHotImage(value);
    else if (name == "pushedimage")
        SetPushedImage(value);
    else if (name == "focusedimage")
        m_sFocusedImage = value;
    else if (name == "disabledimage")
        SetDisabledImage(value);
    else if (name == "hotforeimage")
        m_sHotForeImage = value;
    else if (name == "hottextcolor")
        m_dwHotTextColor = parse::Color(value);
    else if (name == "pushedtextcolor")
        m_dwPushedTextColor = parse::Color(value);
    else if (name == "hotbkcolor")
        m_dwHotBkColor = parse::Color(value);
    else if (name == "pushedbkcolor")
        m_dwPushedBkColor = parse::Color(value);
    else
        CLabelUI::SetAttribute(name, value);
}

} // namespace DuiLib
