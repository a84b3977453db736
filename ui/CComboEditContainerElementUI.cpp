/*
 * Builds a list row's children from an XML layout when it is initialised, and keeps a changed flag
 * from the notifications of its window. SetManager registers the row as a notifier of the manager
 * it is initialised under and unregisters it when it moves to another one. The destructor also
 * unregisters it. DoInit rebuilds the children and caches the three named controls.
 */
#include "ui/CComboEditContainerElementUI.h"

#include "common/Log.h"
#include "ui/CDialogBuilder.h"
#include "ui/CPaintManagerUI.h"

namespace zorvek {

using namespace DuiLib;

// Unregistering here keeps the manager from calling Notify on a deleted row.
CComboEditContainerElementUI::~CComboEditContainerElementUI() {
    if (m_pListening)
        m_pListening->RemoveNotifier(this);
}

void* CComboEditContainerElementUI::GetInterface(const CDuiString& name) {
    if (name == kClassName)
        return this;
    return CListContainerElementUI::GetInterface(name);
}

void CComboEditContainerElementUI::SetManager(CPaintManagerUI* manager, CControlUI* parent,
                                              bool init) {
    // The row leaves the old window's notifier list before the base class repoints m_pManager, so
    // a row that moves between windows is registered only with the new one.
    if (m_pListening && m_pListening != manager) {
        m_pListening->RemoveNotifier(this);
        m_pListening = nullptr;
    }
    CListContainerElementUI::SetManager(manager, parent, init);
    // Listens to the notifications of whichever window holds it.
    if (manager && init && !m_pListening) {
        m_pListening = manager;
        m_pListening->AddNotifier(this);
    }
}

void CComboEditContainerElementUI::DoInit() {
    RemoveAll();
    // The cached pointers are cleared before the build, so they stay null when the layout fails or
    // lacks one of the names.
    m_pText1 = m_pText2 = m_pDelayEdit = nullptr;
    CDialogBuilder builder;
    if (!builder.Create(kLayout, nullptr, m_pManager, this))
        ZLOG_ERROR("ui", "combo-edit row: %s", builder.GetLastError().c_str());
    m_pText1 = CContainerUI::FindControl("text1");
    m_pText2 = CContainerUI::FindControl("text2");
    m_pDelayEdit = CContainerUI::FindControl("delay_edit");
}

void CComboEditContainerElementUI::Notify(TNotifyUI& msg) {
    // Any selection change of the window counts, as the macro editor expects.
    if (msg.sType == notify::kSelectChanged)
        m_bChanged = true;
    else if (msg.sType == notify::kReturn && msg.pSender && msg.pSender == m_pDelayEdit)
        m_bChanged = true;
}

void CComboEditContainerElementUI::SetAttribute(const CDuiString& name, const CDuiString& value) {
    if (name == "normalimage" || name == "hotimage" || name == "selectedimage")
        return;
    CListContainerElementUI::SetAttribute(name, value);
}

} // namespace zorvek
