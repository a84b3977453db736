#pragma once

#include "ui/CHorizontalLayoutUI.h"
#include "ui/CListItemBase.h"

namespace DuiLib {

// List row holding other controls; behaves like a label row.
class CListContainerElementUI : public CListItemBase<CHorizontalLayoutUI> {
public:
    CDuiString GetClass() const override;
    void* GetInterface(const CDuiString& name) override;
};

} // namespace DuiLib
