#pragma once

#include "profiles/ProfileRecords.h"
#include "profiles/ProfileResult.h"

#include <json/json.h>
#include <string>
#include <vector>

namespace zorvek::profiles {

class CBasicProfiledata;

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
// Not thread-safe.
class CMacroList {
public:
    static constexpr int kMaxMacros = 50;
    static constexpr int kMaxEvents = 4000;
    static constexpr int kVersion = 64;

    // The "MacroName" of every entry of a macro list file of this shape
    // (the headset and mouse-pad read "noviq_macro.config"); empty when the
    // file is missing.
    static std::vector<std::string> ReadMacroNames(const std::string& path);

    void SetMacroFolder(const std::string& dataFolder) { m_folder = dataFolder; }
    // Loads "macro.config" (missing: an empty list).
    void LoadMacroList();
    const std::vector<MacroEntry>& Entries() const { return m_entries; }
    std::vector<std::string> GetMacroNames() const;
    std::string MacroPath(const std::string& id) const;

    // Appends "macro_k" with the first k no entry uses (case ignored); the
    // new number goes to index when given. No macro file is written yet.
    ListResult AddMacro(int* index = nullptr);
    ListResult RenameMacro(int index, const std::string& name);
    // The "Events" of macro index (empty when it has no file).
    Json::Value LoadMacroEvents(int index) const;
    // Saves the rows as the macro's events: each delay is made canonical
    // (decimal, empty counts as 0) and written back into its row; a row with
    // empty event text ends the list, a row whose text is not a JSON object
    // leaves its position empty.
    ListResult SaveMacro(int index, std::vector<MacroRow>& rows);
    // Adds the file at path under its file name ("_k" appended while in use)
    // and copies it byte for byte as the new macro's file.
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
    // device (their files, through the data object's scratch section), then
    // the current profile (data's device section, saved), deletes the macro
    // file and removes the entry.
    ListResult DeleteMacro(int m, const std::vector<std::string>& otherProfilePaths,
                           CBasicProfiledata& data);

private:
    bool WriteList() const;
    bool NameInUse(const std::string& name, int except) const;
    std::string NewId() const;
    ListResult Append(const std::string& name, int* index, std::string* id);

    std::string m_folder;
    std::vector<MacroEntry> m_entries;
};

} // namespace zorvek::profiles
