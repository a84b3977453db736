#pragma once

#include "ui/UiTypes.h"

namespace DuiLib {

class WindowImplBase;

// The command a chosen menu item sends to its owner with WM_MENUCLICK
// (wParam points to it for the duration of the call).
struct MenuCmd {
    CDuiString name;
    CDuiString text;
    CDuiString userData;
    bool checked = false;
};

// Pop-up menus built from a menu layout (<Menu> with <MenuElement name=
// text=> children). Show runs the menu and, when an item is chosen, sends
// WM_MENUCLICK to the owner; it returns the item's name (empty when
// dismissed or when the layout cannot be read).
class CMenuWnd {
public:
    static CDuiString Show(WindowImplBase* owner, const CDuiString& layout, DuiPoint at);
};

} // namespace DuiLib
