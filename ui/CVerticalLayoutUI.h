#pragma once

#include "ui/CContainerUI.h"

namespace DuiLib {

// Children one below the other: fixed heights first, the rest share what is left.
class CVerticalLayoutUI : public CContainerUI {
public:
    CDuiString GetClass() const override;
    void* GetInterface(const CDuiString& name) override;
    void SetPos(const DuiRect& rc) override;
};

} // namespace DuiLib
