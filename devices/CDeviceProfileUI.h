#pragma once

#include "profiles/CProfileList.h"
#include "profiles/ProfileResult.h"
#include "ui/CHorizontalLayoutUI.h"

#include <string>
#include <vector>

namespace DuiLib {
class CComboUI;
class CControlUI;
} // namespace DuiLib

namespace zorvek {

// The profile panel of a device page ("DeviceProfileItem"): the combo of the
// device's profiles, the name edit, the profile menu and the page's function
// tabs, over the device's profile list ("ProfileList.ini").
//
// The list object (profiles::CProfileList) does the file work and writes
// every change at once, so the files are the shared truth; the combo shows
// the same entries in the same order (one 30-pixel row per profile, its name
// as text and tooltip, never translated). Every control may be missing: the
// operations then work on the list alone. User-interface thread only.
class CDeviceProfileUI : public DuiLib::CHorizontalLayoutUI {
public:
    static constexpr const char* kClassName = "DeviceProfileUI";
    static constexpr const char* kXmlTag = "DeviceProfile";
    static constexpr int kMaxProfiles = profiles::CProfileList::kMaxProfiles;
    static constexpr int kItemHeight = 30;

    // RenameProfile's answers.
    static constexpr int kRenameFailed = -1; // no selection or a file write failed
    static constexpr int kRenameInUse = 0;   // another profile has the name
    static constexpr int kRenameDone = 1;
    static constexpr int kRenameBlank = 2; // empty or white space only

    // Registers the class with the layout builder under kXmlTag. Idempotent.
    static void Register();

    DuiLib::CDuiString GetClass() const override { return kClassName; }
    void* GetInterface(const DuiLib::CDuiString& name) override;

    // Set up by the device while it builds its page, in this order.
    void SetDeviceKind(int kind);
    int GetDeviceKind() const { return m_kind; }
    // dataFolder ends with '/'; defaultProfilePath is the device's default profile.
    void SetProfileFolders(const std::string& dataFolder, const std::string& defaultProfilePath);
    // Loads the list (a new one with one default profile when it is missing,
    // unreadable or empty), relabels default names into the interface
    // language, fills the combo, selects the saved profile without
    // notification and shows the function tabs of the device kind.
    void InitProfileList();
    // What InitProfileList has to tell the user, once: its refusal (kDone
    // when none) with the file it is about, and the list's notices (a
    // repair, a parted identifier). Empty after the first call until the
    // next InitProfileList.
    struct LoadReport {
        profiles::ListResult result = profiles::ListResult::kDone;
        std::string path;
        std::vector<profiles::ListNotice> notices;
    };
    LoadReport TakeLoadReport();
    // The selected profile's identifier (names its file); empty before
    // InitProfileList.
    std::string GetCurrentProfileId() const;

    // Interface language index of new default names. Until it is set, the
    // stored language (English when none) is taken at InitProfileList.
    void SetLanguage(int language);
    int GetLanguage() const { return m_language; }

    // The combo's selected index (the list's when the page has no combo);
    // -1 when none.
    int GetSelectedIndex() const;
    // Selects entry index: the combo row (reporting "itemselect" only when
    // notify is set), the name edit, the list's saved selection and the
    // current identifier.
    profiles::ListResult SelectProfile(int index, bool notify);
    // kLimit when 50 profiles exist (the window shows "message_text_30").
    // Add and copy keep the current selection; add makes the new profile the
    // one selected at the next start.
    profiles::ListResult AddProfile();
    profiles::ListResult CopyProfile();
    // A profile file carrying "profilename" and "profileUUID" (else kBadFile).
    profiles::ListResult ImportProfile(const std::string& path);
    profiles::ListResult ExportProfile(const std::string& path) const;
    // Deletes the selected profile (never the last one) and selects the one
    // before it (index 0 stays 0) without notification; the current
    // identifier follows, so nothing writes to the deleted profile's file.
    profiles::ListResult DeleteProfile();
    // kRenameDone, kRenameInUse, kRenameBlank or kRenameFailed; the list's
    // own result goes to result when given.
    int RenameProfile(const std::string& name, profiles::ListResult* result = nullptr);
    // Overwrites the selected profile with the default profile (its name and
    // identifier stay; a headset keeps its user equaliser presets).
    profiles::ListResult ResetProfile();

    // Entry count of the list file; profile file of entry i (empty when out
    // of range).
    int GetProfileCount() const;
    std::string GetProfilePathAt(int index) const;

    // Text of "device_profile_name_edit" (empty without the control).
    std::string GetNameEditText() const;
    void SetNameEditText(const std::string& text);

    // Language change: default names of language from become those of
    // language to, in the files and in the combo.
    profiles::ListResult ChangeLanguage(int from, int to);
    // Combo rows named with from's default pattern get to's (same number);
    // the name edit shows the selected row's text.
    void RelabelDefaultNames(int from, int to);

    // "profile_menu_layout", folded out by "profile_fun_spread_btn". While
    // the menu is out the button shows the layout's "openforeimage" and
    // "openhotforeimage" (when it names them).
    void SetProfileMenuVisible(bool on);
    bool IsProfileMenuVisible() const;

    // Hides and shows the function tabs of the device kind.
    void ShowFunctionTabs();

    const profiles::CProfileList& List() const { return m_list; }

private:
    DuiLib::CComboUI* Combo() const;
    DuiLib::CControlUI* Find(const char* name) const;
    // A function tab: in the panel, else in the enclosing device page.
    DuiLib::CControlUI* FindTab(const char* name) const;
    void FillCombo();
    void AppendItem(const std::string& name);
    void SetItemText(int index, const std::string& name);
    // The combo row and name edit of the list's current selection.
    void ShowSelection();
    void ShowSpreadButton(bool open);
    profiles::ListResult Appended(profiles::ListResult result);

    int m_kind = 0;
    int m_language = -1;
    profiles::CProfileList m_list;
    LoadReport m_loadReport;
};

} // namespace zorvek
