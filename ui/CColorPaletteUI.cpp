/*
 * Keeps the picked colour in two forms: m_dwSelectColor, and hue, saturation and brightness in
 * m_nHue, m_nSat and m_nBright. Every change updates both forms. Picking by mouse and stepping by
 * key change the HSB values, rebuild the colour, repaint and raise "colorchanged". SetSelectColor
 * goes the other way, deriving HSB from the colour. DoPaint draws the field and bar from the same
 * HSB values, and its marker positions use the same scaling as PickAt, so a marker sits where it
 * was clicked.
 */
#include "ui/CColorPaletteUI.h"

#include "ui/UiParse.h"

#include <algorithm>

namespace DuiLib {

CDuiString CColorPaletteUI::GetClass() const {
    return "ColorPalette";
}

void* CColorPaletteUI::GetInterface(const CDuiString& name) {
    if (name == "ColorPalette")
        return this;
    return CControlUI::GetInterface(name);
}

uint32_t CColorPaletteUI::HsbToArgb(int h, int s, int b) {
    // Wraps any hue into 0..359; for example, -30 becomes 330.
    h = ((h % 360) + 360) % 360;
    s = std::clamp(s, 0, 255);
    b = std::clamp(b, 0, 255);
    int region = h / 60;
    int f = (h % 60) * 255 / 60;
    int p = b * (255 - s) / 255;
    // Integer HSB-to-RGB conversion. For example, h = 120, s = 255, b = 255 gives region 2, f = 0,
    // p = 0 and t = 0, so r = 0, g = 255, bl = 0, which yields 0xFF00FF00.
    int q = b * (255 - s * f / 255) / 255;
    int t = b * (255 - s * (255 - f) / 255) / 255;
    int r = 0, g = 0, bl = 0;
    switch (region) {
    case 0:
        r = b, g = t, bl = p;
        break;
    case 1:
        r = q, g = b, bl = p;
        break;
    case 2:
        r = p, g = b, bl = t;
        break;
    case 3:
        r = p, g = q, bl = b;
        break;
    case 4:
        r = t, g = p, bl = b;
        break;
    default:
        r = b, g = p, bl = q;
        break;
    }
    return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(bl);
}

void CColorPaletteUI::FromColor(uint32_t argb) {
    int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    m_nBright = mx;
    // Black has no saturation, and its hue stays 0 because d is 0.
    m_nSat = mx == 0 ? 0 : (mx - mn) * 255 / mx;
    int d = mx - mn;
    int h = 0;
    if (d != 0) {
        if (mx == r)
            h = 60 * (g - b) / d;
        else if (mx == g)
            h = 120 + 60 * (b - r) / d;
        else
            h = 240 + 60 * (r - g) / d;
    }
    // A negative hue from the red sector is wrapped. For example, (255, 0, 128) gives h = 60 *
    // -128 / 255 = -30, which becomes 330.
    m_nHue = (h + 360) % 360;
}

void CColorPaletteUI::SetSelectColor(uint32_t argb) {
    // The alpha is forced opaque, and HSB is re-derived so later key steps and picks start from
    // this colour. No notification is raised.
    m_dwSelectColor = argb | 0xFF000000u;
    FromColor(m_dwSelectColor);
    Invalidate();
}

void CColorPaletteUI::PickAt(DuiPoint pt) {
    // Widths and heights are kept at least 1 so the divisions below cannot divide by zero.
    int width = std::max(1, m_rcItem.Width() - 1);
    int field = std::max(1, GetPaletteHeight() - 1);
    int x = std::clamp(pt.x - m_rcItem.left, 0, width);
    int y = pt.y - m_rcItem.top;
    // Any point below the field, including the gap above the bar, sets brightness. For example,
    // with width 200 (a 201-pixel control), x = 100 gives 100 * 255 / 200 = 127.
    if (y <= field) {
        // For example, x = 100 with width 200 gives hue 100 * 359 / 200 = 179; the top row gives
        // saturation 255 and the bottom row gives 0.
        m_nHue = x * 359 / width;
        m_nSat = 255 - std::clamp(y, 0, field) * 255 / field;
    } else {
        m_nBright = x * 255 / width;
    }
    m_dwSelectColor = HsbToArgb(m_nHue, m_nSat, m_nBright);
    Invalidate();
    Notify(notify::kColorChanged);
}

bool CColorPaletteUI::StepByKey(int key) {
    constexpr int kHueStep = 6;    // degrees
    constexpr int kLevelStep = 16; // of 255
    switch (key) {
    case kKeyLeft:
    case kKeyRight:
        // Hue wraps around the circle (3 minus 6 gives 357), while saturation and brightness stop
        // at 0 and 255.
        m_nHue = ((m_nHue + (key == kKeyLeft ? -kHueStep : kHueStep)) % 360 + 360) % 360;
        break;
    case kKeyUp:
    case kKeyDown:
        m_nSat = std::clamp(m_nSat + (key == kKeyUp ? kLevelStep : -kLevelStep), 0, 255);
        break;
    case kKeyPageUp:
    case kKeyPageDown:
        m_nBright = std::clamp(m_nBright + (key == kKeyPageUp ? kLevelStep : -kLevelStep), 0, 255);
        break;
    default:
        return false;
    }
    m_dwSelectColor = HsbToArgb(m_nHue, m_nSat, m_nBright);
    Invalidate();
    Notify(notify::kColorChanged);
    return true;
}

void CColorPaletteUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
    case UIEVENT_KEYDOWN:
        // Key steps run only when enabled and when wKeyState is 0.
        if (IsEnabled() && event.wKeyState == 0)
            StepByKey(event.chKey);
        break;
    case UIEVENT_BUTTONDOWN:
        if (IsEnabled() && m_rcItem.Contains(event.ptMouse.x, event.ptMouse.y)) {
            m_bDragging = true;
            PickAt(event.ptMouse);
        }
        break;
    case UIEVENT_MOUSEMOVE:
        // Dragging continues outside the control because PickAt clamps x.
        if (m_bDragging)
            PickAt(event.ptMouse);
        break;
    case UIEVENT_BUTTONUP:
        // Any button release ends the drag, even one outside the control.
        m_bDragging = false;
        break;
    default:
        CControlUI::DoEvent(event);
        break;
    }
}

