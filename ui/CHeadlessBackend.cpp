/*
 * Answers the headless backend's dialogs from queues a test fills: a popup menu takes the next
 * queued item name and returns that item's index, a file dialog takes the next queued path, and
 * save dialogs draw from the same queue as open dialogs. Font loading only checks that the file
 * opens.
 */
#include "ui/CHeadlessBackend.h"

#include "ui/CControlUI.h"

#include <fstream>

namespace DuiLib {

int CHeadlessBackend::ShowPopupMenu(WindowImplBase*, DuiPoint,
                                    const std::vector<MenuItemInfo>& items) {
    // Recorded before the queue check, so LastMenu shows even a menu that was dismissed.
    m_lastMenu = items;
    if (m_menuChoices.empty())
        return -1;
    CDuiString choice = m_menuChoices.front();
    m_menuChoices.pop_front();
    // Only an enabled, non-separator item with that name counts; a matching disabled item gives -1
    // and still uses up the queued choice.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == choice && items[i].enabled && !items[i].separator)
            return static_cast<int>(i);
    return -1;
}

CDuiString CHeadlessBackend::OpenFileDialog(WindowImplBase*, const CDuiString&, const CDuiString&) {
    if (m_fileNames.empty())
        return {};
    CDuiString name = m_fileNames.front();
    m_fileNames.pop_front();
    return name;
}

CDuiString CHeadlessBackend::SaveFileDialog(WindowImplBase* owner, const CDuiString& title,
                                            const CDuiString& filter, const CDuiString&) {
    return OpenFileDialog(owner, title, filter);
}

bool CHeadlessBackend::LoadPrivateFont(const CDuiString& path) {
    return static_cast<bool>(std::ifstream(path, std::ios::binary));
}

bool CHeadlessBackend::ControlContains(CControlUI& control, DuiPoint screen) {
    const DuiRect& rc = control.GetPos();
    return screen.x >= rc.left && screen.x < rc.right && screen.y >= rc.top && screen.y < rc.bottom;
}

} // namespace DuiLib
