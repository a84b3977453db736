#include "ui/CHorizontalLayoutUI.h"

#include "ui/LinearLayout.h"

#include <algorithm>

namespace DuiLib {

CDuiString CHorizontalLayoutUI::GetClass() const {
    return "HorizontalLayout";
}

void* CHorizontalLayoutUI::GetInterface(const CDuiString& name) {
    if (name == "HorizontalLayout")
        return this;
    return CContainerUI::GetInterface(name);
}

void CHorizontalLayoutUI::SetPos(const DuiRect& rc) {
    CControlUI::SetPos(rc);
    DuiRect inner = InnerRect(m_rcItem);
    int used = 0;
    auto slots =
        DistributeLinear(m_items, inner.left, inner.Width(), GetChildPadding(), true, &used);
    int tallest = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        CControlUI* child = m_items[i];
        if (!child->IsVisible())
            continue;
        if (child->IsFloat()) {
            PlaceFloat(child, m_rcItem);
            continue;
        }
        DuiRect pad = child->GetPadding();
        int top = inner.top + pad.top;
        int h = child->GetFixedHeight() > 0 ? child->GetFixedHeight()
                                            : inner.Height() - pad.top - pad.bottom;
        tallest = std::max(tallest, h + pad.top + pad.bottom);
        child->SetPos({slots[i].start, top, slots[i].start + slots[i].size, top + h});
    }
    SetContentSize({used, std::max(tallest, inner.Height())});
}

} // namespace DuiLib
