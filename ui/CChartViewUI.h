#pragma once

#include "ui/CControlUI.h"

#include <vector>

namespace zorvek {

// Pie or histogram chart. Nothing in the program adds items, so it paints
// like a plain control; the attributes are kept for the layouts.
class CChartViewUI : public DuiLib::CControlUI {
public:
    struct Item {
        DuiLib::CDuiString name;
        double value = 0;
    };

    void SetAttribute(const DuiLib::CDuiString& name, const DuiLib::CDuiString& value) override;
    void AddItem(const DuiLib::CDuiString& name, double value) { m_items.push_back({name, value}); }
    const std::vector<Item>& GetItems() const { return m_items; }
    int GetMode() const { return m_nMode; }
    const DuiLib::CDuiString& GetShadowImage() const { return m_sShadowImage; }
    int GetShadowImageHeight() const { return m_nShadowHeight; }
    const DuiLib::CDuiString& GetPillarImage() const { return m_sPillarImage; }
    int GetPillarImageWidth() const { return m_nPillarWidth; }
    bool IsShowHtml() const { return m_bShowHtml; }
    bool IsShowText() const { return m_bShowText; }
    int GetChartFont() const { return m_nFont; }
    bool IsSelfDrawn() const override { return true; }

private:
    std::vector<Item> m_items;
    int m_nMode = 0;
    DuiLib::CDuiString m_sShadowImage;
    int m_nShadowHeight = 0;
    DuiLib::CDuiString m_sPillarImage;
    int m_nPillarWidth = 0;
    bool m_bShowHtml = false;
    bool m_bShowText = false;
    int m_nFont = -1;
};

} // namespace zorvek
