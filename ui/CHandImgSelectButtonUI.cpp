/*
 * A button that shows a picture which the user can pan by dragging. When the picture is larger
 * than the control in either direction, only a window of it the size of the control, m_rcSource,
 * is drawn, through a "source" draw string. Pressing starts a drag, each mouse move pans that
 * window by the pointer's movement, and release ends the drag. Resizing rebuilds the window from
 * the stored picture size.
 */
#include "ui/CHandImgSelectButtonUI.h"

#include "ui/CResourceManager.h"

#include <cstdio>
#include <map>

namespace zorvek {

using namespace DuiLib;

void* CHandImgSelectButtonUI::GetInterface(const CDuiString& name) {
    if (name == kClassName)
        return this;
    return CButtonUI::GetInterface(name);
}

int CHandImgSelectButtonUI::CursorIdFromName(const CDuiString& name) {
    static const std::map<CDuiString, int> kCursors = {
        {"arrow", 32512},    {"ibeam", 32513},  {"wait", 32514},   {"cross", 32515},
        {"uparrow", 32516},  {"size", 32640},   {"icon", 32641},   {"sizenwse", 32642},
        {"sizenesw", 32643}, {"sizewe", 32644}, {"sizens", 32645}, {"sizeall", 32646},
        {"no", 32648},       {"hand", 32649}};
    auto it = kCursors.find(name);
    // A name missing from the table gives the same id as "arrow".
    return it == kCursors.end() ? 32512 : it->second;
}

void CHandImgSelectButtonUI::SetHandImage(const CDuiString& image) {
    SetHandImage(image, CResourceManager::GetImageSize(image));
}

void CHandImgSelectButtonUI::SetHandImage(const CDuiString& image, DuiSize size) {
    m_sImage = image;
    m_szImage = size;
    // The control 100x50 with a picture 300x200 is large, and its source starts as 0,0,100,50. A
    // picture of 80x40 is drawn whole.
    int w = m_rcItem.Width(), h = m_rcItem.Height();
    m_bLarge = size.cx > w || size.cy > h;
    if (m_bLarge) {
        // The window starts at the picture's top-left corner and is exactly the control's size.
        m_rcSource = {0, 0, w, h};
        UpdateDrawString();
    } else {
        m_rcSource = m_rcItem;
        m_sDraw = image;
    }
    Invalidate();
}

void CHandImgSelectButtonUI::SetPos(const DuiRect& rc) {
    // Only a change of size resets the source window; moving the control keeps the current pan.
    bool resized = rc.Width() != m_rcItem.Width() || rc.Height() != m_rcItem.Height();
    CButtonUI::SetPos(rc);
    // The source window follows the control's size (it is set from it).
    if (resized && !m_sImage.empty())
        SetHandImage(m_sImage, m_szImage);
}

void CHandImgSelectButtonUI::UpdateDrawString() {
    char source[96];
    std::snprintf(source, sizeof source, "source='%d,%d,%d,%d'", m_rcSource.left, m_rcSource.top,
                  m_rcSource.right, m_rcSource.bottom);
    m_sDraw = "file='" + m_sImage + "' " + source;
}

void CHandImgSelectButtonUI::PanAxis(int d, int extent, int& low, int& high) {
    // d > 0: the pointer moved right/down, so the picture follows it and
    // the source window moves towards 0; d < 0: the source moves on.
    if (d < 0) {
        int step = -d;
        // Example: with a width of 300 and a window from 280 to 380... rather, a window from 200
        // to 290 moved by d = -30 shifts only 10, to 210..300, and its width is kept.
        if (high < extent) {
            // Never past the picture's far edge.
            if (high + step > extent)
                step = extent - high;
            low += step;
            high += step;
        }
    } else if (d > 0) {
        if (low > 0) {
            // A move larger than the room left clamps the window to 0. Low 20 with d = 30 turns
            // 20..120 into 0..100.
            if (d >= low) {
                high -= low;
                low = 0;
            } else {
                low -= d;
                high -= d;
            }
        }
    }
}

void CHandImgSelectButtonUI::Pan(int dx, int dy) {
    PanAxis(dx, m_szImage.cx, m_rcSource.left, m_rcSource.right);
    PanAxis(dy, m_szImage.cy, m_rcSource.top, m_rcSource.bottom);
    UpdateDrawString();
}

void CHandImgSelectButtonUI::DoEvent(TEventUI& event) {
    bool inside = m_rcItem.Contains(event.ptMouse.x, event.ptMouse.y);
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
        // Both button and drag events are handled in this method alone and never reach
        // CButtonUI::DoEvent.
        if (IsEnabled() && inside) {
            m_bPushed = m_bCaptured = true;
            m_ptLast = event.ptMouse;
            m_bDrag = true;
            Invalidate();
        }
        return;
    case UIEVENT_BUTTONUP:
        // Release ends the drag even when the pointer is outside the control.
        m_bPushed = m_bCaptured = false;
        m_bDrag = false;
        Invalidate();
        return;
    case UIEVENT_MOUSEMOVE:
        if (m_bDrag) {
            Pan(event.ptMouse.x - m_ptLast.x, event.ptMouse.y - m_ptLast.y);
            m_ptLast = event.ptMouse;
            // While captured, the pushed state follows whether the pointer is still over the
            // control.
            if (m_bCaptured)
                m_bPushed = inside;
            Invalidate();
        }
        return;
    case UIEVENT_MOUSEENTER:
        if (IsEnabled()) {
            SetHot(true);
            Notify(notify::kMouseEnter);
        }
        return;
    case UIEVENT_MOUSELEAVE:
        if (IsEnabled()) {
            SetHot(false);
            Notify(notify::kMouseLeave);
        }
        return;
    default:
        CButtonUI::DoEvent(event);
    }
}

void CHandImgSelectButtonUI::SetAttribute(const CDuiString& name, const CDuiString& value) {
    if (name == "handimage") {
        SetHandImage(value);
    } else if (name == "cursor") {
        m_nCursor = CursorIdFromName(value);
        // Both the numeric id and the name are kept; the name goes to the base class's SetCursor.
        SetCursor(value);
    } else {
        CButtonUI::SetAttribute(name, value);
    }
}

void CHandImgSelectButtonUI::PaintStatusImage(IRenderContext& ctx) {
    CButtonUI::PaintStatusImage(ctx);
    if (m_sDraw.empty())
        return;
    if (m_bLarge) {
        // Only a large picture is drawn through the source string; a small one is drawn whole,
        // stretched to the control's rectangle.
        ctx.DrawImage(m_rcItem, m_sDraw);
    } else {
        ctx.DrawImage(m_rcItem, m_sImage);
    }
}

} // namespace zorvek
