#pragma once

#include <cstdint>
#include <string>

// Plain value types shared by the whole toolkit interface. Nothing here
// depends on a windowing system; colours are 32-bit ARGB words.
namespace DuiLib {

using CDuiString = std::string; // UTF-8 text

struct DuiRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    // True when the two rectangles share at least one pixel.
    bool Intersects(const DuiRect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    bool operator==(const DuiRect&) const = default;
};

struct DuiPoint {
    int x = 0;
    int y = 0;
    bool operator==(const DuiPoint&) const = default;
};

struct DuiSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const DuiSize&) const = default;
};

class CControlUI;

// Notification types raised by the controls (the names the windows switch on).
namespace notify {
inline constexpr const char* kClick = "click";
inline constexpr const char* kSelectChanged = "selectchanged";
inline constexpr const char* kItemClick = "itemclick";
inline constexpr const char* kItemActivate = "itemactivate";
inline constexpr const char* kItemSelect = "itemselect";
inline constexpr const char* kSetFocus = "setfocus";
inline constexpr const char* kKillFocus = "killfocus";
inline constexpr const char* kValueChanged = "valuechanged";
inline constexpr const char* kMoveValueChanged = "movevaluechanged";
inline constexpr const char* kTextChanged = "textchanged";
inline constexpr const char* kReturn = "return";
inline constexpr const char* kMenu = "menu";
inline constexpr const char* kTimer = "timer";
inline constexpr const char* kWindowInit = "windowinit";
inline constexpr const char* kWindowSize = "windowsize";
inline constexpr const char* kColorChanged = "colorchanged";
inline constexpr const char* kDbClick = "dbclick";
inline constexpr const char* kMouseEnter = "msenter";
inline constexpr const char* kMouseLeave = "msleave";
// A key pressed in an edit that captures keys (wParam: the Linux key code,
// 0 when unknown; lParam: the toolkit key).
inline constexpr const char* kKeyDown = "keydown";
} // namespace notify

// One notification as the windows' Notify receives it.
struct TNotifyUI {
    CDuiString sType;
    CControlUI* pSender = nullptr;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    DuiPoint ptMouse;
    uint32_t dwTimestamp = 0;
};

// Input events that reach a control's DoEvent.
enum UiEventType : int {
    UIEVENT_MOUSEMOVE = 1,
    UIEVENT_MOUSELEAVE,
    UIEVENT_MOUSEENTER,
    UIEVENT_BUTTONDOWN,
    UIEVENT_BUTTONUP,
    UIEVENT_RBUTTONDOWN,
    UIEVENT_DBLCLICK,
    UIEVENT_CONTEXTMENU,
    UIEVENT_SCROLLWHEEL,
    UIEVENT_KEYDOWN,
    UIEVENT_SETFOCUS,
    UIEVENT_KILLFOCUS,
    UIEVENT_TIMER,
};

// Modifier bits of TEventUI::wKeyState.
inline constexpr uint16_t kKeyStateControl = 0x0008;
inline constexpr uint16_t kKeyStateShift = 0x0004;
// Key codes carried in TEventUI::chKey.
inline constexpr int kKeyReturn = 0x0D;

struct TEventUI {
    int Type = 0;
    CControlUI* pSender = nullptr;
    DuiPoint ptMouse;
    int chKey = 0;
    uint16_t wKeyState = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// Window messages the toolkit itself understands (the numbers other parts
// of the program already use).
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr uint32_t WM_USER = 0x0400;
inline constexpr uint32_t WM_MENUCLICK = WM_USER + 121; // 0x479, wParam: const MenuCmd*
inline constexpr uint32_t SC_MINIMIZE = 0xF020;
inline constexpr uint32_t SC_MAXIMIZE = 0xF030;
inline constexpr uint32_t SC_CLOSE = 0xF060;
inline constexpr uint32_t SC_RESTORE = 0xF120;

// Window styles kept for the callers' sake; the backends read only these bits.
inline constexpr uint32_t UI_WNDSTYLE_POPUP = 0x80000000;
inline constexpr uint32_t UI_WNDSTYLE_VISIBLE = 0x10000000;
inline constexpr uint32_t UI_WNDSTYLE_EX_TOOLWINDOW = 0x00000080;
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

} // namespace DuiLib
