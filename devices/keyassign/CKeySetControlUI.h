#pragma once

#include "devices/keyassign/Assignment.h"
#include "devices/keyassign/PanelRules.h"
#include "profiles/ProfileRecords.h"
#include "ui/CHorizontalLayoutUI.h"

#include <string>
#include <vector>

namespace DuiLib {
class CComboUI;
class CEditUI;
} // namespace DuiLib

namespace zorvek::keyassign {

// The key-setting panel of a keyboard or mouse page ("KeySetControlItem",
// layout tag "KeySetControl"; its content is the sub-layout
// "KeySetControlUI"): the function of one key, chosen by its function type
// and that type's fields. It builds the assignment the user describes and
// shows a stored one; the device page decides what becomes of it.
//
// A view: the device owns the key assignments. Controls are found by name
// when used and may be missing (a missing field reads as its start value).
// Setting a control from here raises no notification. User-interface thread
// only.
class CKeySetControlUI : public DuiLib::CHorizontalLayoutUI {
public:
    static constexpr const char* kClassName = "KeySetControlUI";
    static constexpr const char* kXmlTag = "KeySetControl";
    static constexpr const char* kInterface = "KeySetControl";

    ~CKeySetControlUI() override;
    // Registers the class with the layout builder under kXmlTag. Idempotent.
    static void Register();

    DuiLib::CDuiString GetClass() const override { return kClassName; }
    void* GetInterface(const DuiLib::CDuiString& name) override;

    // Keeps the key's current and default assignment and shows the current
    // one.
    void ShowKeyRecord(const profiles::KeyAssignment& record);
    void ShowDefault();
    void ShowCurrent();
    // The assignment the panel describes; the numbers it read are shown
    // again as they were taken (clamped to their ranges).
    Assignment BuildAssignment();
    // Every field to its start value.
    void ResetPanel();
    // 1 keyboard (no DPI functions), 2 mouse.
    void SetDeviceType(int type);
    int GetDeviceType() const { return m_deviceType; }
    // The macros the macro combo offers, in macro-number order.
    void SetMacroNames(const std::vector<std::string>& names);
    // Enables or disables the apply, cancel and save-to-profile buttons.
    void EnableButtons(bool on);
    // The name of the key shown (a language key; empty: none).
    void SetKeyTitle(const std::string& languageKey);

    Assignment Current() const { return m_current; }
    Assignment Default() const { return m_default; }

    // The panel's values, and an assignment shown in them.
    PanelValues ReadValues();
    void ShowAssignment(Assignment a);
    // The function type shown (combo row and page); kTypeNone for none.
    void ShowFunctionType(int type);
    int GetFunctionType();

    // The reactions to the panel's own controls.
    // "keyset_function_combo" chose a type: its page shows.
    void OnFunctionSelected();
    // "keyset_macro_over_combo": the repeat count shows for its last row.
    void OnPlayModeSelected();
    // An edit lost the focus: its number is shown clamped to its range.
    void OnEditDone(const std::string& edit);
    // A key pressed in the capture field (Linux key code): the field shows
    // and keeps it; a key the devices have no usage for is ignored. True
    // when taken.
    bool OnKeyCaptured(int linuxKeyCode);
    // The key in the capture field (kind 0: none).
    Assignment Captured() const { return m_captured; }

    // Language changes: the texts the panel composes are made again.
    void ReloadText() override;

private:
    DuiLib::CControlUI* Child(const char* name);
    template <class T>
    T* ChildAs(const char* name) {
        return dynamic_cast<T*>(Child(name));
    }
    int ComboIndex(const char* name);
    void SelectCombo(const char* name, int index);
    int EditNumber(const char* name, int fallback);
    void SetEditNumber(const char* name, int value);
    void ShowValues(const PanelValues& values);
    void ShowCaptured();
    void ShowOtherName();

    int m_deviceType = 0;
    Assignment m_current;
    Assignment m_default;
    Assignment m_captured;
    std::string m_keyTitle;
    std::vector<std::string> m_macroNames;
    // The DPI row of the function combo while a keyboard hides it.
    DuiLib::CControlUI* m_hiddenDpiRow = nullptr;
    int m_hiddenDpiIndex = -1;
};

} // namespace zorvek::keyassign
