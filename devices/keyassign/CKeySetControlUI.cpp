/*
 * Reads and writes the key-setting panel's controls as one set of values, turning them into an
 * assignment and back. Every control is looked up by name each time it is used, so a missing
 * control reads as a start value and is skipped when written. ShowKeyRecord keeps the key's
 * current and default assignment, and the Default and Cancel buttons show them again.
 * BuildAssignment reads the panel, clamps the values, shows the clamped numbers and builds the
 * result from them. SetDeviceType, SetMacroNames and ReloadText change what the combos offer and
 * rebuild the texts composed from language keys.
 */
#include "devices/keyassign/CKeySetControlUI.h"

#include "devices/keyassign/AssignmentNames.h"
#include "devices/keyassign/KeySetControls.h"
#include "devices/keyassign/LinuxKeyUsages.h"
#include "link/DeviceCatalog.h"
#include "ui/CComboUI.h"
#include "ui/CDialogBuilder.h"
#include "ui/CEditUI.h"
#include "ui/CListLabelElementUI.h"
#include "ui/COptionUI.h"
#include "ui/CResourceManager.h"
#include "ui/CTabLayoutUI.h"

#include <climits>

namespace zorvek::keyassign {

using namespace DuiLib;
namespace names = controls;

namespace {

// There are five modifier radio options, named kModifierOption followed by 0 to 4; ReadValues and
// ShowValues loop over all of them.
constexpr int kModifierOptions = 5;
constexpr int kComboRowHeight = 30;

// The layout builder calls this for each kXmlTag element once Register has run.
CControlUI* MakePanel() {
    return new CKeySetControlUI;
}

std::string Translated(const std::string& key) {
    return CResourceManager::GetInstance().GetText(key);
}

// The leading decimal digits of text (none: fallback), saturating.
int ParseNumber(const std::string& text, int fallback) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    // A sign is not a digit, so "-5" and "" both give the fallback, while "  42ms" gives 42.
    if (i == text.size() || text[i] < '0' || text[i] > '9')
        return fallback;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The check runs after every digit, so the long long cannot overflow: "99999999999" gives
        // INT_MAX.
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

// The range of a number edit of the panel, null for other names.
const Range* RangeOf(const std::string& edit) {
    // Only the number edits are listed here; combos and other edits get null, so OnEditDone leaves
    // them as typed.
    static const struct {
        const char* name;
        const Range* range;
    } kEdits[] = {
        {names::kSwingCount, &kCountRange},      {names::kSwingDelay, &kNibbleRange},
        {names::kSwingSpeed, &kNibbleRange},     {names::kWheelCount, &kCountRange},
        {names::kWheelDelay, &kNibbleRange},     {names::kWheelSpeed, &kNibbleRange},
        {names::kFireInterval, &kIntervalRange}, {names::kFireShots, &kShotsRange},
        {names::kRepeatEdit, &kRepeatRange},
    };
    for (const auto& e : kEdits) {
        if (edit == e.name)
            return e.range;
    }
    return nullptr;
}

int RowType(CControlUI* row) {
    // A combo row keeps its function type as decimal text in its user data; a null row or
    // non-numeric data counts as kTypeNone.
    return row ? ParseNumber(row->GetUserData(), kTypeNone) : kTypeNone;
}

} // namespace

CKeySetControlUI::~CKeySetControlUI() {
    // While a keyboard hides the DPI row, the combo no longer holds it and this pointer is the
    // only one left; it is null when the row is shown.
    delete m_hiddenDpiRow;
}

void CKeySetControlUI::Register() {
    CDialogBuilder::RegisterControl(kXmlTag, &MakePanel);
}

void* CKeySetControlUI::GetInterface(const CDuiString& name) {
    // Both names return this panel, which lets the page find it through kInterface.
    if (name == kClassName || name == kInterface)
        return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

// ------------------------------------------------------------------ controls

CControlUI* CKeySetControlUI::Child(const char* name) {
    return FindControl(name);
}

int CKeySetControlUI::ComboIndex(const char* name) {
    // A missing combo reads as row 0; an existing combo returns whatever GetCurSel reports,
    // including no selection.
    auto* combo = ChildAs<CComboUI>(name);
    return combo ? combo->GetCurSel() : 0;
}

void CKeySetControlUI::SelectCombo(const char* name, int index) {
    auto* combo = ChildAs<CComboUI>(name);
    if (!combo)
        return;
    // When an index cannot be selected (for example -1 for no macro), the old row is cleared
    // instead of being left selected.
    if (!combo->SelectItem(index, false, false))
        combo->UnSelectItem(combo->GetCurSel());
}

int CKeySetControlUI::EditNumber(const char* name, int fallback) {
    auto* edit = ChildAs<CEditUI>(name);
    // A missing edit, or text that does not start with a digit, gives the fallback.
    return edit ? ParseNumber(edit->GetText(), fallback) : fallback;
}

void CKeySetControlUI::SetEditNumber(const char* name, int value) {
    if (auto* edit = ChildAs<CEditUI>(name))
        edit->SetText(std::to_string(value));
}

// ---------------------------------------------------------------- operations

void CKeySetControlUI::ShowKeyRecord(const profiles::KeyAssignment& record) {
    // Both assignments are kept for the Default and Cancel buttons; until this runs, those buttons
    // show empty assignments.
    m_current = CurrentOf(record);
    m_default = DefaultOf(record);
    ShowCurrent();
}

void CKeySetControlUI::ShowDefault() {
    ShowAssignment(m_default);
}

void CKeySetControlUI::ShowCurrent() {
    ShowAssignment(m_current);
}

Assignment CKeySetControlUI::BuildAssignment() {
    PanelValues values = ReadValues();
    // The clamped values, not the raw ones, are shown and built from, so what the user sees is
    // what the assignment holds.
    PanelValues clamped = Clamped(values);
    ShowValues(clamped);
    return keyassign::BuildAssignment(clamped, m_current, static_cast<int>(m_macroNames.size()));
}

void CKeySetControlUI::ResetPanel() {
    PanelValues start;
    // The type is carried over from the combo as it stands; ShowValues never touches the function
    // combo.
    start.type = GetFunctionType();
    start.macro = 0;
    ShowValues(start);
    // The capture is cleared after ShowValues, and ShowCaptured then empties the capture field.
    m_captured = {};
    ShowCaptured();
}

void CKeySetControlUI::SetDeviceType(int type) {
    m_deviceType = type;
    auto* combo = ChildAs<CComboUI>(names::kFunctionCombo);
    if (!combo)
        return;
    // Only a keyboard hides the DPI row; any other device type puts it back.
    bool hide = type == link::kKindKeyboard;
    if (hide && !m_hiddenDpiRow) {
        for (int i = 0; i < combo->GetCount(); ++i) {
            if (RowType(combo->GetItemAt(i)) != kTypeDpi)
                continue;
            // The first DPI row is removed without being destroyed and kept with its index, so it
            // can be put back later or deleted by the destructor.
            m_hiddenDpiRow = combo->GetItemAt(i);
            m_hiddenDpiIndex = i;
            combo->Remove(m_hiddenDpiRow, true);
            break;
        }
    } else if (!hide && m_hiddenDpiRow) {
        // The combo may have fewer rows by now, so the old index is capped: a row that was at 6 in
        // a combo now holding 4 rows goes in at 4.
        combo->AddAt(m_hiddenDpiRow, std::min(m_hiddenDpiIndex, combo->GetCount()));
        m_hiddenDpiRow = nullptr;
    }
}

void CKeySetControlUI::SetMacroNames(const std::vector<std::string>& names) {
    // The names are kept even when there is no combo, because ShowOtherName names macros with
    // them.
    m_macroNames = names;
    auto* combo = ChildAs<CComboUI>(names::kMacroCombo);
    if (!combo)
        return;
    int selected = combo->GetCurSel();
    combo->RemoveAll();
    for (const std::string& name : names) {
        auto* row = new CListLabelElementUI;
        row->SetResourceText(false); // the user's own text
        row->SetText(name);
        row->SetFixedHeight(kComboRowHeight);
        combo->Add(row);
    }
    // The old selection stays if it still exists; otherwise the first row is chosen, so selected 3
    // with 2 names gives row 0, and no names gives no selection.
    if (selected >= 0 && selected < static_cast<int>(names.size()))
        combo->SelectItem(selected, false, false);
    else if (!names.empty())
        combo->SelectItem(0, false, false);
    // The label may name a macro, and the names have just changed.
    ShowOtherName();
}

void CKeySetControlUI::EnableButtons(bool on) {
    for (const char* name : {names::kApplyButton, names::kCancelButton, names::kSaveButton}) {
        if (CControlUI* button = Child(name))
            button->SetEnabled(on);
    }
}

void CKeySetControlUI::SetKeyTitle(const std::string& languageKey) {
    // The language key is kept so that ReloadText can translate it again after a language change.
    m_keyTitle = languageKey;
    if (CControlUI* label = Child(names::kKeyLabel))
        label->SetText(languageKey.empty() ? std::string() : Translated(languageKey));
}

// ------------------------------------------------------------------- values

PanelValues CKeySetControlUI::ReadValues() {
    PanelValues v;
    v.type = GetFunctionType();
    v.mouseButton = ComboIndex(names::kMouseCombo);
    v.swingDirection = ComboIndex(names::kSwingCombo);
    // Each missing or non-numeric edit falls back to the start value of its PanelValues field.
    v.swingCount = EditNumber(names::kSwingCount, v.swingCount);
    v.swingDelay = EditNumber(names::kSwingDelay, v.swingDelay);
    v.swingSpeed = EditNumber(names::kSwingSpeed, v.swingSpeed);
    v.wheelDirection = ComboIndex(names::kWheelCombo);
    v.wheelCount = EditNumber(names::kWheelCount, v.wheelCount);
    v.wheelDelay = EditNumber(names::kWheelDelay, v.wheelDelay);
    v.wheelSpeed = EditNumber(names::kWheelSpeed, v.wheelSpeed);
    v.dpi = ComboIndex(names::kDpiCombo);
    v.fireInterval = EditNumber(names::kFireInterval, v.fireInterval);
    v.fireShots = EditNumber(names::kFireShots, v.fireShots);
    v.captured = m_captured;
    v.modifierOption = 0;
    // If several options are selected the last one wins; with none selected the option is 0.
    for (int i = 0; i < kModifierOptions; ++i) {
        auto* option =
            ChildAs<COptionUI>((std::string(names::kModifierOption) + std::to_string(i)).c_str());
        if (option && option->IsSelected())
            v.modifierOption = i;
    }
    v.media = ComboIndex(names::kMediaCombo);
    v.system = ComboIndex(names::kSystemCombo);
    auto* macros = ChildAs<CComboUI>(names::kMacroCombo);
    // A missing macro combo reads as -1, not the 0 that ComboIndex would give, so no macro is
    // chosen.
    v.macro = macros ? macros->GetCurSel() : -1;
    v.macroMode = ComboIndex(names::kPlayModeCombo);
    v.macroRepeat = EditNumber(names::kRepeatEdit, v.macroRepeat);
    v.gun = ComboIndex(names::kGunCombo);
    v.shortcut = ComboIndex(names::kShortcutCombo);
    return v;
}

void CKeySetControlUI::ShowValues(const PanelValues& v) {
    SelectCombo(names::kMouseCombo, v.mouseButton);
    SelectCombo(names::kSwingCombo, v.swingDirection);
    SetEditNumber(names::kSwingCount, v.swingCount);
    SetEditNumber(names::kSwingDelay, v.swingDelay);
    SetEditNumber(names::kSwingSpeed, v.swingSpeed);
    SelectCombo(names::kWheelCombo, v.wheelDirection);
    SetEditNumber(names::kWheelCount, v.wheelCount);
    SetEditNumber(names::kWheelDelay, v.wheelDelay);
    SetEditNumber(names::kWheelSpeed, v.wheelSpeed);
    SelectCombo(names::kDpiCombo, v.dpi);
    SetEditNumber(names::kFireInterval, v.fireInterval);
    SetEditNumber(names::kFireShots, v.fireShots);
    for (int i = 0; i < kModifierOptions; ++i) {
        auto* option =
            ChildAs<COptionUI>((std::string(names::kModifierOption) + std::to_string(i)).c_str());
        if (option)
            option->Selected(i == v.modifierOption, false);
    }
    SelectCombo(names::kMediaCombo, v.media);
    SelectCombo(names::kSystemCombo, v.system);
    SelectCombo(names::kMacroCombo, v.macro);
    SelectCombo(names::kPlayModeCombo, v.macroMode);
    SetEditNumber(names::kRepeatEdit, v.macroRepeat);
    SelectCombo(names::kGunCombo, v.gun);
    SelectCombo(names::kShortcutCombo, v.shortcut);
    // Selecting the play mode above raises no notification, so the visibility of the repeat row is
    // updated here by hand.
    OnPlayModeSelected();
}

void CKeySetControlUI::ShowAssignment(Assignment a) {
    // ValuesOf is given the panel's present values along with a.
    PanelValues v = ValuesOf(a, ReadValues());
    // The capture is kept only for a keyboard assignment; any other type clears it, so the field
    // shows no stale key.
    m_captured = v.type == kTypeKeyboard ? v.captured : Assignment{};
    ShowValues(v);
    ShowCaptured();
    // The type is set last because ShowOtherName reads the function combo, so the label follows
    // the new type.
    ShowFunctionType(v.type);
}

void CKeySetControlUI::ShowFunctionType(int type) {
    if (auto* combo = ChildAs<CComboUI>(names::kFunctionCombo)) {
        int row = -1;
        // The loop does not break, so the last matching row wins; kTypeNone never matches and
        // always clears the selection.
        for (int i = 0; i < combo->GetCount(); ++i) {
            if (RowType(combo->GetItemAt(i)) == type && type != kTypeNone)
                row = i;
        }
        if (row < 0 || !combo->SelectItem(row, false, false))
            combo->UnSelectItem(combo->GetCurSel());
    }
    if (auto* tabs = ChildAs<CTabLayoutUI>(names::kTabs)) {
        // A type between none and off that has a tab of that index shows its own page, and
        // anything else shows page 0: type 3 with 5 tabs shows page 3, while kTypeOff, or type 7
        // with 5 tabs, shows page 0.
        bool page = type > kTypeNone && type < kTypeOff && type < tabs->GetCount();
        tabs->SelectItem(page ? type : 0);
    }
    ShowOtherName();
}

int CKeySetControlUI::GetFunctionType() {
    auto* combo = ChildAs<CComboUI>(names::kFunctionCombo);
    if (!combo)
        return kTypeNone;
    // With no selection RowType is given whatever GetItemAt returns for that index, and it turns a
    // null row into kTypeNone.
    return RowType(combo->GetItemAt(combo->GetCurSel()));
}

// The empty page names what the key does when the panel has no page for it.
void CKeySetControlUI::ShowOtherName() {
    CControlUI* label = Child(names::kOtherLabel);
    if (!label)
        return;
    int type = GetFunctionType();
    // Types that have their own page need no label.
    if (type != kTypeNone && type != kTypeOff) {
        label->SetText("");
        return;
    }
    // kTypeOff is named as an empty assignment; kTypeNone names m_current, the stored function
    // that has no page on the panel.
    Assignment shown = type == kTypeOff ? Assignment{} : m_current;
    label->SetText(NameText(NameOf(shown, m_macroNames, m_deviceType), Translated));
}

void CKeySetControlUI::ShowCaptured() {
    auto* edit = ChildAs<CEditUI>(names::kKeyEdit);
    if (!edit)
        return;
    if (m_captured.kind == kind::kNone) {
        edit->SetText("");
        return;
    }
    // The captured key is named without macro names and with the default device type.
    edit->SetText(NameText(NameOf(m_captured), Translated));
}

// --------------------------------------------------------------- reactions

void CKeySetControlUI::OnFunctionSelected() {
    // This applies the same tab rule as ShowFunctionType but leaves the combo as the user set it.
    int type = GetFunctionType();
    if (auto* tabs = ChildAs<CTabLayoutUI>(names::kTabs)) {
        bool page = type > kTypeNone && type < kTypeOff && type < tabs->GetCount();
        tabs->SelectItem(page ? type : 0);
    }
    ShowOtherName();
}

void CKeySetControlUI::OnPlayModeSelected() {
    if (CControlUI* layout = Child(names::kRepeatLayout))
        layout->SetVisible(ComboIndex(names::kPlayModeCombo) == kRepeatMode);
}

void CKeySetControlUI::OnEditDone(const std::string& edit) {
    const Range* range = RangeOf(edit);
    auto* control = ChildAs<CEditUI>(edit.c_str());
    // Edits that are not in the RangeOf table, and edits whose control is missing, are left as
    // typed.
    if (!range || !control)
        return;
    // Non-numeric text becomes the range minimum before clamping, so "abc" gives min and a number
    // above the range gives max.
    SetEditNumber(edit.c_str(), range->Clamp(ParseNumber(control->GetText(), range->min)));
}

bool CKeySetControlUI::OnKeyCaptured(int linuxKeyCode) {
    Assignment key = AssignmentOfLinuxKey(linuxKeyCode);
    // An unknown key leaves the earlier capture in place, and false tells the caller it was not
    // taken.
    if (key.kind == kind::kNone)
        return false;
    m_captured = key;
    ShowCaptured();
    return true;
}

void CKeySetControlUI::ReloadText() {
    // The base reloads its own texts first; the texts composed here are then rebuilt from the
    // stored state.
    CHorizontalLayoutUI::ReloadText();
    SetKeyTitle(m_keyTitle);
    ShowCaptured();
    ShowOtherName();
}

} // namespace zorvek::keyassign
