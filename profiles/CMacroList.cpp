/*
 * Keeps the macro list: "macro.config" lists each macro's name and id, and each macro's events
 * live in "<id>.mac" in the same folder. Every change starts with LoadForChange, which reads the
 * list again, repairs a damaged list by keeping a broken copy and rebuilding it from the .mac
 * files, and gives shared ids new ones. The change is then made to m_entries and the list is
 * written; on failure the entries in memory are put back so they match the file. Key assignments
 * refer to macros by list index, which DeleteMacro keeps true by rewiring every given profile
 * before the list shrinks. Failed records the path behind each failure.
 */
#include "profiles/CMacroList.h"

#include "common/JsonAccess.h"
#include "common/JsonFile.h"
#include "common/Log.h"
#include "common/Paths.h"
#include "profiles/CBasicProfiledata.h"
#include "profiles/EntryFiles.h"
#include "profiles/EntryNames.h"
#include "profiles/MacroEvents.h"
#include "profiles/StagedFiles.h"
#include "profiles/Text.h"

#include <algorithm>
#include <cstdint>

namespace zorvek::profiles {

using json::CopyFileBytes;
using json::FileExists;
using json::FileState;
using json::FileStateText;
using json::JsonDocument;
using json::KeepBrokenCopy;
using json::LoadJsonFile;
using json::MayReplace;
using json::ParseJsonText;
using json::ReadFileText;
using json::ReadJsonDocument;
using json::RemoveFile;
using json::SaveJsonFile;
using json::StyledJsonText;
using json::WriteFileAtomically;

namespace {

constexpr const char* kLog = "macro";
constexpr const char* kListFile = "macro.config";

// A key counts as a macro key when its first byte is one of the two values tested. Its second byte
// is then the macro's list index, as UsesMacro and RewireDeletedMacro read it.
bool IsMacroAssignment(const KeyAssignment& key) {
    return key.assignment[0] == 0x70 || key.assignment[0] == 0x71;
}

// True for a document of the list's shape (an object whose "MacroInfo",
// when present, is an array).
bool IsListShape(const Json::Value& root) {
    return root.isObject() && (!root.isMember("MacroInfo") || root["MacroInfo"].isArray());
}

} // namespace

// The id is not checked here; callers check safeId before building a path from an id read from the
// list.
std::string CMacroList::MacroPath(const std::string& id) const {
    return paths::Join(m_folder, id + ".mac");
}

std::string CMacroList::ListPath() const {
    return paths::Join(m_folder, kListFile);
}

// Records the path for the caller to show and returns result unchanged, so a caller can write
// return Failed(...).
ListResult CMacroList::Failed(ListResult result, const std::string& path) const {
    m_failedPath = path;
    return result;
}

// Reads only the names, in file order, without any of LoadMacroList's checks or repairs.
std::vector<std::string> CMacroList::ReadMacroNames(const std::string& path) {
    const Json::Value items = json::Member(LoadJsonFile(path), "MacroInfo");
    std::vector<std::string> names;
    for (unsigned i = 0; i < json::Size(items); ++i)
        names.push_back(json::AsString(json::Member(json::Element(items, i), "MacroName")));
    return names;
}

// Rebuilds the entries from the .mac files, stopping at kMaxMacros. A blank or taken name gets the
// first free suffix. For example, two files named "Fire" give "Fire" and "Fire_1"; if "Fire_1" is
// taken too, the second becomes "Fire_2". A blank name gives "macro_1", then "macro_2", and so on.
void CMacroList::FindMacrosAgain() {
    for (const FoundEntry& found : FindEntryFiles(m_folder, ".mac", "MacroName", nullptr)) {
        if (static_cast<int>(m_entries.size()) >= kMaxMacros)
            break;
        std::string name = found.name;
        for (int k = 1; IsBlank(name) || NameInUse(name, -1); ++k)
            name = (IsBlank(found.name) ? "macro" : found.name) + "_" + std::to_string(k);
        m_entries.push_back({name, found.id, true});
    }
}

// An unreadable or non-regular list is refused and left with no entries. A list that is too large,
// malformed or of the wrong shape counts as damaged: it is rebuilt from the files in memory only,
// and kDone is returned with a notice.
ListResult CMacroList::LoadMacroList() {
    m_entries.clear();
    m_notices.clear();
    m_damaged = false;
    JsonDocument list = ReadJsonDocument(ListPath());
    if (list.state == FileState::kUnreadable || list.state == FileState::kNotRegular) {
        ZLOG_ERROR(kLog, "%s %s; it is left as it is", ListPath().c_str(),
                   FileStateText(list.state));
        return Failed(ReadRefusal(list.state), ListPath());
    }
    m_damaged = list.state == FileState::kTooLarge || list.Malformed() ||
                (list.parsed && !IsListShape(list.root));
    if (m_damaged) {
        FindMacrosAgain();
        m_notices.push_back({ListNotice::kListDamaged, ListPath()});
        return ListResult::kDone;
    }
    const Json::Value& items = json::Member(list.root, "MacroInfo");
    for (unsigned i = 0; i < json::Size(items); ++i) {
        const Json::Value& item = json::Element(items, i);
        MacroEntry entry{json::AsString(json::Member(item, "MacroName")),
                         json::AsString(json::Member(item, "Guid")), false};
        // Entries with refused ids are kept in place, so the list positions that key assignments
        // point at stay aligned.
        entry.safeId = IsSafeId(entry.id);
        if (!entry.safeId && !entry.id.empty())
            ZLOG_WARN(kLog, "refused macro identifier '%s'", entry.id.c_str());
        m_entries.push_back(entry);
    }
    return ListResult::kDone;
}

// Each entry after the first whose id equals an earlier entry's id gets a new id, and its file is
// copied to the new name. The earliest entry keeps the original. For example, if A and B both have
// id x, B gets a new id y and x.mac is copied to y.mac. When x.mac is missing, B only gets y.
bool CMacroList::PartDuplicateIds() {
    bool changed = false;
    for (std::size_t i = 1; i < m_entries.size(); ++i) {
        MacroEntry& entry = m_entries[i];
        bool shared =
            entry.safeId && std::any_of(m_entries.begin(), m_entries.begin() + static_cast<long>(i),
                                        [&](const MacroEntry& e) { return e.id == entry.id; });
        if (!shared)
            continue;
        std::string id = NewId();
        std::string text;
        FileState state = ReadFileText(MacroPath(entry.id), text);
        if (state == FileState::kRead && WriteFileAtomically(MacroPath(id), text) != 0)
            continue; // still shared: deleting either keeps the file
        // An existing file that could not be read is not copied, so the entry keeps the shared id
        // and its events are not lost.
        if (state != FileState::kRead && state != FileState::kMissing)
            continue;
        ZLOG_WARN(kLog, "macro '%s' shared %s; it now has %s", entry.name.c_str(), entry.id.c_str(),
                  id.c_str());
        m_notices.push_back({ListNotice::kDuplicateId, entry.name});
        entry.id = id;
        changed = true;
    }
    return changed;
}

// The broken list is copied aside before anything overwrites it. If that copy fails, kWriteFailed
// is returned and nothing is written.
ListResult CMacroList::LoadForChange() {
    ListResult loaded = LoadMacroList();
    if (loaded != ListResult::kDone)
        return loaded;
    bool changed = false;
    if (m_damaged) {
        std::string copy = KeepBrokenCopy(ListPath());
        if (copy.empty())
            return Failed(ListResult::kWriteFailed, ListPath());
        m_notices.clear();
        m_notices.push_back({ListNotice::kListRepaired, copy});
        m_damaged = false;
        changed = true;
    }
    // PartDuplicateIds is called first so it runs even when changed is already true.
    changed = PartDuplicateIds() || changed;
    return changed ? WriteList() : ListResult::kDone;
}

std::vector<std::string> CMacroList::GetMacroNames() const {
    std::vector<std::string> names;
    for (const MacroEntry& entry : m_entries)
        names.push_back(entry.name);
    return names;
}

// "MacroInfo" is always an array, even with no entries. safeId is not stored; the next load works
// it out again.
Json::Value CMacroList::ListDocument() const {
    Json::Value list(Json::objectValue);
    list["MacroInfo"] = Json::Value(Json::arrayValue);
    for (const MacroEntry& entry : m_entries) {
        Json::Value item(Json::objectValue);
        item["MacroName"] = entry.name;
        item["Guid"] = entry.id;
        list["MacroInfo"].append(item);
    }
    return list;
}

ListResult CMacroList::WriteList() {
    ListResult result = SaveResult(SaveJsonFile(ListPath(), ListDocument()));
    return result == ListResult::kDone ? result : Failed(result, ListPath());
}

bool CMacroList::NameInUse(const std::string& name, int except) const {
    return profiles::NameInUse(m_entries, name, except);
}

std::string CMacroList::NewId() const {
    return NewEntryId(m_entries, [this](const std::string& id) { return MacroPath(id); });
}

// Only the list is written, not a .mac file; LoadMacroEvents treats a missing file as a macro with
// no events. On a failed write the entry is popped so memory matches the file.
ListResult CMacroList::Append(const std::string& name, int* index, std::string* id) {
    m_entries.push_back({name, NewId(), true});
    ListResult result = WriteList();
    if (result != ListResult::kDone) {
        m_entries.pop_back();
        return result;
    }
    if (index != nullptr)
        *index = static_cast<int>(m_entries.size()) - 1;
    if (id != nullptr)
        *id = m_entries.back().id;
    return ListResult::kDone;
}

// Takes the first free "macro_k". For example, with macro_1 and macro_3 taken it chooses macro_2.
ListResult CMacroList::AddMacro(int* index) {
    ListResult loaded = LoadForChange();
    if (loaded != ListResult::kDone)
        return loaded;
    if (static_cast<int>(m_entries.size()) >= kMaxMacros)
        return ListResult::kLimit;
    int k = 1;
    while (NameInUse("macro_" + std::to_string(k), -1))
        ++k;
    return Append("macro_" + std::to_string(k), index, nullptr);
}

// Passing index to NameInUse leaves the entry itself out, so renaming to its current name is
// accepted. The old name is restored if the write fails.
ListResult CMacroList::RenameMacro(int index, const std::string& name) {
    ListResult loaded = LoadForChange();
    if (loaded != ListResult::kDone)
        return loaded;
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return ListResult::kNoSelection;
    if (IsBlank(name))
        return ListResult::kBlankName;
    if (!NameFits(name))
        return ListResult::kNameTooLong;
    if (NameInUse(name, index))
        return ListResult::kNameInUse;
    std::string old = m_entries[index].name;
    m_entries[index].name = name;
    ListResult result = WriteList();
    if (result != ListResult::kDone)
        m_entries[index].name = old;
    return result;
}

// Uses the entries in memory without reloading them. events is emptied first, so every failure
// path returns an empty array.
ListResult CMacroList::LoadMacroEvents(int index, Json::Value& events) const {
    events = Json::Value(Json::arrayValue);
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return ListResult::kNoSelection;
    if (!m_entries[index].safeId)
        return ListResult::kBadId;
    std::string path = MacroPath(m_entries[index].id);
    JsonDocument document = ReadJsonDocument(path);
    if (document.state == FileState::kMissing)
        return ListResult::kDone; // a macro without a file has no events
    if (document.state != FileState::kRead)
        return Failed(ReadRefusal(document.state), path);
    const Json::Value& found = json::Member(document.root, "Events");
    if (!document.root.isObject() || !(found.isArray() || found.isNull()))
        return Failed(ListResult::kBadFile, path);
    if (found.isArray())
        events = found;
    return ListResult::kDone;
}

// rows is read and rewritten. An empty delay becomes "0", and delays are clamped to 0..kMaxDelay.
// Each saved row's eventText becomes the styled event, including its "Delay". Once kMaxEvents
// events are saved, the remaining rows are left untouched.
ListResult CMacroList::SaveMacro(int index, std::vector<MacroRow>& rows) {
    ListResult loaded = LoadForChange();
    if (loaded != ListResult::kDone)
        return loaded;
    if (index < 0 || index >= static_cast<int>(m_entries.size()) || m_entries[index].id.empty())
        return ListResult::kNoSelection;
    const MacroEntry& entry = m_entries[index];
    if (!entry.safeId)
        return ListResult::kBadId;
    std::string text;
    FileState state = ReadFileText(MacroPath(entry.id), text);
    // A file that exists but could not be read is not written over.
    if (!MayReplace(state))
        return Failed(ReadRefusal(state), MacroPath(entry.id));
    // The file is rebuilt from scratch, so members other than these four do not survive the save.
    Json::Value document(Json::objectValue);
    document["MacroName"] = entry.name;
    document["Guid"] = entry.id;
    Json::Value& events = document["Events"] = Json::Value(Json::arrayValue);
    for (MacroRow& row : rows) {
        if (events.size() >= static_cast<unsigned>(kMaxEvents))
            break;
        long delay = ParseDelayText(row.delay.empty() ? std::string("0") : row.delay);
        row.delay = std::to_string(std::clamp<long>(delay, 0, kMaxDelay));
        // A row without a readable event is left out; the rows after it stay.
        Json::Value event = row.eventText.empty() ? Json::Value() : ParseJsonText(row.eventText);
        if (!event.isObject())
            continue;
        event["Delay"] = row.delay;
        events.append(event);
        row.eventText = StyledJsonText(event);
    }
    document["Version"] = kVersion;
    ListResult result = SaveResult(SaveJsonFile(MacroPath(entry.id), document));
    return result == ListResult::kDone ? result : Failed(result, MacroPath(entry.id));
}

// The import is checked in full before anything is written. The file is then written under a new
// id, and the list after it; if the list write fails, the new file is removed and the entry
// popped.
ListResult CMacroList::ImportMacro(const std::string& path, int* index) {
    if (path.empty())
        return ListResult::kBadFile;
    ListResult loaded = LoadForChange();
    if (loaded != ListResult::kDone)
        return loaded;
    if (static_cast<int>(m_entries.size()) >= kMaxMacros)
        return ListResult::kLimit;
    JsonDocument source = ReadJsonDocument(path);
    if (source.state != FileState::kRead)
        return Failed(ReadRefusal(source.state), path);
    Json::Value events;
    m_importProblem.clear();
    if (!source.root.isObject())
        m_importProblem = "it is not a macro file";
    else
        CleanEvents(source.root.get("Events", Json::Value()), kMaxEvents, events, m_importProblem);
    if (!m_importProblem.empty())
        return Failed(ListResult::kBadFile, path);
    std::string name = LeadingCharacters(FileStem(path), kMaxNameLength);
    // The suffixes add up: with "Fire" and "Fire_1" both taken, the name goes from "Fire" to
    // "Fire_1" to "Fire_1_2".
    for (int k = 1; NameInUse(name, -1); ++k)
        name += "_" + std::to_string(k);
    std::string id = NewId();
    // A clean copy: only what the program reads back, under the new entry.
    Json::Value document(Json::objectValue);
    document["MacroName"] = name;
    document["Guid"] = id;
    document["Events"] = events;
    document["Version"] = kVersion;
    if (SaveJsonFile(MacroPath(id), document) != 0)
        return Failed(ListResult::kWriteFailed, MacroPath(id));
    m_entries.push_back({name, id, true});
    ListResult result = WriteList();
    if (result == ListResult::kDone) {
        if (index != nullptr)
            *index = static_cast<int>(m_entries.size()) - 1;
        return result;
    }
    m_entries.pop_back();
    RemoveFile(MacroPath(id));
    return result;
}

// Copies the file's text byte for byte instead of parsing and writing it again. It uses the
// entries in memory, as LoadMacroEvents does.
ListResult CMacroList::ExportMacro(int index, const std::string& path) const {
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return ListResult::kNoSelection;
    if (!m_entries[index].safeId)
        return ListResult::kBadId;
    std::string from = MacroPath(m_entries[index].id);
    std::string text;
    FileState state = ReadFileText(from, text);
    if (state != FileState::kRead)
        return Failed(ReadRefusal(state), from);
    return WriteFileAtomically(path, text) == 0 ? ListResult::kDone
                                                : Failed(ListResult::kWriteFailed, path);
}

bool CMacroList::UsesMacro(const std::vector<KeyAssignment>& keys, int m) {
    for (const KeyAssignment& key : keys) {
        if (IsMacroAssignment(key) && key.assignment[1] == m)
            return true;
    }
    return false;
}

// Deleting macro m shifts the later macros down by one. With m = 2, a key on macro 2 goes back to
// its default three bytes, a key on macro 5 becomes 4, and a key on macro 1 stays as it is.
bool CMacroList::RewireDeletedMacro(std::vector<KeyAssignment>& keys, int m) {
    bool changed = false;
    for (KeyAssignment& key : keys) {
        if (!IsMacroAssignment(key))
            continue;
        if (key.assignment[1] == m) {
            for (int b = 0; b < 3; ++b)
                key.assignment[b] = key.defaultAssignment[b];
            changed = true;
        } else if (key.assignment[1] > m) {
            --key.assignment[1];
            changed = true;
        }
    }
    return changed;
}

ListResult CMacroList::StageRewiring(int m, const std::string& path, CBasicProfiledata& data,
                                     StagedFiles& staged) const {
    // A profile that cannot be read cannot be rewired: its keys would point
    // at the wrong macro once the list changes.
    std::string text;
    FileState state = ReadFileText(path, text);
    if (!MayReplace(state))
        return Failed(ReadRefusal(state), path);
    // The current profile is recognised by an exact string match on its path. Its keys come from
    // the device section; any other profile is loaded into the scratch section.
    bool current = path == data.GetProfilePath();
    if (!current)
        data.LoadScratchSection(path);
    std::vector<KeyAssignment> keys = current ? data.GetKeyList() : data.GetScratchKeyList();
    // A profile with no key on macro m or above is not staged at all.
    if (!RewireDeletedMacro(keys, m))
        return ListResult::kDone;
    if (current)
        data.SetKeyList(keys);
    else
        data.SetScratchKeyList(keys);
    Json::Value document;
    const Json::Value& section = current ? data.GetDeviceSection() : data.GetScratchSection();
    // ComposeSection writes the unwritten changes of path first and refuses a file that must not
    // be written over; that refusal is reported as kUnreadable.
    if (!data.ComposeSection(section, path, document))
        return Failed(ListResult::kUnreadable, path);
    ListResult result = staged.Stage(path, document);
    return result == ListResult::kDone ? result : Failed(result, path);
}

ListResult CMacroList::DeleteMacro(int m, const std::vector<std::string>& otherProfilePaths,
                                   CBasicProfiledata& data) {
    ListResult loaded = LoadForChange();
    if (loaded != ListResult::kDone)
        return loaded;
    if (m < 0 || m >= static_cast<int>(m_entries.size()))
        return ListResult::kNoSelection;
    // Every rewired profile, then the list: all written before any replaces
    // its file, and the macro file goes last.
    StagedFiles staged;
    for (const std::string& path : otherProfilePaths) {
        ListResult result = StageRewiring(m, path, data, staged);
        if (result != ListResult::kDone)
            return result;
    }
    // The current profile's keys and the entries are saved before the current profile is rewired,
    // so a failure can put memory back as the files still are.
    std::vector<KeyAssignment> currentKeys = data.GetKeyList();
    std::vector<MacroEntry> before = m_entries;
    MacroEntry removed = m_entries[m];
    ListResult result = StageRewiring(m, data.GetProfilePath(), data, staged);
    if (result == ListResult::kDone) {
        m_entries.erase(m_entries.begin() + m);
        // result already holds the stage's failure; this call only records the list's path.
        if ((result = staged.Stage(ListPath(), ListDocument())) != ListResult::kDone)
            Failed(result, ListPath());
    }
    if (result == ListResult::kDone && !staged.Commit())
        result = Failed(ListResult::kWriteFailed, staged.FailedPath());
    if (result != ListResult::kDone) {
        // The current profile in memory stays as its file is.
        data.SetKeyList(currentKeys);
        m_entries = before;
        return result;
    }
    // An id can still be shared when PartDuplicateIds could not copy its file. The file is removed
    // only when no remaining entry uses it, and a failed removal is only logged.
    bool shared = std::any_of(m_entries.begin(), m_entries.end(),
                              [&](const MacroEntry& e) { return e.id == removed.id; });
    if (removed.safeId && !shared && !RemoveFile(MacroPath(removed.id)))
        ZLOG_WARN(kLog, "cannot delete %s", MacroPath(removed.id).c_str());
    return ListResult::kDone;
}

} // namespace zorvek::profiles
