/*
 * Implements a key or LED button for a device picture. Painting draws the base button's status
 * image, then the LED light, then the unset and set marks unless they are hidden. SetLightPaint
 * only stores the light state, while the mark and flag setters invalidate only when the value
 * changes. Layout attributes set the three image names. A double click is turned into a pushed
 * state and a kDbClick notification instead of reaching the base button.
 */
#include "ui/CDeviceKeyButtonUI.h"

#include "ui/UiParse.h"

namespace zorvek {

using namespace DuiLib;

void* CDeviceKeyButtonUI::GetInterface(const CDuiString& name) {
    if (name == kClassName)
        return this;
    return CButtonUI::GetInterface(name);
}

bool CDeviceKeyButtonUI::SetLightPaint(uint32_t colour, int alpha, bool on) {
    // Alpha is clamped to 0..255, so 300 becomes 255 and -5 becomes 0; this keeps the fill
    // colour's alpha byte below from overflowing.
    int clamped = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
    bool changed = m_dwLightColour != colour || m_nLightAlpha != clamped || m_bLightOn != on;
    m_dwLightColour = colour;
    m_nLightAlpha = clamped;
    m_bLightOn = on;
    return changed;
}

uint32_t CDeviceKeyButtonUI::MakeLightWord(uint8_t red, uint8_t green, uint8_t blue) {
    // Example: red 0x12, green 0x34 and blue 0x56 give 0x00345612.
    return uint32_t{red} | uint32_t{blue} << 8 | uint32_t{green} << 16;
}

uint32_t CDeviceKeyButtonUI::LightColourToArgb(uint32_t colour) {
    uint32_t red = colour & 0xFF;
    uint32_t blue = (colour >> 8) & 0xFF;
    uint32_t green = (colour >> 16) & 0xFF;
    // Example: 0x00345612 becomes the opaque ARGB 0xFF123456.
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

void CDeviceKeyButtonUI::SetKeySetMarkHidden(int hidden) {
    if (m_nKeySetHidden == hidden)
        return;
    m_nKeySetHidden = hidden;
    Invalidate();
}

void CDeviceKeyButtonUI::SetKeyUnsetMarkHidden(int hidden) {
    if (m_nKeyUnsetHidden == hidden)
        return;
    m_nKeyUnsetHidden = hidden;
    Invalidate();
}

void CDeviceKeyButtonUI::SetKeyFlag(int flag) {
    if (m_nKeyFlag == flag)
        return;
    m_nKeyFlag = flag;
    Invalidate();
}

void CDeviceKeyButtonUI::SetAttribute(const CDuiString& name, const CDuiString& value) {
    if (name == "lightimage") {
        m_sLightImage = value;
        Invalidate();
    } else if (name == "keysetimage") {
        m_sKeySetImage = value;
        Invalidate();
    } else if (name == "keyunsetimage") {
        m_sKeyUnsetImage = value;
        Invalidate();
    } else if (name == "gmnametextcolor") {
        // Read for compatibility with the layouts; it has no effect.
        (void)parse::Color(!value.empty() && value[0] == '#' ? value.substr(1) : value);
    } else {
        CButtonUI::SetAttribute(name, value);
    }
}

void CDeviceKeyButtonUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_DBLCLICK) {
        // Only an enabled button hit inside its rectangle reacts, but the double click is returned
        // either way, so the base button never handles one.
        if (IsEnabled() && m_rcItem.Contains(event.ptMouse.x, event.ptMouse.y)) {
            m_bPushed = m_bCaptured = true;
            Invalidate();
            Notify(notify::kDbClick);
        }
        return;
    }
    CButtonUI::DoEvent(event);
}

void CDeviceKeyButtonUI::PaintStatusImage(IRenderContext& ctx) {
    CButtonUI::PaintStatusImage(ctx);
    if (m_bLightOn) {
        uint32_t argb = LightColourToArgb(m_dwLightColour);
        // When the light image is empty or fails to draw, a fill is used whose alpha byte is
        // m_nLightAlpha over the ARGB's RGB; alpha 200 with 0xFF123456 gives 0xC8123456.
        if (m_sLightImage.empty() || !ctx.DrawImage(m_rcItem, m_sLightImage, argb, m_nLightAlpha))
            ctx.FillRect(m_rcItem, (uint32_t(m_nLightAlpha) << 24) | (argb & 0xFFFFFFu));
    }
    // The marks are drawn after the light so they stay on top of it, and the set mark is drawn
    // last, above the unset mark.
    if (!m_nKeyUnsetHidden && !m_sKeyUnsetImage.empty())
        ctx.DrawImage(m_rcItem, m_sKeyUnsetImage);
    if (!m_nKeySetHidden && !m_sKeySetImage.empty())
        ctx.DrawImage(m_rcItem, m_sKeySetImage);
}

} // namespace zorvek
