#pragma once

#include "ui/CListLabelElementUI.h"

#include <vector>

namespace DuiLib {

// List row with one text per column.
class CListTextElementUI : public CListLabelElementUI {
public:
    CDuiString GetClass() const override;
    void* GetInterface(const CDuiString& name) override;

    using CListLabelElementUI::GetText;
    using CListLabelElementUI::SetText;
    // Text of a column; column 0 is also the row's plain text.
    CDuiString GetText(int column) const;
    void SetText(int column, const CDuiString& text);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    void PaintText(IRenderContext& ctx) override;

private:
    std::vector<CDuiString> m_columns;
};

} // namespace DuiLib
