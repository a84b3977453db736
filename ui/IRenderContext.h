#pragma once

#include "ui/UiTypes.h"

namespace DuiLib {

// Drawing surface handed to the controls that paint themselves. Coordinates
// are window coordinates (the same as the controls' positions); angles are
// in degrees, 0 at three o'clock, growing clockwise.
class IRenderContext {
public:
    virtual ~IRenderContext() = default;
    virtual void FillRect(const DuiRect& rc, uint32_t argb) = 0;
    virtual void FillGradient(const DuiRect& rc, uint32_t from, uint32_t to, bool vertical) = 0;
    virtual void DrawFrame(const DuiRect& rc, int width, uint32_t argb, int round) = 0;
    virtual void FillEllipse(const DuiRect& rc, uint32_t argb) = 0;
    virtual void FillPie(const DuiRect& rc, int startAngle, int sweepAngle, uint32_t argb) = 0;
    virtual void DrawLine(DuiPoint from, DuiPoint to, int width, uint32_t argb) = 0;
    // Draws an image string ("file='a.png' source='..' corner='..' fade='..'"
    // or a bare file name) into rc. tint != 0 colours the picture with the
    // RGB of tint at alpha/255 opacity. Returns false when the image is missing.
    virtual bool DrawImage(const DuiRect& rc, const CDuiString& image, uint32_t tint = 0,
                           int alpha = 255) = 0;
    // Text with the toolkit font id (-1 default); align uses the DT_* bits.
    virtual void DrawText(const DuiRect& rc, const CDuiString& text, uint32_t argb, int font,
                          unsigned align) = 0;
};

// Text alignment bits of DrawText.
inline constexpr unsigned DT_LEFT = 0x0;
inline constexpr unsigned DT_CENTER = 0x1;
inline constexpr unsigned DT_RIGHT = 0x2;
inline constexpr unsigned DT_VCENTER = 0x4;
inline constexpr unsigned DT_SINGLELINE = 0x20;
inline constexpr unsigned DT_WORDBREAK = 0x10;

} // namespace DuiLib
