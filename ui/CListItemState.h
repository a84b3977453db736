#pragma once

#include "ui/IListItemUI.h"
#include "ui/IListOwnerUI.h"

namespace DuiLib {

class CControlUI;
class CContainerUI;
class IRenderContext;

// Row state and behaviour shared by the label rows and the container rows:
// index, owner, selected and hot flags, and the DuiLib row mouse handling.
class CListItemState {
public:
    int index = -1;
    IListOwnerUI* owner = nullptr;
    bool selected = false;
    bool hot = false;

    // Handles a row event; returns false when the owner should get it.
    bool HandleEvent(CControlUI& row, TEventUI& event);
    // Row background for its state (colour, then image).
    void PaintRowBk(CControlUI& row, IRenderContext& ctx) const;
    // Text colour for its state.
    uint32_t TextColor(const CControlUI& row) const;
    // Gives every row of a list or combo box its index and owner.
    static void Reindex(CContainerUI& rows, IListOwnerUI* owner);
};

} // namespace DuiLib
