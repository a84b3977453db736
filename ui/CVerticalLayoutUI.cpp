/*
 * Vertical container: SetPos stores the new rectangle through CControlUI, then
 * ArrangeLinear(false) lays the children out within it.
 */
#include "ui/CVerticalLayoutUI.h"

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
    ArrangeLinear(false);
}

} // namespace DuiLib
