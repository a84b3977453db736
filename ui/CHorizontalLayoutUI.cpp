/*
 * Gives the horizontal layout its class name and interface, and on each position change stores the
 * rectangle and then arranges the children with ArrangeLinear(true).
 */
#include "ui/CHorizontalLayoutUI.h"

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
    ArrangeLinear(true);
}

} // namespace DuiLib
