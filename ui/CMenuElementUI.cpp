/*
 * Reads the three menu flags from layout attributes as booleans and passes every other attribute
 * to the button base.
 */
#include "ui/CMenuElementUI.h"

#include "ui/UiParse.h"

namespace DuiLib {

void CMenuElementUI::SetAttribute(const CDuiString& name, const CDuiString& value) {
    if (name == "checkitem")
        m_bCheckItem = parse::Bool(value);
    else if (name == "checked")
        m_bChecked = parse::Bool(value);
    else if (name == "separator")
        m_bSeparator = parse::Bool(value);
    else
        CButtonUI::SetAttribute(name, value);
}

} // namespace DuiLib
