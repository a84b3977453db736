/*
 * Names the container row class and answers both its own name and the shared ListItem name,
 * passing other names to the horizontal layout.
 */
#include "ui/CListContainerElementUI.h"

namespace DuiLib {

CDuiString CListContainerElementUI::GetClass() const {
    return "ListContainerElement";
}

void* CListContainerElementUI::GetInterface(const CDuiString& name) {
    if (name == "ListContainerElement" || name == "ListItem")
        return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

} // namespace DuiLib
