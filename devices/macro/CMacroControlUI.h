#pragma once

#include "profiles/CMacroList.h"
#include "profiles/MacroEditor.h"
#include "ui/CHorizontalLayoutUI.h"

#include <string>
#include <vector>

namespace DuiLib {
class CListUI;
} // namespace DuiLib

namespace zorvek::macros {

// The macro panel of a keyboard or mouse page ("MacroControlItem", layout
// tag "MacroControl", content "MacroSetControlUI"): the device's macros
// (add, rename, delete, import, export) and the events of the selected one
// as rows, which the user records, edits and saves. The rows are the
// working copy (profiles::MacroEditor) until "save"; selecting a macro,
// cancel or delete drops it.
//
// A view over CMacroList and MacroEditor: confirmations, dialogs, messages
// and the input capture are the main window's. Every control may be
// missing. Setting a control from here raises no notification.
// User-interface thread only.
class CMacroControlUI : public DuiLib::CHorizontalLayoutUI, public profiles::IMacroRowsView {
public:
    static constexpr const char* kClassName = "MacroControlUI";
    static constexpr const char* kXmlTag = "MacroControl";
    static constexpr const char* kInterface = "MacroControl";

    // Registers the class with the layout builder under kXmlTag. Idempotent.
    static void Register();
    // The panel on a device page; null when the page has none.
    static CMacroControlUI* Of(DuiLib::CControlUI& page);

    DuiLib::CDuiString GetClass() const override { return kClassName; }
    void* GetInterface(const DuiLib::CDuiString& name) override;
    void ReloadText() override;

    // The macro list.
    void SetMacroFolder(const std::string& folder);
    const std::string& MacroFolder() const { return m_folder; }
    // Fills the name list from "macro.config", keeping the selected index
    // when it still exists.
    profiles::ListResult LoadMacroList();
    profiles::CMacroList& List() { return m_list; }
    std::vector<std::string> GetMacroNames() const { return m_list.GetMacroNames(); }
    int GetSelectedMacro() const;
    // Selects macro index (-1: none) and shows it.
    profiles::ListResult SelectMacroAt(int index);
    // Shows the selected macro: its rows from its file (none for a macro
    // not saved yet), its name in the name edit, the editing areas enabled.
    profiles::ListResult SelectMacro();
    // The list operations; the new or imported macro is selected.
    profiles::ListResult AddMacro();
    profiles::ListResult RenameMacro(); // the name edit's text; kBlankName for a blank one
    profiles::ListResult SaveMacro();
    profiles::ListResult CancelMacroEdit();
    profiles::ListResult ImportMacro(const std::string& path);
    profiles::ListResult ExportMacro(const std::string& path);
    // The list and the rows after the selected macro was deleted elsewhere:
    // the first macro left is selected.
    void AfterDelete();

    // Recording. The fixed delay field read as the fixed delay: true when
    // it was below the least and was raised (the user is told).
    bool ReadFixedDelay();
    bool FixedDelayChosen() const; // "macro_check_time" is selected
    // "macro_check_global" is selected: every keyboard and mouse of the
    // machine is recorded, without a grab.
    bool GlobalCaptureChosen() const;
    // The recording starts with the delay mode and placement: the editing
    // controls wait until it ends.
    void BeginRecording(profiles::DelayMode mode, profiles::Placement placement,
                        std::int64_t nowMs);
    void EndRecording();
    bool IsRecording() const { return m_recording; }
    bool RecordInput(const profiles::CapturedInput& input);
    DuiLib::CControlUI* StopButton();

    // The editor's own controls ("macro_btn_up" ... "macro_btn_deleteall",
    // the move buttons, the rows' delay fields, a click of a row): true
    // when msg was one of them.
    bool HandleEditorNotify(DuiLib::TNotifyUI& msg);
    // A mouse command of the row menu ("left_down", "back_click", ...):
    // true when it was one.
    bool MenuInsert(const std::string& command);

    profiles::MacroEditor& Editor() { return m_editor; }
    DuiLib::CListUI* ActionList();

    // IMacroRowsView.
    void RowsReset() override;
    void RowInserted(int index) override;
    void RowRemoved(int index) override;
    void RowChanged(int index) override;
    void SelectionChanged(int index) override;

private:
    DuiLib::CControlUI* Child(const char* name) { return FindControl(name); }
    DuiLib::CListUI* NameList();
    void Enable(const char* name, bool on);
    void ShowEditable();
    void SyncSelection();
    DuiLib::CControlUI* MakeRow(int index);
    void ShowRow(DuiLib::CControlUI& row, int index);
    std::string RowText(int index) const;
    void ApplyStyle(DuiLib::CControlUI& label, const char* style);
    int RowOfControl(DuiLib::CControlUI* control);
    long MoveDistance(const char* edit);

    std::string m_folder;
    profiles::CMacroList m_list;
    profiles::MacroEditor m_editor;
    bool m_recording = false;
};

} // namespace zorvek::macros
