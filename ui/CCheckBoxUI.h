/*
 * Exposes an option control under check-box names, mapping SetCheck and GetCheck onto the option's
 * selection.
 */
#pragma once

#include "ui/COptionUI.h"

namespace DuiLib {

// Option used as a check box.
class CCheckBoxUI : public COptionUI {
public:
    CDuiString GetClass() const override { return "CheckBox"; }
    void* GetInterface(const CDuiString& name) override {
        return name == "CheckBox" ? this : COptionUI::GetInterface(name);
    }
    // The trigger flag is passed to Selected unchanged.
    void SetCheck(bool check, bool trigger = true) { Selected(check, trigger); }
    bool GetCheck() const { return IsSelected(); }
};

} // namespace DuiLib
