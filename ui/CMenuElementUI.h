#pragma once

#include "ui/CButtonUI.h"

namespace DuiLib {

// One entry of a pop-up menu layout: name, text and optional check state.
class CMenuElementUI : public CButtonUI {
public:
    CDuiString GetClass() const override { return "MenuElement"; }
    void* GetInterface(const CDuiString& name) override {
        return name == "MenuElement" ? this : CButtonUI::GetInterface(name);
    }
    bool IsCheckItem() const { return m_bCheckItem; }
    bool IsChecked() const { return m_bChecked; }
    void SetChecked(bool on) { m_bChecked = on; }
    bool IsSeparator() const { return m_bSeparator; }
    void SetAttribute(const CDuiString& name, const CDuiString& value) override;

private:
    bool m_bCheckItem = false;
    bool m_bChecked = false;
    bool m_bSeparator = false;
};

} // namespace DuiLib
