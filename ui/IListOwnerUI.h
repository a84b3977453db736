#pragma once

#include "ui/TListInfoUI.h"

namespace DuiLib {

// What a list row needs of its list (a list or a combo box).
class IListOwnerUI {
public:
    virtual ~IListOwnerUI() = default;
    virtual TListInfoUI* GetListInfo() = 0;
    virtual int GetCurSel() const = 0;
    // Selects one row (the others are unselected); raises "itemselect" with
    // the new index as wParam and the old one as lParam when trigger is on.
    virtual bool SelectItem(int index, bool takeFocus = false, bool trigger = true) = 0;
    // Adds a row to a multi-selection (plain SelectItem when not multi-select).
    virtual bool SelectMultiItem(int index, bool takeFocus = false) = 0;
    virtual bool UnSelectItem(int index, bool others = false) = 0;
    // Events a row does not handle itself.
    virtual void DoListEvent(TEventUI& event) = 0;
};

} // namespace DuiLib
