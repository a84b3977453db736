/*
 * Implements the macro panel as a horizontal layout that the dialog builder creates from its XML
 * tag, bridging a CMacroList (the stored macros) and a MacroEditor (the working rows) to the
 * DuiLib controls it finds by name. List operations go through m_list, then LoadMacroList rebuilds
 * the name list and SelectMacro loads the chosen macro's events into m_editor. Once SetMacroFolder
 * has made this panel the editor's view, the editor reports row changes through RowsReset,
 * RowInserted, RowRemoved, RowChanged and SelectionChanged, so the action list mirrors the
 * editor's rows index for index. m_recording gates editing: ShowEditable disables controls and
 * HandleEditorNotify refuses clicks while it is set.
 */
#include "devices/macro/CMacroControlUI.h"

#include "common/JsonFile.h"
#include "devices/macro/MacroControls.h"
#include "profiles/MacroEvents.h"
#include "ui/CDialogBuilder.h"
#include "ui/CEditUI.h"
#include "ui/CLabelUI.h"
#include "ui/CListContainerElementUI.h"
#include "ui/CListLabelElementUI.h"
#include "ui/CListUI.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"

#include <algorithm>

namespace zorvek::macros {

using namespace DuiLib;
using profiles::ListResult;
namespace names = controls;

namespace {

// Fixed height in pixels of every row, in both the name list and the action list.
constexpr int kRowHeight = 30;
// Width of each row's delay edit; kMaxDelayChars caps how many characters that edit takes, on top
// of the 0..kMaxDelay value range MakeRow sets.
constexpr int kDelayWidth = 70;
constexpr int kMaxDelayChars = 6;

// Factory handed to the dialog builder in Register, so each layout element with kXmlTag gets a new
// panel.
CControlUI* MakePanel() {
    return new CMacroControlUI;
}

// Looks the key up in the shared resource manager each call, so row labels follow the current
// language whenever ShowRow runs again.
std::string Translated(const std::string& key) {
    return CResourceManager::GetInstance().GetText(key);
}

// The mouse commands of the row menu: prefix and button bit.
struct MenuButton {
    const char* prefix;
    int bit;
};
// MenuInsert tests these prefixes in order; the bit is what the editor receives as the button,
// e.g. "middle_click" gives bit 4.
constexpr MenuButton kMenuButtons[] = {
    {"left_", 1}, {"right_", 2}, {"middle_", 4}, {"back_", 8}, {"forward_", 16},
};

// Indexed by the 0..3 direction RowText computes: left, right, up, down in that order.
const char* kMoveNames[] = {"mouse_move_to_left_text", "mouse_move_to_right_text",
                            "mouse_move_to_up_text", "mouse_move_to_down_text"};

} // namespace

void CMacroControlUI::Register() {
    CDialogBuilder::RegisterControl(kXmlTag, &MakePanel);
}

// Finds the panel by its fixed control name and checks its type through GetInterface rather than
// trusting the cast, so a page without the control, or with another class under that name, gives
// null.
CMacroControlUI* CMacroControlUI::Of(CControlUI& page) {
    CControlUI* panel = page.FindControl(names::kPanel);
    return panel ? static_cast<CMacroControlUI*>(panel->GetInterface(kInterface)) : nullptr;
}

// Both kClassName and kInterface answer with this panel, which Of relies on; any other name goes
// to the layout base.
void* CMacroControlUI::GetInterface(const CDuiString& name) {
    if (name == kClassName || name == kInterface)
        return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

// Row labels are rebuilt because RowText translates when a row is shown; the loop stops at the
// shorter of the list and the editor so a list out of step never indexes past the editor's rows.
void CMacroControlUI::ReloadText() {
    CHorizontalLayoutUI::ReloadText();
    if (CListUI* list = ActionList()) {
        for (int i = 0; i < list->GetCount() && i < m_editor.Count(); ++i)
            ShowRow(*list->GetItemAt(i), i);
    }
}

CListUI* CMacroControlUI::NameList() {
    return dynamic_cast<CListUI*>(Child(names::kNameList));
}

CListUI* CMacroControlUI::ActionList() {
    return dynamic_cast<CListUI*>(Child(names::kActionList));
}

// Does nothing when the layout lacks the named control, so every caller tolerates partial layouts.
void CMacroControlUI::Enable(const char* name, bool on) {
    if (CControlUI* control = Child(name))
        control->SetEnabled(on);
}

// ------------------------------------------------------------- macro list

void CMacroControlUI::SetMacroFolder(const std::string& folder) {
    m_folder = folder;
    m_list.SetMacroFolder(folder);
    // Makes this panel the editor's row view; editor changes reach the action list only from here
    // on.
    m_editor.SetView(this);
}

ListResult CMacroControlUI::LoadMacroList() {
    // The index is read before RemoveAll clears the list and is restored only if that position
    // still exists, so after a deletion it may land on a different macro.
    int selected = GetSelectedMacro();
    ListResult result = m_list.LoadMacroList();
    if (CListUI* list = NameList()) {
        list->RemoveAll();
        for (const profiles::MacroEntry& entry : m_list.Entries()) {
            auto* row = new CListLabelElementUI;
            // Entry names are user text, not resource keys, so they are shown as they are; the
            // entry id rides along as user data.
            row->SetResourceText(false);
            row->SetText(entry.name);
            row->SetUserData(entry.id);
            row->SetFixedHeight(kRowHeight);
            list->Add(row);
        }
        // Only the list's highlight is restored; the editor is not reloaded, so callers that
        // change the macro follow with SelectMacro or SelectMacroAt.
        if (selected >= 0 && selected < list->GetCount())
            list->SelectItem(selected, false, false);
    }
    return result;
}

// The list's selection counts only when it also indexes m_list's entries, so a stale row left
// after the entries changed reads as -1.
int CMacroControlUI::GetSelectedMacro() const {
    auto* list =
        dynamic_cast<CListUI*>(const_cast<CMacroControlUI*>(this)->Child(names::kNameList));
    int index = list ? list->GetCurSel() : -1;
    return index >= 0 && index < static_cast<int>(m_list.Entries().size()) ? index : -1;
}

ListResult CMacroControlUI::SelectMacroAt(int index) {
    if (CListUI* list = NameList()) {
        // Any out-of-range index, -1 included, clears the selection, so SelectMacro below loads an
        // empty editor.
        if (index >= 0 && index < list->GetCount())
            list->SelectItem(index, false, false);
        else
            list->UnSelectItem(-1, true);
    }
    return SelectMacro();
}

ListResult CMacroControlUI::SelectMacro() {
    int index = GetSelectedMacro();
    Json::Value events;
    // With no selection the events stay a null Json value and the result stays kDone, so the
    // editor is emptied and the name edit cleared instead of failing.
    ListResult result = ListResult::kDone;
    if (index >= 0)
        result = m_list.LoadMacroEvents(index, events);
    // Loading replaces any unsaved working rows.
    m_editor.Load(events);
    if (CControlUI* edit = Child(names::kNameEdit))
        edit->SetText(index >= 0 ? m_list.Entries()[static_cast<size_t>(index)].name
                                 : std::string());
    ShowEditable();
    return result;
}

// The editing areas and the buttons that need a macro follow the selection;
// while recording only the stop button works.
void CMacroControlUI::ShowEditable() {
    bool selected = GetSelectedMacro() >= 0;
    bool idle = !m_recording;
    for (const char* name :
         {names::kActionLayout, names::kMoveLayout, names::kExportButton, names::kDeleteButton,
          names::kRenameButton, names::kSaveButton, names::kCancelButton, names::kStartButton})
        Enable(name, selected && idle);
    // This group stays usable with no macro selected, so a macro can still be added or imported;
    // only recording disables it.
    for (const char* name : {names::kNameTab, names::kActionHeader, names::kDelayHeader,
                             names::kActionList, names::kAddButton, names::kImportButton,
                             names::kFixedCheck, names::kFixedEdit, names::kGlobalCheck})
        Enable(name, idle);
    // The action list sits in the idle group so recording's end re-enables it, but with no macro
    // it is turned back off: idle and nothing selected gives true from the loop, then false here.
    if (idle && !selected)
        Enable(names::kActionList, false);
    Enable(names::kStopButton, m_recording);
    // While recording, how to stop it takes the place of the pointer moves.
    if (CControlUI* hint = Child(names::kRecordHint))
        hint->SetVisible(m_recording);
    if (CControlUI* moves = Child(names::kMoveLayout))
        moves->SetVisible(!m_recording);
}

ListResult CMacroControlUI::AddMacro() {
    int index = -1;
    // index receives the new macro's position; the list is reloaded even on failure so the view
    // matches the stored list, and only success selects the new entry.
    ListResult result = m_list.AddMacro(&index);
    LoadMacroList();
    if (result == ListResult::kDone)
        SelectMacroAt(index);
    return result;
}

ListResult CMacroControlUI::RenameMacro() {
    int index = GetSelectedMacro();
    if (index < 0)
        return ListResult::kNoSelection;
    CControlUI* edit = Child(names::kNameEdit);
    // Without a name edit an empty name is passed, which per the header comes back as kBlankName.
    ListResult result = m_list.RenameMacro(index, edit ? edit->GetText() : std::string());
    if (result == ListResult::kDone)
        LoadMacroList();
    return result;
}

ListResult CMacroControlUI::SaveMacro() {
    int index = GetSelectedMacro();
    if (index < 0)
        return ListResult::kNoSelection;
    // On a failed save the working rows are left untouched, so nothing the user typed is lost.
    std::vector<profiles::MacroRow> rows = m_editor.SaveRows();
    ListResult result = m_list.SaveMacro(index, rows);
    if (result == ListResult::kDone) {
        // SelectMacro reloads the editor from the file and resets its selection, so the row index
        // is kept here and restored after, keeping the user's place across a save.
        int selected = m_editor.Selected();
        SelectMacro(); // the rows as saved: canonical delays, empty rows left out
        m_editor.Select(selected);
    }
    return result;
}

ListResult CMacroControlUI::CancelMacroEdit() {
    // Cancelling is reloading the selected macro from its file, which drops the working rows.
    return SelectMacro();
}

ListResult CMacroControlUI::ImportMacro(const std::string& path) {
    // An empty path means nothing to import and returns kDone without touching the list.
    if (path.empty())
        return ListResult::kDone;
    int index = -1;
    ListResult result = m_list.ImportMacro(path, &index);
    LoadMacroList();
    if (result == ListResult::kDone)
        SelectMacroAt(index);
    return result;
}

ListResult CMacroControlUI::ExportMacro(const std::string& path) {
    int index = GetSelectedMacro();
    // No selection or an empty path does nothing and still reports kDone.
    if (index < 0 || path.empty())
        return ListResult::kDone;
    return m_list.ExportMacro(index, path);
}

void CMacroControlUI::AfterDelete() {
    // The selection is cleared first so LoadMacroList does not restore the deleted macro's index
    // onto its successor; then the first remaining macro, or none, is shown.
    if (CListUI* list = NameList())
        list->UnSelectItem(-1, true);
    LoadMacroList();
    SelectMacroAt(m_list.Entries().empty() ? -1 : 0);
}

// ------------------------------------------------------------- recording

bool CMacroControlUI::FixedDelayChosen() const {
    // const_cast is needed because Child wraps the non-const FindControl; the option is only read.
    auto* check =
        dynamic_cast<COptionUI*>(const_cast<CMacroControlUI*>(this)->Child(names::kFixedCheck));
    return check && check->IsSelected();
}

bool CMacroControlUI::GlobalCaptureChosen() const {
    auto* check =
        dynamic_cast<COptionUI*>(const_cast<CMacroControlUI*>(this)->Child(names::kGlobalCheck));
    return check && check->IsSelected();
}

bool CMacroControlUI::ReadFixedDelay() {
    CControlUI* edit = Child(names::kFixedEdit);
    if (!edit)
        return false;
    // The editor parses and limits the text; the edit is then rewritten with the value the editor
    // kept, so text below the least shows the raised value and true comes back.
    bool raised = m_editor.SetFixedDelayText(edit->GetText());
    edit->SetText(std::to_string(m_editor.FixedDelay()));
    return raised;
}

void CMacroControlUI::BeginRecording(profiles::DelayMode mode, profiles::Placement placement,
                                     std::int64_t nowMs) {
    // Syncing first makes a non-Append placement work from the row the user sees highlighted.
    SyncSelection();
    m_editor.StartRecording(mode, placement, nowMs);
    // Set after the editor has started and before ShowEditable, which reads it to lock the editing
    // controls.
    m_recording = true;
    ShowEditable();
}

void CMacroControlUI::EndRecording() {
    m_recording = false;
    ShowEditable();
}

bool CMacroControlUI::RecordInput(const profiles::CapturedInput& input) {
    // Input arriving outside a recording is refused, so a late capture cannot change the rows.
    if (!m_recording)
        return false;
    bool changed = m_editor.Record(input);
    if (changed) {
        if (CListUI* list = ActionList(); list && m_editor.Count() > 0) {
            // With Append the newest row is last, e.g. 5 rows scroll to index 4; otherwise the
            // editor's selected row is scrolled to, and -1 scrolls nowhere.
            int shown = m_editor.Where() == profiles::Placement::Append ? m_editor.Count() - 1
                                                                        : m_editor.Selected();
            if (shown >= 0)
                list->EnsureVisible(shown);
        }
    }
    return changed;
}

CControlUI* CMacroControlUI::StopButton() {
    return Child(names::kStopButton);
}

// ---------------------------------------------------------------- editing

void CMacroControlUI::SyncSelection() {
    CListUI* list = ActionList();
    // The list, not the editor, holds the row the user clicked, so every editor command is
    // preceded by this copy; no list gives -1.
    m_editor.Select(list ? list->GetCurSel() : -1);
}

int CMacroControlUI::RowOfControl(CControlUI* control) {
    CListUI* list = ActionList();
    // Climbs from a control inside a row, such as its delay edit, to the child of the action list;
    // a control outside the list gives -1.
    while (control && list && control->GetParent() != list)
        control = control->GetParent();
    return control && list ? list->GetItemIndex(control) : -1;
}

long CMacroControlUI::MoveDistance(const char* edit) {
    CControlUI* field = Child(edit);
    // The distance uses the same parser as delay text; a missing field gives distance 0.
    return field ? profiles::ParseDelayText(field->GetText()) : 0;
}

bool CMacroControlUI::HandleEditorNotify(TNotifyUI& msg) {
    if (!msg.pSender)
        return false;
    const std::string name = msg.pSender->GetName();
    if (name == names::kRowDelay) {
        // Delay edits are handled even while recording; both typing and leaving the field store
        // the text on the row found by climbing from the edit.
        if (msg.sType == notify::kTextChanged || msg.sType == notify::kKillFocus)
            m_editor.SetDelayText(RowOfControl(msg.pSender), msg.pSender->GetText());
        return true;
    }
    if (name == names::kRow)
        return true; // the row menu is the window's
    // Everything below needs a click outside a recording; other notifications return false for the
    // window to handle.
    if (msg.sType != notify::kClick || m_recording)
        return false;
    SyncSelection();
    if (name == names::kUpButton)
        m_editor.MoveUp();
    else if (name == names::kDownButton)
        m_editor.MoveDown();
    else if (name == names::kTopButton)
        m_editor.MoveTop();
    else if (name == names::kBottomButton)
        m_editor.MoveBottom();
    else if (name == names::kDeleteRowButton)
        m_editor.DeleteSelected();
    else if (name == names::kDeleteAllButton)
        m_editor.DeleteAll();
    else {
        for (const names::MoveControl& move : names::kMoves) {
            if (name == move.button) {
                // The fixed-delay field is read into the editor before the move is inserted; its
                // raised flag is ignored here.
                ReadFixedDelay();
                m_editor.InsertMove(move.direction, MoveDistance(move.edit));
                return true;
            }
        }
        // Unknown click names return false so the window can handle them.
        return false;
    }
    return true;
}

bool CMacroControlUI::MenuInsert(const std::string& command) {
    for (const MenuButton& b : kMenuButtons) {
        // rfind at position 0 is a prefix test; e.g. "back_click" matches "back_", leaves "click"
        // and calls InsertClick(8).
        if (command.rfind(b.prefix, 0) != 0)
            continue;
        std::string action = command.substr(std::char_traits<char>::length(b.prefix));
        // A known prefix with an unknown action returns false at once, without trying the other
        // prefixes.
        if (action != "down" && action != "up" && action != "click")
            return false;
        SyncSelection();
        ReadFixedDelay();
        if (action == "click")
            m_editor.InsertClick(b.bit);
        else
            m_editor.InsertButton(b.bit, action == "down");
        return true;
    }
    return false;
}

// ------------------------------------------------------------------- rows

std::string CMacroControlUI::RowText(int index) const {
    // index must lie within the editor's rows; callers keep it below Count.
    const Json::Value& event = m_editor.Rows()[static_cast<size_t>(index)].event;
    profiles::MacroRowLook look = profiles::DescribeEvent(event);
    if (look.move) {
        int type = event["Type"].asInt();
        // kEventMoveY or type 3 give base 2, any other move type base 0, and a row not marked down
        // adds 1: kEventMoveY not down gives 3, "mouse_move_to_down_text".
        int direction = (type == profiles::kEventMoveY || type == 3 ? 2 : 0) + (look.down ? 0 : 1);
        return Translated(kMoveNames[direction]) + " " + look.text;
    }
    // Other rows show the event's name, translated only when DescribeEvent marks it as a key, then
    // the translated press or release word.
    std::string name = look.translated ? Translated(look.text) : look.text;
    return name + " " + Translated(look.down ? "macro_down_text" : "macro_up_text");
}

void CMacroControlUI::ApplyStyle(CControlUI& label, const char* style) {
    if (CPaintManagerUI* manager = GetManager()) {
        // An unknown style or a panel not yet attached to a paint manager leaves the label
        // unchanged.
        CDuiString list = manager->GetDefaultAttributeList(style);
        if (!list.empty())
            label.SetAttributeList(list);
    }
}

void CMacroControlUI::ShowRow(CControlUI& row, int index) {
    auto* container = dynamic_cast<CContainerUI*>(&row);
    // Rows with fewer than two children, which MakeRow never builds, are left alone.
    if (!container || container->GetCount() < 2)
        return;
    const profiles::MacroEditRow& data = m_editor.Rows()[static_cast<size_t>(index)];
    profiles::MacroRowLook look = profiles::DescribeEvent(data.event);
    CControlUI* label = container->GetItemAt(0);
    // Later attribute lists override earlier ones: press or release first, then keyboard or mouse,
    // then the text style for moves only.
    ApplyStyle(*label, look.down ? names::kDownStyle : names::kUpStyle);
    ApplyStyle(*label, look.keyboard ? names::kKeyboardStyle : names::kMouseStyle);
    if (look.move)
        ApplyStyle(*label, names::kTextStyle);
    label->SetText(RowText(index));
    container->GetItemAt(1)->SetText(data.delay);
    // The row also carries its event as formatted JSON text in its user data.
    row.SetUserData(json::StyledJsonText(data.event));
}

CControlUI* CMacroControlUI::MakeRow(int index) {
    auto* row = new CListContainerElementUI;
    row->SetName(names::kRow);
    row->SetFixedHeight(kRowHeight);
    auto* label = new CLabelUI;
    label->SetResourceText(false);
    label->SetTextPadding({24, 0, 0, 0}); // after the event's icon, 3 pixels in
    row->Add(label);
    auto* delay = new CEditUI;
    delay->SetName(names::kRowDelay);
    delay->SetFixedWidth(kDelayWidth);
    // The edit's limits mirror the editor's own; its kRowDelay name is how HandleEditorNotify
    // finds the row it belongs to.
    delay->SetNumberOnly(true);
    delay->SetMaxChar(kMaxDelayChars);
    delay->SetMinValue(0);
    delay->SetMaxValue(profiles::MacroEditor::kMaxDelay);
    row->Add(delay);
    // MakeRow reads the editor's row at index, so the editor must already hold it.
    ShowRow(*row, index);
    return row;
}

void CMacroControlUI::RowsReset() {
    CListUI* list = ActionList();
    if (!list)
        return;
    // Hidden while it fills: the rows are laid out once, not once per row.
    bool shown = list->IsOwnVisible();
    list->SetVisible(false);
    list->RemoveAll();
    for (int i = 0; i < m_editor.Count(); ++i)
        list->Add(MakeRow(i));
    // The list's own earlier visibility is restored rather than forced on.
    list->SetVisible(shown);
}

void CMacroControlUI::RowInserted(int index) {
    if (CListUI* list = ActionList())
        list->AddAt(MakeRow(index), index);
}

void CMacroControlUI::RowRemoved(int index) {
    if (CListUI* list = ActionList())
        list->RemoveAt(index);
}

void CMacroControlUI::RowChanged(int index) {
    CListUI* list = ActionList();
    // An index with no list row is ignored.
    if (CControlUI* row = list ? list->GetItemAt(index) : nullptr)
        ShowRow(*row, index);
}

void CMacroControlUI::SelectionChanged(int index) {
    CListUI* list = ActionList();
    if (!list)
        return;
    if (index < 0) {
        // -1 clears the highlight; any other index is selected without notification and scrolled
        // into view.
        list->UnSelectItem(-1, true);
    } else {
        list->SelectItem(index, false, false);
        list->EnsureVisible(index);
    }
}

} // namespace zorvek::macros
