/*
 * Connects a device page's key list, its key picture and the key-setting panel to the device's
 * working copy of key assignments. Bind finds the panel and list, and Refresh rebuilds the list
 * rows, marks changed keys on the picture and shows the device's panel key in the panel.
 * HandleNotify sends button clicks to KeyAssignActions, list selections to the device, and panel
 * notifications to the panel's own reactions. After a store or apply, Refresh shows the working
 * copy as it has just become.
 */
#include "devices/keyassign/KeyAssignPage.h"

#include "devices/ButtonNames.h"
#include "devices/CVanterUSBDevice.h"
#include "devices/keyassign/AssignmentNames.h"
#include "devices/keyassign/CKeySetControlUI.h"
#include "devices/keyassign/KeyAssignActions.h"
#include "devices/keyassign/KeySetControls.h"
#include "link/LinkResult.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CListTextElementUI.h"
#include "ui/CListUI.h"
#include "ui/CResourceManager.h"

#include <cstring>

namespace zorvek::keyassign {

using namespace DuiLib;
namespace names = controls;

namespace {

constexpr int kRowHeight = 28;
// Picture keys that raise the pointer's coming and going (the picture's own
// "key_" buttons show what they do in their tooltips).
constexpr const char* kHoverKey = "noviqms_key_";

std::string Translated(const std::string& key) {
    return CResourceManager::GetInstance().GetText(key);
}

bool StartsWith(const std::string& text, const char* prefix) {
    // rfind starting at position 0 can only match at the start, which makes this a prefix test.
    return text.rfind(prefix, 0) == 0;
}

// The panel's controls whose notifications need nothing more than being
// read when a button builds the assignment.
bool IsPanelChoice(const std::string& control) {
    // Panel notifications that fail this test are left alone by HandleNotify.
    return StartsWith(control, "keyset_") || StartsWith(control, names::kModifierOption);
}

} // namespace

void KeyAssignPage::Bind() {
    CControlUI* panel = m_device.FindControl(names::kPanel);
    // The panel is found through its interface string; if the control does not answer to it,
    // m_panel stays null.
    m_panel =
        panel ? static_cast<CKeySetControlUI*>(panel->GetInterface(CKeySetControlUI::kInterface))
              : nullptr;
    m_list = dynamic_cast<CListUI*>(m_device.FindControl(names::kKeyList));
    if (!m_panel)
        return;
    // The device type is set before the reset so that a keyboard has lost its DPI row before
    // anything is shown; the buttons stay off until a key is shown.
    m_panel->SetDeviceType(m_device.GetDeviceType());
    m_panel->ResetPanel();
    m_panel->EnableButtons(false);
}

// ------------------------------------------------------------------ showing

std::string KeyAssignPage::KeyText(int key) const {
    return Translated(KeyNameKey(m_device.GetDeviceType(), key));
}

std::string KeyAssignPage::FunctionText(int key) const {
    const std::vector<profiles::KeyAssignment>& keys = m_device.GetKeyAssignments();
    // A key outside the working copy has empty function text.
    if (key < 0 || key >= static_cast<int>(keys.size()))
        return {};
    return NameText(NameOf(CurrentOf(keys[static_cast<size_t>(key)]), m_device.Names().macros,
                           m_device.GetDeviceType()),
                    Translated);
}

int KeyAssignPage::RowOf(int key) const {
    if (!m_list)
        return -1;
    for (int i = 0; i < m_list->GetCount(); ++i) {
        // Each row carries its key number as its tag.
        if (CControlUI* row = m_list->GetItemAt(i); row && static_cast<int>(row->GetTag()) == key)
            return i;
    }
    return -1;
}

// One row per named key the device has: its name and what it does. Rows
// are made again only when the keys change.
void KeyAssignPage::FillList() {
    if (!m_list)
        return;
    std::vector<int> keys = NamedKeys(m_device);
    // The list counts as unchanged only when the row count and every tag match the named keys in
    // order.
    bool same = m_list->GetCount() == static_cast<int>(keys.size());
    for (size_t i = 0; same && i < keys.size(); ++i)
        same = static_cast<int>(m_list->GetItemAt(static_cast<int>(i))->GetTag()) == keys[i];
    if (!same) {
        m_list->RemoveAll();
        for (int key : keys) {
            auto* row = new CListTextElementUI;
            row->SetTag(static_cast<uintptr_t>(key));
            row->SetFixedHeight(kRowHeight);
            row->SetResourceText(false);
            m_list->Add(row);
        }
    }
    // Texts are always rewritten, because a key's function or the language may have changed while
    // the rows stayed the same.
    for (size_t i = 0; i < keys.size(); ++i) {
        auto* row = static_cast<CListTextElementUI*>(m_list->GetItemAt(static_cast<int>(i)));
        row->SetText(0, KeyText(keys[i]));
        row->SetText(1, FunctionText(keys[i]));
    }
    int selected = RowOf(m_device.PanelKey());
    if (selected >= 0)
        m_list->SelectItem(selected, false, false);
}

// A key whose function is not its default carries the mark; its tooltip
// says what it does.
void KeyAssignPage::MarkKeys() {
    const std::vector<profiles::KeyAssignment>& keys = m_device.GetKeyAssignments();
    for (size_t i = 0; i < keys.size(); ++i) {
        CDeviceKeyButtonUI* button = m_device.GetKeyButton(static_cast<int>(i));
        if (!button)
            continue;
        // Only the first three bytes of the assignment and its default are compared.
        bool changed = std::memcmp(keys[i].assignment, keys[i].defaultAssignment, 3) != 0;
        button->SetKeyFlag(changed ? 1 : 0);
        // The flag and the hidden mark always take opposite values: a changed key gets flag 1 and
        // a visible mark.
        button->SetKeySetMarkHidden(changed ? 0 : 1);
        std::string name = KeyText(static_cast<int>(i));
        // Unnamed keys keep whatever tooltip they already had.
        if (!name.empty())
            button->SetToolTip(name + ": " + FunctionText(static_cast<int>(i)));
    }
}

void KeyAssignPage::Refresh() {
    // Macro names are set first so that the panel's combo and labels already use them when ShowKey
    // runs.
    if (m_panel)
        m_panel->SetMacroNames(m_device.Names().macros);
    FillList();
    MarkKeys();
    ShowKey(m_device.PanelKey());
}

void KeyAssignPage::ShowKey(int key) {
    const std::vector<profiles::KeyAssignment>& keys = m_device.GetKeyAssignments();
    // For a key outside the working copy the title is cleared and the buttons are disabled, but
    // the panel keeps showing the last record.
    bool present = key >= 0 && key < static_cast<int>(keys.size());
    if (m_list) {
        int row = RowOf(key);
        if (row >= 0) {
            m_list->SelectItem(row, false, false);
            m_list->EnsureVisible(row);
        }
    }
    if (!m_panel)
        return;
    m_panel->SetKeyTitle(present ? KeyNameKey(m_device.GetDeviceType(), key) : std::string());
    m_panel->EnableButtons(present);
    if (present)
        m_panel->ShowKeyRecord(keys[static_cast<size_t>(key)]);
}

void KeyAssignPage::Retranslate() {
    FillList();
    MarkKeys();
}

// ------------------------------------------------------------ notifications

ControlOutcome KeyAssignPage::OnButton(const std::string& name) {
    // The page takes the click with no write result; the same outcome is returned when there is no
    // panel or the key is out of range.
    ControlOutcome outcome{true, std::nullopt};
    int key = m_device.PanelKey();
    const std::vector<profiles::KeyAssignment>& keys = m_device.GetKeyAssignments();
    if (!m_panel || key < 0 || key >= static_cast<int>(keys.size()))
        return outcome;
    // Default and Cancel only change what the panel shows; nothing is stored or written.
    if (name == names::kDefaultButton) {
        m_panel->ShowDefault();
    } else if (name == names::kCancelButton) {
        m_panel->ShowCurrent();
    } else if (name == names::kSaveButton) {
        StoreKey(m_device, key, m_panel->BuildAssignment());
        Refresh();
    } else if (name == names::kApplyButton) {
        // The window learns the outcome when the writes are over.
        outcome.write = link::kResultPending;
        // The callback keeps only the device pointer, not the page.
        CVanterUSBDevice* device = &m_device;
        ApplyKey(m_device, key, m_panel->BuildAssignment(), [device](const KeyWrite& w) {
            // An outcome whose key table was never written is reported as kResultOk.
            device->TellWritten(names::kApplyButton, w.keysWritten ? w.Result() : link::kResultOk,
                                w.messageKey, w.messageValue);
        });
        // This runs at once because ApplyKey has already changed the working copy, even though the
        // writes are not over yet.
        Refresh();
    }
    return outcome;
}

ControlOutcome KeyAssignPage::HandleNotify(TNotifyUI& msg) {
    // A notification without a sender gets the empty outcome.
    if (!msg.pSender)
        return {};
    const std::string& type = msg.sType;
    const std::string& control = msg.pSender->GetName();
    if (type == notify::kClick &&
        (control == names::kApplyButton || control == names::kSaveButton ||
         control == names::kDefaultButton || control == names::kCancelButton))
        return OnButton(control);
    if (type == notify::kItemSelect && msg.pSender == m_list) {
        // The row's tag is the key number, and the device's SelectKey decides what follows.
        CControlUI* row = m_list->GetItemAt(m_list->GetCurSel());
        if (row)
            m_device.SelectKey(static_cast<int>(row->GetTag()));
        return {true, std::nullopt};
    }
    ButtonName button;
    if ((type == notify::kMouseEnter || type == notify::kMouseLeave) &&
        ParseButtonName(control, button) && button.prefix == kHoverKey) {
        // The key under the pointer comes into view in the list.
        if (type == notify::kMouseEnter && m_list && RowOf(button.number) >= 0)
            m_list->EnsureVisible(RowOf(button.number));
        return {true, std::nullopt};
    }
    // Controls that are not panel choices are not taken by the page.
    if (!m_panel || !IsPanelChoice(control))
        return {};
    if (type == notify::kItemSelect && control == names::kFunctionCombo)
        m_panel->OnFunctionSelected();
    else if (type == notify::kItemSelect && control == names::kPlayModeCombo)
        m_panel->OnPlayModeSelected();
    else if (type == notify::kKillFocus)
        m_panel->OnEditDone(control);
    else if (type == notify::kKeyDown && control == names::kKeyEdit)
        m_panel->OnKeyCaptured(static_cast<int>(msg.wParam));
    return {true, std::nullopt};
}

} // namespace zorvek::keyassign