void CColorPaletteUI::DoPaint(IRenderContext& ctx) {
    CControlUI::PaintBkColor(ctx);
    int width = m_rcItem.Width();
    int field = GetPaletteHeight();
    // Draws the field as 2-pixel columns, each a gradient from saturation 255 to 0 at the current
    // brightness.
    for (int x = 0; x < width; x += 2) {
        int hue = x * 359 / std::max(1, width - 1);
        DuiRect column{m_rcItem.left + x, m_rcItem.top, m_rcItem.left + x + 2,
                       m_rcItem.top + field};
        ctx.FillGradient(column, HsbToArgb(hue, 255, m_nBright), HsbToArgb(hue, 0, m_nBright),
                         true);
    }
    // The bar starts 4 scaled pixels below the field and runs from black to the current hue and
    // saturation at full brightness.
    int barTop = m_rcItem.top + field + Scale(4);
    DuiRect bar{m_rcItem.left, barTop, m_rcItem.right, barTop + GetBarHeight()};
    ctx.FillGradient(bar, 0xFF000000u, HsbToArgb(m_nHue, m_nSat, 255), false);
    // The marker positions invert PickAt's scaling, so a click draws its marker where it was made.
    int mx = m_rcItem.left + m_nHue * (width - 1) / 359;
    int my = m_rcItem.top + (255 - m_nSat) * (field - 1) / 255;
    ctx.DrawFrame({mx - 4, my - 4, mx + 5, my + 5}, 2, 0xFFFFFFFF, 4);
    int bx = m_rcItem.left + m_nBright * (width - 1) / 255;
    ctx.DrawFrame({bx - 3, bar.top - 2, bx + 4, bar.bottom + 2}, 2, 0xFFFFFFFF, 2);
    PaintBorder(ctx);
}

void CColorPaletteUI::SetAttribute(const CDuiString& name, const CDuiString& value) {
    // Both attribute spellings are accepted, and heights below 1 become 1.
    if (name == "palletheight" || name == "paletteheight")
        m_nPaletteHeight = std::max(1, parse::Int(value, 120));
    else if (name == "barheight")
        m_nBarHeight = std::max(1, parse::Int(value, 12));
    else if (name == "selectcolor")
        SetSelectColor(parse::Color(value, m_dwSelectColor));
    else
        CControlUI::SetAttribute(name, value);
}

} // namespace DuiLib
