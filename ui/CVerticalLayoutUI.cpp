#include "ui/CVerticalLayoutUI.h"

#include "ui/LinearLayout.h"

#include <algorithm>

namespace DuiLib {

CDuiString CVerticalLayoutUI::GetClass() const {
    return "VerticalLayout";
}

void* CVerticalLayoutUI::GetInterface(const CDuiString& name) {
    if (name == "VerticalLayout")
        return this;
    return CContainerUI::GetInterface(name);
}

void CVerticalLayoutUI::SetPos(const DuiRect& rc) {
    CControlUI::SetPos(rc);
    DuiRect inner = InnerRect(m_rcItem);
    int used = 0;
    auto slots =
        DistributeLinear(m_items, inner.top, inner.Height(), GetChildPadding(), false, &used);
    int widest = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        CControlUI* child = m_items[i];
        if (!child->IsVisible())
            continue;
        if (child->IsFloat()) {
            PlaceFloat(child, m_rcItem);
            continue;
        }
        DuiRect pad = child->GetPadding();
        int left = inner.left + pad.left;
        int w = child->GetFixedWidth() > 0 ? child->GetFixedWidth()
                                           : inner.Width() - pad.left - pad.right;
        widest = std::max(widest, w + pad.left + pad.right);
        child->SetPos({left, slots[i].start, left + w, slots[i].start + slots[i].size});
    }
    SetContentSize({std::max(widest, inner.Width()), used});
}

} // namespace DuiLib
