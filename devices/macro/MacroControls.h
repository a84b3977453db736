/*
 * Holds the control names the macro panel looks up in its layout, the names it gives the rows it
 * builds, and the attribute-list names that style row labels. CMacroControlUI finds every control
 * with FindControl by these strings, so a name that differs from the layout leaves that control
 * unfound and the panel skips it.
 */
#pragma once

// Control names of the macro panel ("MacroControlItem", sub-layout
// "MacroSetControlUI") and of the rows it makes.
namespace zorvek::macros::controls {

// Of looks up the panel on a device page by this name.
inline constexpr const char* kPanel = "MacroControlItem";
inline constexpr const char* kNameList = "macro_name_list";
inline constexpr const char* kNameTab = "macro_name_tab";
inline constexpr const char* kNameEdit = "macro_edit_macroname";
inline constexpr const char* kActionList = "macro_action_list";
inline constexpr const char* kActionLayout = "macro_action_layout";
inline constexpr const char* kMoveLayout = "mouse_move_layout";
inline constexpr const char* kActionHeader = "macro_tab_macroaction_edit";
inline constexpr const char* kDelayHeader = "macro_tab_macrodelay_edit";
// FixedDelayChosen reads this option; ReadFixedDelay rewrites kFixedEdit with the value the editor
// kept.
inline constexpr const char* kFixedCheck = "macro_check_time";
inline constexpr const char* kFixedEdit = "macro_fixed_time_edit";
inline constexpr const char* kGlobalCheck = "macro_check_global";
// Shown only while recording, in place of kMoveLayout.
inline constexpr const char* kRecordHint = "macro_record_hint";

inline constexpr const char* kAddButton = "macro_btn_name_add";
inline constexpr const char* kDeleteButton = "macro_btn_name_sub";
inline constexpr const char* kRenameButton = "macro_btn_name_edit";
inline constexpr const char* kSaveButton = "macro_btn_save";
inline constexpr const char* kCancelButton = "macro_btn_cancel";
inline constexpr const char* kImportButton = "macro_btn_import";
inline constexpr const char* kExportButton = "macro_btn_export";
inline constexpr const char* kStartButton = "macro_btn_starredio";
inline constexpr const char* kStopButton = "macro_btn_stopredio";
inline constexpr const char* kUpButton = "macro_btn_up";
inline constexpr const char* kDownButton = "macro_btn_down";
inline constexpr const char* kTopButton = "macro_btn_uptop";
inline constexpr const char* kBottomButton = "macro_btn_downbottom";
inline constexpr const char* kDeleteRowButton = "macro_btn_delete";
inline constexpr const char* kDeleteAllButton = "macro_btn_deleteall";

// The pointer moves: button, distance field, direction (0 left, 1 right,
// 2 up, 3 down).
struct MoveControl {
    const char* button;
    const char* edit;
    int direction;
};
// HandleEditorNotify matches a click's sender against button, parses the distance from edit and
// passes direction to InsertMove.
inline constexpr MoveControl kMoves[] = {
    {"macro_inset_moveleftkey_btn", "mouse_x_left_edit", 0},
    {"macro_inset_moverightkey_btn", "mouse_x_right_edit", 1},
    {"macro_inset_moveupkey_btn", "mouse_y_up_edit", 2},
    {"macro_inset_movedownkey_btn", "mouse_y_down_edit", 3},
};

// A row of the event list and its delay field.
inline constexpr const char* kRow = "macro_action";
// MakeRow names each row's delay edit with this; HandleEditorNotify stores its text as that row's
// delay.
inline constexpr const char* kRowDelay = "macro_delay";
inline constexpr const char* kRowMenu = "XML\\Menus\\macro_action_menu.xml";

// Styles of the rows' labels (attribute lists of the panel's layout).
inline constexpr const char* kDownStyle = "macro_label_down_style";
inline constexpr const char* kUpStyle = "macro_label_up_style";
inline constexpr const char* kKeyboardStyle = "macro_label_keyboard_style";
inline constexpr const char* kMouseStyle = "macro_label_mouse_style";
// Applied last, and only to move rows, after the press and device styles.
inline constexpr const char* kTextStyle = "macro_label_text_style";

} // namespace zorvek::macros::controls
