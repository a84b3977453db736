#pragma once

#include "profiles/ProfileResult.h"

#include <json/json.h>
#include <string>
#include <vector>

namespace zorvek::profiles {

// One entry of a device's profile list.
struct ProfileEntry {
    std::string name; // "profilename", UTF-8
    std::string id;   // "profileUUID": names the profile file id + ".Json"
};

// The profile list of one device ("ProfileList.ini" in its data folder, a
// JSON document) and the profile operations on it: start-up repair and
// relabelling, add, copy, import, export, delete, rename, reset, select.
// The object holds the displayed order of the profiles (the profile panel
// mirrors it) and writes every change to the list file and the profile files
// at once, so the files are the shared truth. Confirmations are the caller's
// business; refusals come back as ListResult values.
//
// Identifiers read from the list that are not plain file names (see
// IsSafeId) are dropped at start-up and reported by RefusedIds().
//
// Nothing the program could not read is written over. A list file that
// cannot be read (permissions, a folder in its place) is left alone, and
// every operation then refuses with the same result. A list that cannot be
// parsed, is too large or names refused identifiers is rebuilt: the old file
// is kept as ".broken" and the profile files of the folder, which carry
// their own names and identifiers, are found again. Entries that share an
// identifier are parted at load (the later one gets a copy of the file).
// Not thread-safe.
class CProfileList {
public:
    static constexpr int kMaxProfiles = 50;

    void SetDeviceKind(int kind) { m_kind = kind; }
    // The data folder and the device's default profile.
    void SetProfileFolders(const std::string& dataFolder, const std::string& defaultProfilePath);
    // The interface language index (names of new default profiles).
    void SetLanguage(int language) { m_language = language; }
    int GetLanguage() const { return m_language; }

    // Loads the list, relabels default names into the current language and
    // selects the saved profile. A missing, empty or damaged list is rebuilt
    // from the profile files found in the folder, or with one default
    // profile when there are none; stale temporary files of killed saves are
    // removed. kUnreadable or kNotRegular (FailedPath() names the list) when
    // the list file cannot be read: nothing is written, and there are no
    // entries. With readOnly nothing at all is written: the entries are what
    // the repair would give (a profile not created yet has an empty
    // identifier) and Notices() says what the next change will repair.
    ListResult InitProfileList(bool readOnly = false);

    const std::vector<ProfileEntry>& Entries() const { return m_entries; }
    int GetSelectedIndex() const { return m_selected; }
    const std::string& GetCurrentProfileId() const { return m_selectedId; }
    const std::vector<std::string>& RefusedIds() const { return m_refused; }
    // What InitProfileList repaired or found damaged.
    const std::vector<ListNotice>& Notices() const { return m_notices; }
    // The file the last refusal about a file (kBadFile, kUnreadable,
    // kNotRegular, kTooLarge, kWriteFailed) was about.
    const std::string& FailedPath() const { return m_failedPath; }

    // Selects entry index and stores it as the selected profile.
    ListResult SelectProfile(int index);
    // A new default profile named with the first free number; it becomes
    // the saved selection (shown at the next start), the current selection
    // stays.
    ListResult AddProfile();
    // A copy of the selected profile named "<name> copy" (" copy" again
    // while the name is in use). A profile file that cannot be read or
    // parsed is not copied (kUnreadable, kBadFile, ...).
    ListResult CopyProfile();
    // Deletes the selected profile (never the last one); the selection moves
    // to the previous entry (index 0 stays 0).
    ListResult DeleteProfile();
    // Renames the selected profile: kBlankName, kNameTooLong (more than
    // kMaxNameLength characters), kNameInUse (another entry has it, case
    // ignored) or kDone.
    ListResult RenameProfile(const std::string& name);
    // Adds the profile file at path (it must carry "profilename" and
    // "profileUUID") under its file name (its first kMaxNameLength
    // characters), with "(k)" appended while in use. kTooLarge when the
    // document, as the program saves it, would be larger than it reads back.
    ListResult ImportProfile(const std::string& path);
    // Writes the selected profile document to path.
    ListResult ExportProfile(const std::string& path) const;
    // Overwrites the selected profile with the default profile, keeping its
    // name and identifier and, for the headset, its equaliser presets.
    ListResult ResetProfile();
    // Renames entries that carry the default name of language from in the
    // default name of language to (same number) and switches to language to.
    ListResult ChangeLanguage(int from, int to);

    // Entry count of the list file; path of entry i's profile file (empty
    // for an index out of range).
    int GetProfileCount() const;
    std::string GetProfilePathAt(int index) const;
    std::string ProfilePath(const std::string& id) const;

private:
    std::string ListPath() const;
    // Entries of the list document with a plain-file-name identifier;
    // refused identifiers are added to refused when given.
    static std::vector<ProfileEntry> EntriesOf(const Json::Value& list,
                                               std::vector<std::string>* refused);
    // The entries of the list file as it is now.
    std::vector<ProfileEntry> ReadEntries() const;
    // Writes the list file from the entries and the saved selection.
    ListResult WriteList();
    bool NameInUse(const std::string& name, int except) const;
    std::string NewId() const;
    // Appends an entry whose profile document is document (names set here).
    ListResult AppendProfile(const std::string& name, Json::Value document);
    ListResult WriteProfileName(const std::string& id, const std::string& name);
    // Refuses every change while the list cannot be read or was opened
    // only for reading.
    ListResult Changeable() const;
    // The start-up steps.
    void FindProfilesAgain();
    ListResult AddDefaultEntry();
    bool PartDuplicateIds();
    ListResult RelabelDefaultNames(bool& changed);
    // Records the file a refusal is about and returns the refusal.
    ListResult Failed(ListResult result, const std::string& path) const;

    int m_kind = 0;
    int m_language = 1;
    std::string m_dataFolder;
    std::string m_defaultProfilePath;
    std::vector<ProfileEntry> m_entries;
    int m_selected = -1;
    int m_savedSelect = 0; // "profileselect" of the file
    std::string m_selectedId;
    std::vector<std::string> m_refused;
    std::vector<ListNotice> m_notices;
    mutable std::string m_failedPath;         // a report of the last refusal, not state
    ListResult m_blocked = ListResult::kDone; // the list file cannot be read
    bool m_readOnly = false;
};

} // namespace zorvek::profiles
