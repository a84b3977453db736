#pragma once

#include "profiles/ProfileRecords.h"
#include "profiles/ProfileResult.h"

#include <json/json.h>
#include <string>
#include <vector>

namespace zorvek::profiles {

class CBasicProfiledata;
class StagedFiles;

// One entry of a device's macro list; its position is the macro number that
// key assignments refer to.
struct MacroEntry {
    std::string name;    // "MacroName", UTF-8
    std::string id;      // "Guid": names the macro file id + ".mac"
    bool safeId = false; // false: the identifier is not a plain file name
                         // and no file is read or written for it
};

// One row of the macro editor: its delay field and its event object as JSON
// text.
struct MacroRow {
    std::string delay;
    std::string eventText;
};

// The macro list of a keyboard or mouse ("macro.config" in its data folder)
// and the macro files (identifier + ".mac"): add, rename, save of edited
// event rows, import, export, and delete with the rewiring of the key
// assignments of every profile. The list file is reloaded by every operation
// and written back at once. Confirmations are the caller's business.
//
// Nothing the program could not read is written over: a list file that
// cannot be read refuses every change (kUnreadable, kNotRegular). A damaged
// list (not parsable, too large, of the wrong shape) reads as the macro files
// found in the folder; the first change keeps the old list as ".broken" and
// writes the one found. Entries sharing an identifier are parted by the
// first change (the later one gets a copy of the file).
// Not thread-safe.
class CMacroList {
public:
    static constexpr int kMaxMacros = 50;
    static constexpr int kMaxEvents = 4000;
    static constexpr int kVersion = 64;
    static constexpr long kMaxDelay = 65535;

    // The "MacroName" of every entry of a macro list file of this shape
    // (the headset and mouse-pad read "noviq_macro.config"); empty when the
    // file is missing.
    static std::vector<std::string> ReadMacroNames(const std::string& path);

    void SetMacroFolder(const std::string& dataFolder) { m_folder = dataFolder; }
    // Loads "macro.config" without writing anything (missing: an empty
    // list). kUnreadable or kNotRegular, with no entries, when the file
    // cannot be read; a damaged list gives the macro files found and a
    // kListDamaged notice.
    ListResult LoadMacroList();
    const std::vector<MacroEntry>& Entries() const { return m_entries; }
    // What the last load or change found damaged or repaired.
    const std::vector<ListNotice>& Notices() const { return m_notices; }
    // Why the last import refused its file (empty: it did not).
    const std::string& ImportProblem() const { return m_importProblem; }
    // The file the last refusal about a file was about.
    const std::string& FailedPath() const { return m_failedPath; }
    std::vector<std::string> GetMacroNames() const;
    std::string MacroPath(const std::string& id) const;

    // Appends "macro_k" with the first k no entry uses (case ignored); the
    // new number goes to index when given. No macro file is written yet.
    ListResult AddMacro(int* index = nullptr);
    // kBlankName, kNameTooLong (more than kMaxNameLength characters),
    // kNameInUse or kDone.
    ListResult RenameMacro(int index, const std::string& name);
    // The "Events" of macro index into events (empty when the macro has no
    // file yet). kBadId, or a refusal when its file cannot be read
    // (kUnreadable, ...) or is not a macro file (kBadFile).
    ListResult LoadMacroEvents(int index, Json::Value& events) const;
    // Saves the rows as the macro's events: each delay is made canonical
    // (decimal, empty counts as 0, clamped to 0..kMaxDelay) and written back
    // into its row; rows whose event text is empty or not a JSON object are
    // left out, the rows after them are saved (at most kMaxEvents).
    ListResult SaveMacro(int index, std::vector<MacroRow>& rows);
    // Adds the file at path under its file name (its first kMaxNameLength
    // characters, "_k" appended while in use) and writes a clean copy of its
    // events (CleanEvents) as the new macro's file. A file that is not a
    // macro file, or whose events fail the check, is refused (kBadFile,
    // ImportProblem() says why) and nothing changes.
    ListResult ImportMacro(const std::string& path, int* index = nullptr);
    // Copies macro index's file to path.
    ListResult ExportMacro(int index, const std::string& path) const;

    // True when a key of the list is assigned to macro m (type 0x70 or
    // 0x71 with the macro number m in parameter 1).
    static bool UsesMacro(const std::vector<KeyAssignment>& keys, int m);
    // Keys assigned to macro m get their default assignment back, keys
    // assigned to a later macro move down by one. True when anything changed.
    static bool RewireDeletedMacro(std::vector<KeyAssignment>& keys, int m);

    // Deletes macro m: rewires the key lists of the other profiles of the
    // device (their files, through the data object's scratch section) and
    // of the current profile (data's device section), then removes the
    // entry from the list, then deletes the macro file. The rewired profiles
    // and the new list are all written beside their files before any of them
    // replaces its file, so a failure (a full disk) changes nothing; a
    // profile that cannot be read refuses the deletion (FailedPath() names
    // it), since its keys could not be rewired.
    ListResult DeleteMacro(int m, const std::vector<std::string>& otherProfilePaths,
                           CBasicProfiledata& data);

private:
    std::string ListPath() const;
    Json::Value ListDocument() const;
    ListResult WriteList();
    bool NameInUse(const std::string& name, int except) const;
    std::string NewId() const;
    ListResult Append(const std::string& name, int* index, std::string* id);
    // Loads the list for a change: repairs a damaged list and parts shared
    // identifiers first (both written at once).
    ListResult LoadForChange();
    void FindMacrosAgain();
    bool PartDuplicateIds();
    ListResult Failed(ListResult result, const std::string& path) const;
    // Stages the rewiring of macro m in the profile at path: data's loaded
    // section when path is its profile, else through its scratch section.
    ListResult StageRewiring(int m, const std::string& path, CBasicProfiledata& data,
                             StagedFiles& staged) const;

    std::string m_folder;
    std::vector<MacroEntry> m_entries;
    std::vector<ListNotice> m_notices;
    bool m_damaged = false; // the list file is damaged; m_entries were found again
    mutable std::string m_failedPath;
    std::string m_importProblem;
};

} // namespace zorvek::profiles
