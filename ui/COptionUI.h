#pragma once

#include "ui/CButtonUI.h"

namespace DuiLib {

// Button with a selected state. Options of one group exclude each other; an
// option may be bound to a tab layout page that it shows when selected.
class COptionUI : public CButtonUI {
public:
    ~COptionUI() override;
    CDuiString GetClass() const override;
    void* GetInterface(const CDuiString& name) override;

    bool IsSelected() const { return m_bSelected; }
    // Sets the state; raises "selectchanged" when it changes and trigger is on
    // (for a group only for the newly selected option).
    virtual void Selected(bool selected, bool trigger = true);
    bool Activate() override;

    const CDuiString& GetGroup() const { return m_sGroupName; }
    void SetGroup(const CDuiString& group);
    const CDuiString& GetSelectedImage() const { return m_sSelectedImage; }
    void SetSelectedImage(const CDuiString& image);
    void SetSelectedHotImage(const CDuiString& image);
    uint32_t GetSelectedBkColor() const { return m_dwSelectedBkColor; }
    void SetSelectedBkColor(uint32_t argb);
    void SetSelectedTextColor(uint32_t argb);
    // Tab binding: selecting the option selects page index of the named tab layout.
    void SetBindTabLayoutName(const CDuiString& name) { m_sBindTabLayoutName = name; }
    const CDuiString& GetBindTabLayoutName() const { return m_sBindTabLayoutName; }
    void SetBindTabLayoutIndex(int index) { m_iBindTabIndex = index; }
    int GetBindTabLayoutIndex() const { return m_iBindTabIndex; }
    bool HasImages() const override;

    void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
    void SetAttribute(const CDuiString& name, const CDuiString& value) override;
    void PaintStatusImage(IRenderContext& ctx) override;
    void PaintBkColor(IRenderContext& ctx) override;

protected:
    uint32_t CurrentTextColor() const override;
    void SelectBoundTab();

    bool m_bSelected = false;
    CDuiString m_sGroupName;
    CDuiString m_sSelectedImage;
    CDuiString m_sSelectedHotImage;
    CDuiString m_sSelectedForeImage;
    uint32_t m_dwSelectedBkColor = 0;
    uint32_t m_dwSelectedTextColor = 0;
    CDuiString m_sBindTabLayoutName;
    int m_iBindTabIndex = -1;
};

} // namespace DuiLib
