#pragma once

#include "ui/CVerticalLayoutUI.h"

namespace zorvek {

// Container of the key and LED buttons (a device picture, painted with its
// buttons in one piece); dragging over it selects the buttons the rubber
// band touches and raises "click_select_end".
class CSelectPanelUI : public DuiLib::CVerticalLayoutUI {
public:
    static constexpr const char* kClassName = "SelectPanel";
    static constexpr const char* kSelectEnd = "click_select_end";

    DuiLib::CDuiString GetClass() const override { return kClassName; }
    void* GetInterface(const DuiLib::CDuiString& name) override;
    void DoEvent(DuiLib::TEventUI& event) override;
    bool IsSelfDrawn() const override { return true; }
    bool PaintsChildren() const override { return true; }

    bool IsPressed() const { return m_bPressed; }
    bool IsSelecting() const { return m_bSelecting; }
    const DuiLib::DuiRect& GetSelectionRect() const { return m_rcSelect; }

private:
    void ApplySelection();

    bool m_bPressed = false;
    bool m_bSelecting = false;
    DuiLib::DuiPoint m_ptStart;
    DuiLib::DuiPoint m_ptCurrent;
    DuiLib::DuiRect m_rcSelect;
};

} // namespace zorvek
