#pragma once

#include "ui/CContainerUI.h"

namespace DuiLib {

// Children side by side: fixed widths first, the rest share what is left.
class CHorizontalLayoutUI : public CContainerUI {
public:
    CDuiString GetClass() const override;
    void* GetInterface(const CDuiString& name) override;
    void SetPos(const DuiRect& rc) override;
};

} // namespace DuiLib
