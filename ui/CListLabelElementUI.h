#pragma once

#include "ui/CControlUI.h"
#include "ui/CListItemBase.h"

namespace DuiLib {

// List or combo row showing one text. Button down selects it ("itemselect"
// from the owner), button up raises "itemclick", a double click "itemactivate".
class CListLabelElementUI : public CListItemBase<CControlUI> {
public:
    CDuiString GetClass() const override;
    void* GetInterface(const CDuiString& name) override;
    void PaintText(IRenderContext& ctx) override;
};

} // namespace DuiLib
