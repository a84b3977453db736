#pragma once

#include "ui/UiTypes.h"

namespace DuiLib {

class IListOwnerUI;

// One row of a list or combo box.
class IListItemUI {
public:
    virtual ~IListItemUI() = default;
    virtual int GetIndex() const = 0;
    virtual void SetIndex(int index) = 0;
    virtual IListOwnerUI* GetOwner() const = 0;
    virtual void SetOwner(IListOwnerUI* owner) = 0;
    virtual bool IsSelected() const = 0;
    // Changes the row's own state only (the owner raises notifications).
    virtual void SetSelectedState(bool selected) = 0;
    virtual bool IsHot() const = 0;
};

} // namespace DuiLib
