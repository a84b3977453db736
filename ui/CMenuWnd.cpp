/*
 * Builds a menu layout into a temporary control tree with its own paint manager. It flattens the
 * visible menu elements into plain item records for the backend's pop-up and maps the chosen index
 * back to its element. The element's data is sent as a MenuCmd to the owner before the tree is
 * destroyed on return.
 */
#include "ui/CMenuWnd.h"

#include "common/Log.h"
#include "ui/CContainerUI.h"
#include "ui/CDialogBuilder.h"
#include "ui/CMenuElementUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CUiBackend.h"
#include "ui/WindowImplBase.h"

#include <memory>

namespace DuiLib {

namespace {

void Collect(CControlUI* control, std::vector<CMenuElementUI*>& out) {
    // Stops at a menu element, so nothing nested inside one is collected, and hidden elements are
    // left out of both the item list and the index mapping.
    if (auto* element = dynamic_cast<CMenuElementUI*>(control)) {
        if (element->IsOwnVisible())
            out.push_back(element);
        return;
    }
    if (auto* container = dynamic_cast<CContainerUI*>(control))
        for (int i = 0; i < container->GetCount(); ++i)
            Collect(container->GetItemAt(i), out);
}

} // namespace

CDuiString CMenuWnd::Show(WindowImplBase* owner, const CDuiString& layout, DuiPoint at) {
    CPaintManagerUI manager;
    CDialogBuilder builder;
    std::unique_ptr<CControlUI> root(builder.Create(layout, nullptr, &manager));
    if (!root) {
        ZLOG_ERROR("ui", "menu %s not built: %s", layout.c_str(), builder.GetLastError().c_str());
        return {};
    }
    std::vector<CMenuElementUI*> elements;
    Collect(root.get(), elements);
    std::vector<MenuItemInfo> items;
    for (CMenuElementUI* e : elements)
        items.push_back({e->GetName(), e->GetText(), e->IsEnabled(), e->IsCheckItem(),
                         e->IsChecked(), e->IsSeparator()});
    int chosen = CUiBackend::Get().ShowPopupMenu(owner, at, items);
    // Any index outside elements, negative ones included, gives an empty name and sends nothing.
    if (chosen < 0 || chosen >= static_cast<int>(elements.size()))
        return {};
    CMenuElementUI* e = elements[static_cast<size_t>(chosen)];
    // For a check item, checked holds the state after the click, the inverse of the current one;
    // for any other item it is false.
    MenuCmd cmd{e->GetName(), e->GetText(), e->GetUserData(),
                e->IsCheckItem() ? !e->IsChecked() : false};
    // The name is copied out because cmd is a local that the owner only sees by pointer during
    // SendMessage.
    CDuiString name = cmd.name;
    if (owner)
        owner->SendMessage(WM_MENUCLICK, reinterpret_cast<uintptr_t>(&cmd), 0);
    return name;
}

} // namespace DuiLib
