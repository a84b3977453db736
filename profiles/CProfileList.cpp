/*
 * Keeps the device's list file "ProfileList.ini" in step with the profile documents ("<id>.Json")
 * in the data folder. InitProfileList must run first. It loads the list, keeps a copy of a damaged
 * one, finds profile files again when the list is empty, parts shared identifiers and relabels
 * default names. When the list cannot be read, it sets m_blocked so that Changeable refuses every
 * later change. Operations write the profile file before the list, and they undo the in-memory
 * change (and, for new profiles, the file) when the list write fails. Profile names reach the
 * documents through the shared ProfileStore, so a device's pending changes go out with them.
 */
#include "profiles/CProfileList.h"

#include "common/JsonAccess.h"
#include "common/JsonFile.h"
#include "common/Log.h"
#include "common/Paths.h"
#include "profiles/DefaultNames.h"
#include "profiles/EntryFiles.h"
#include "profiles/EntryNames.h"
#include "profiles/ProfileStore.h"
#include "profiles/Text.h"

#include <algorithm>

namespace zorvek::profiles {

using json::LoadJsonFile;
using json::LoadJsonObjectForUpdate;
using json::RemoveFile;
using json::SaveJsonFile;

namespace {

constexpr const char* kLog = "profiles";
constexpr const char* kListFile = "ProfileList.ini";
constexpr int kHeadsetKind = 7;

using json::FileState;
using json::FileStateText;
using json::JsonDocument;
using json::KeepBrokenCopy;
using json::MayReplace;
using json::Member;
using json::ReadJsonDocument;
using json::RemoveStaleTemporaries;

// Link fields are written as 0 and empty, so WriteList does not carry over any link values of the
// old list.
Json::Value EntryJson(const ProfileEntry& entry) {
    Json::Value value(Json::objectValue);
    value["profilename"] = entry.name;
    value["profileUUID"] = entry.id;
    value["profileislink"] = 0;
    value["profilelinkmame"] = "";
    return value;
}

// True for a document of the list's shape (an object whose "profilelist",
// when present, is an array).
bool IsListShape(const Json::Value& root) {
    return root.isObject() && (!root.isMember("profilelist") || root["profilelist"].isArray());
}

} // namespace

void CProfileList::SetProfileFolders(const std::string& dataFolder,
                                     const std::string& defaultProfilePath) {
    m_dataFolder = dataFolder;
    m_defaultProfilePath = defaultProfilePath;
}

std::string CProfileList::ProfilePath(const std::string& id) const {
    return paths::Join(m_dataFolder, id + ".Json");
}

std::string CProfileList::ListPath() const {
    return paths::Join(m_dataFolder, kListFile);
}

// Records which file a refusal concerns and passes the result through, so a call site can return
// Failed(result, path) in one step.
ListResult CProfileList::Failed(ListResult result, const std::string& path) const {
    m_failedPath = path;
    return result;
}

// Entries whose identifier fails IsSafeId are dropped, so no path is built from them; with refused
// given they are also logged and collected, and InitProfileList treats them as damage.
std::vector<ProfileEntry> CProfileList::EntriesOf(const Json::Value& list,
                                                  std::vector<std::string>* refused) {
    const Json::Value& items = Member(list, "profilelist");
    std::vector<ProfileEntry> entries;
    for (unsigned i = 0; i < json::Size(items); ++i) {
        const Json::Value& item = json::Element(items, i);
        ProfileEntry entry{json::AsString(Member(item, "profilename")),
                           json::AsString(Member(item, "profileUUID"))};
        if (IsSafeId(entry.id)) {
            entries.push_back(entry);
        } else if (refused != nullptr) {
            ZLOG_WARN(kLog, "refused profile identifier '%s'", entry.id.c_str());
            refused->push_back(entry.id);
        }
    }
    return entries;
}

// Reads the file afresh rather than m_entries, so counts and paths reflect the disk even when
// m_entries differs.
std::vector<ProfileEntry> CProfileList::ReadEntries() const {
    return EntriesOf(LoadJsonFile(ListPath()), nullptr);
}

// Rebuilds the whole file from m_entries; "profilename" repeats the name of the saved selection,
// or is empty when m_savedSelect is out of range. A failed save records the list path.
ListResult CProfileList::WriteList() {
    Json::Value list(Json::objectValue);
    list["profilelist"] = Json::Value(Json::arrayValue);
    for (const ProfileEntry& entry : m_entries)
        list["profilelist"].append(EntryJson(entry));
    list["profileselect"] = m_savedSelect;
    bool valid = m_savedSelect >= 0 && m_savedSelect < static_cast<int>(m_entries.size());
    list["profilename"] = valid ? m_entries[m_savedSelect].name : std::string();
    ListResult result = SaveResult(SaveJsonFile(ListPath(), list));
    return result == ListResult::kDone ? result : Failed(result, ListPath());
}

// m_blocked, set when the list could not be read or kept, takes precedence over read-only mode,
// which refuses changes as kWriteFailed.
ListResult CProfileList::Changeable() const {
    if (m_blocked != ListResult::kDone)
        return m_blocked;
    return m_readOnly ? ListResult::kWriteFailed : ListResult::kDone;
}

bool CProfileList::NameInUse(const std::string& name, int except) const {
    return profiles::NameInUse(m_entries, name, except);
}

std::string CProfileList::NewId() const {
    return NewEntryId(m_entries, [this](const std::string& id) { return ProfilePath(id); });
}

// Through the process's shared document of the profile: a device's changes
// not written yet go out with the name, and none of them undoes it.
ListResult CProfileList::WriteProfileName(const std::string& id, const std::string& name) {
    Json::Value names(Json::objectValue);
    names["profilename"] = name;
    names["profileUUID"] = id;
    ProfileStore& store = ProfileStore::Shared();
    std::string path = ProfilePath(id);
    // Change followed by Flush puts the name on disk at once; either failure records the profile
    // path.
    ListResult result = store.Change(path, -1, names, {"profilename", "profileUUID"});
    if (result == ListResult::kDone)
        result = store.Flush(path);
    return result == ListResult::kDone ? result : Failed(result, path);
}

// ------------------------------------------------------------- start-up

void CProfileList::FindProfilesAgain() {
    // Rebuilds entries from the profile files found, up to kMaxProfiles. A blank name takes
    // default name 1, and a clash appends "(k)" cumulatively: with "A" in use it tries "A(1)",
    // then "A(1)(2)".
    for (const FoundEntry& found :
         FindEntryFiles(m_dataFolder, ".Json", "profilename", "profileUUID")) {
        if (static_cast<int>(m_entries.size()) >= kMaxProfiles)
            break;
        std::string name = IsBlank(found.name) ? DefaultProfileName(m_language, 1) : found.name;
        for (int k = 1; NameInUse(name, -1); ++k)
            name += "(" + std::to_string(k) + ")";
        m_entries.push_back({name, found.id});
    }
    if (!m_entries.empty())
        ZLOG_WARN(kLog, "found %zu profile files again", m_entries.size());
}

ListResult CProfileList::AddDefaultEntry() {
    // In read-only mode the entry gets no identifier and no file; ExportProfile refuses such an
    // empty id. Otherwise the file is written before the entry exists, so a failure leaves the
    // list empty.
    ProfileEntry entry{DefaultProfileName(m_language, 1), m_readOnly ? std::string() : NewId()};
    if (!m_readOnly) {
        ListResult written = WriteProfileName(entry.id, entry.name);
        if (written != ListResult::kDone)
            return written;
    }
    m_entries = {entry};
    m_savedSelect = 0;
    return ListResult::kDone;
}

// For each entry whose identifier an earlier entry already holds, the document is copied under a
// NewId and the later entry takes the copy; the first keeps the original. Read-only mode parts
// nothing.
bool CProfileList::PartDuplicateIds() {
    bool changed = false;
    for (std::size_t i = 1; i < m_entries.size(); ++i) {
        ProfileEntry& entry = m_entries[i];
        auto first = std::find_if(m_entries.begin(), m_entries.begin() + static_cast<long>(i),
                                  [&](const ProfileEntry& e) { return e.id == entry.id; });
        if (first == m_entries.begin() + static_cast<long>(i) || m_readOnly)
            continue;
        std::string id = NewId();
        Json::Value document = ReadJsonDocument(ProfilePath(entry.id)).root;
        // A document that does not read as an object is not copied; the entry still takes the new
        // id and starts without a file.
        if (document.isObject()) {
            document["profilename"] = entry.name;
            document["profileUUID"] = id;
            if (SaveJsonFile(ProfilePath(id), document) != 0)
                continue; // still shared: deleting either keeps the file
        }
        ZLOG_WARN(kLog, "profile '%s' shared %s; it now has %s", entry.name.c_str(),
                  entry.id.c_str(), id.c_str());
        m_notices.push_back({ListNotice::kDuplicateId, entry.name});
        entry.id = id;
        changed = true;
    }
    return changed;
}

// Brings names matching a default name of any language (k is its number, 0 for none) to the
// current language. changed is only ever set here, never cleared; a failed write keeps the new
// name in memory but reports kWriteFailed.
ListResult CProfileList::RelabelDefaultNames(bool& changed) {
    ListResult result = ListResult::kDone;
    for (ProfileEntry& entry : m_entries) {
        int k = MatchAnyDefaultName(entry.name);
        std::string name = DefaultProfileName(m_language, k);
        if (k == 0 || name == entry.name)
            continue;
        entry.name = name;
        changed = true;
        if (!m_readOnly && WriteProfileName(entry.id, name) != ListResult::kDone)
            result = ListResult::kWriteFailed;
    }
    return result;
}

ListResult CProfileList::InitProfileList(bool readOnly) {
    // Every piece of state is reset first, so a repeated call starts clean.
    m_readOnly = readOnly;
    m_blocked = ListResult::kDone;
    m_refused.clear();
    m_notices.clear();
    m_failedPath.clear();
    m_entries.clear();
    m_selected = -1;
    m_selectedId.clear();
    // Temporaries from interrupted saves are removed only when writing is allowed.
    if (!readOnly)
        RemoveStaleTemporaries(m_dataFolder);

    JsonDocument list = ReadJsonDocument(ListPath());
    // A list that exists but cannot be read blocks every later change; entries stay empty and no
    // repair or default entry is attempted.
    if (list.state == FileState::kUnreadable || list.state == FileState::kNotRegular) {
        ZLOG_ERROR(kLog, "%s %s; it is left as it is", ListPath().c_str(),
                   FileStateText(list.state));
        m_blocked = Failed(ReadRefusal(list.state), ListPath());
        return m_blocked;
    }
    // Damaged means too large, malformed, or parsed but not an object with an array "profilelist";
    // entries are still taken from whatever root was parsed.
    bool damaged = list.state == FileState::kTooLarge || list.Malformed() ||
                   (list.parsed && !IsListShape(list.root));
    m_entries = EntriesOf(list.root, &m_refused);
    for (const std::string& id : m_refused)
        m_notices.push_back({ListNotice::kRefusedId, id});
    // The saved selection comes from the old document and is validated once the entries are
    // settled.
    m_savedSelect = json::AsInt(Member(list.root, "profileselect"));
    if (damaged || !m_refused.empty()) {
        // Nothing of the old list is lost: it stays beside the new one.
        std::string copy = readOnly ? std::string() : KeepBrokenCopy(ListPath());
        // Without a kept copy the old list is not overwritten: entries are cleared and changes are
        // blocked.
        if (!readOnly && copy.empty()) {
            m_entries.clear();
            m_blocked = Failed(ListResult::kWriteFailed, ListPath());
            return m_blocked;
        }
        m_notices.push_back(readOnly ? ListNotice{ListNotice::kListDamaged, ListPath()}
                                     : ListNotice{ListNotice::kListRepaired, copy});
    }
    bool changed = !m_refused.empty();
    ListResult result = ListResult::kDone;
    // An empty result (missing list, damage, or all identifiers refused) is rebuilt from the
    // profile files, then from one default entry when none is found.
    if (m_entries.empty()) {
        FindProfilesAgain();
        changed = true;
        if (m_entries.empty())
            result = AddDefaultEntry();
    }
    // PartDuplicateIds is the left operand so that it runs even when changed is already true.
    changed = PartDuplicateIds() || changed;
    if (RelabelDefaultNames(changed) != ListResult::kDone)
        result = ListResult::kWriteFailed;
    // A profileselect of 5 with 3 entries becomes 0, and the list is rewritten.
    if (m_savedSelect < 0 || m_savedSelect >= static_cast<int>(m_entries.size())) {
        m_savedSelect = 0;
        changed = true;
    }
    // A stored "profilename" that differs from the selected entry's name also triggers a rewrite.
    if (!m_entries.empty() &&
        json::AsString(Member(list.root, "profilename")) != m_entries[m_savedSelect].name)
        changed = true;
    // Nothing is written in read-only mode or with no entries; a failed write reports kWriteFailed
    // while the loaded entries stay in memory.
    if (changed && !readOnly && !m_entries.empty() && WriteList() != ListResult::kDone)
        result = ListResult::kWriteFailed;
    m_selected = m_entries.empty() ? -1 : m_savedSelect;
    m_selectedId = m_selected < 0 ? std::string() : m_entries[m_selected].id;
    return result;
}

// ------------------------------------------------------------- operations

ListResult CProfileList::SelectProfile(int index) {
    if (Changeable() != ListResult::kDone)
        return Changeable();
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return ListResult::kNoSelection;
    // The selection is saved in the list first; m_selected changes only after the write succeeds,
    // and m_savedSelect is restored on failure.
    int previous = m_savedSelect;
    m_savedSelect = index;
    ListResult result = WriteList();
    if (result != ListResult::kDone) {
        m_savedSelect = previous;
        return result;
    }
    m_selected = index;
    m_selectedId = m_entries[index].id;
    return ListResult::kDone;
}

// The document is written before it is listed; when the list write fails the entry is popped and
// the new file removed. A non-object document is replaced by an empty object before the name keys
// are set.
ListResult CProfileList::AppendProfile(const std::string& name, Json::Value document) {
    ProfileEntry entry{name, NewId()};
    if (!document.isObject())
        document = Json::Value(Json::objectValue);
    document["profilename"] = entry.name;
    document["profileUUID"] = entry.id;
    ListResult saved = SaveResult(SaveJsonFile(ProfilePath(entry.id), document));
    if (saved != ListResult::kDone)
        return Failed(saved, ProfilePath(entry.id));
    m_entries.push_back(entry);
    ListResult listed = WriteList();
    if (listed == ListResult::kDone)
        return listed;
    m_entries.pop_back();
    RemoveFile(ProfilePath(entry.id));
    return listed;
}

ListResult CProfileList::AddProfile() {
    if (Changeable() != ListResult::kDone)
        return Changeable();
    if (static_cast<int>(m_entries.size()) >= kMaxProfiles)
        return ListResult::kLimit;
    // First free default number: with default names 1 and 2 in use, k becomes 3.
    int k = 1;
    while (NameInUse(DefaultProfileName(m_language, k), -1))
        ++k;
    // m_savedSelect points at the new index before appending, so the single list write also saves
    // it as selected.
    int previous = m_savedSelect;
    m_savedSelect = static_cast<int>(m_entries.size());
    ListResult result =
        AppendProfile(DefaultProfileName(m_language, k), Json::Value(Json::objectValue));
    if (result != ListResult::kDone)
        m_savedSelect = previous;
    return result;
}

ListResult CProfileList::CopyProfile() {
    if (Changeable() != ListResult::kDone)
        return Changeable();
    if (m_selected < 0)
        return ListResult::kNoSelection;
    if (static_cast<int>(m_entries.size()) >= kMaxProfiles)
        return ListResult::kLimit;
    // A profile without its file yet copies as one (both take the defaults).
    ProfileStore::Shared().Flush(ProfilePath(m_selectedId));
    JsonDocument source = ReadJsonDocument(ProfilePath(m_selectedId));
    // States MayReplace accepts other than kRead, such as the missing file the comment above
    // covers, copy as an empty document; a file that was read but is not an object is refused as
    // kBadFile.
    if (!MayReplace(source.state))
        return Failed(ReadRefusal(source.state), ProfilePath(m_selectedId));
    if (source.state == FileState::kRead && !source.root.isObject())
        return Failed(ListResult::kBadFile, ProfilePath(m_selectedId));
    // " copy" repeats until the name is free: with "Game copy" in use, the copy is named "Game
    // copy copy".
    std::string name = m_entries[m_selected].name + " copy";
    while (NameInUse(name, -1))
        name += " copy";
    return AppendProfile(name, source.root);
}

ListResult CProfileList::ImportProfile(const std::string& path) {
    if (Changeable() != ListResult::kDone)
        return Changeable();
    JsonDocument source = ReadJsonDocument(path);
    if (source.state != FileState::kRead)
        return Failed(ReadRefusal(source.state), path);
    const Json::Value& document = source.root;
    // Both name keys must be present, yet the new name comes from the file stem cut to
    // kMaxNameLength, and AppendProfile overwrites both keys with that name and a new id.
    if (Member(document, "profilename").isNull() || Member(document, "profileUUID").isNull())
        return Failed(ListResult::kBadFile, path);
    if (static_cast<int>(m_entries.size()) >= kMaxProfiles)
        return ListResult::kLimit;
    std::string name = LeadingCharacters(FileStem(path), kMaxNameLength);
    for (int k = 1; NameInUse(name, -1); ++k)
        name += "(" + std::to_string(k) + ")";
    return AppendProfile(name, document);
}

ListResult CProfileList::ExportProfile(const std::string& path) const {
    if (m_blocked != ListResult::kDone)
        return m_blocked;
    if (m_selected < 0)
        return ListResult::kNoSelection;
    if (m_selectedId.empty())
        return Failed(ListResult::kBadFile, std::string()); // not created yet
    // Flushing first makes pending changes in the shared store part of the exported copy.
    ProfileStore::Shared().Flush(ProfilePath(m_selectedId));
    JsonDocument document = ReadJsonDocument(ProfilePath(m_selectedId));
    if (document.state != FileState::kRead)
        return Failed(ReadRefusal(document.state), ProfilePath(m_selectedId));
    if (!document.root.isObject())
        return Failed(ListResult::kBadFile, ProfilePath(m_selectedId));
    ListResult result = SaveResult(SaveJsonFile(path, document.root));
    return result == ListResult::kDone ? result : Failed(result, path);
}

ListResult CProfileList::DeleteProfile() {
    if (Changeable() != ListResult::kDone)
        return Changeable();
    if (m_selected < 0)
        return ListResult::kNoSelection;
    // With at least two entries before deletion, one always remains to be selected afterwards.
    if (m_entries.size() <= 1)
        return ListResult::kLastEntry;
    std::vector<ProfileEntry> before = m_entries;
    int previousSaved = m_savedSelect;
    int index = m_selected;
    // The previous entry becomes selected: deleting index 2 selects 1, and deleting 0 selects the
    // old second entry, now at 0.
    int next = index == 0 ? 0 : index - 1;
    ProfileEntry removed = m_entries[index];
    m_entries.erase(m_entries.begin() + index);
    m_savedSelect = next;
    // The list is written before the file is touched; on failure the entries and saved selection
    // are restored and the file stays.
    ListResult result = WriteList();
    if (result != ListResult::kDone) {
        m_entries = before;
        m_savedSelect = previousSaved;
        return result;
    }
    // A file another entry still names stays.
    bool shared = std::any_of(m_entries.begin(), m_entries.end(),
                              [&](const ProfileEntry& e) { return e.id == removed.id; });
    if (!shared) {
        // Written first, as every flush point does; then dropped, so that
        // no later write brings the file back.
        ProfileStore::Shared().Flush(ProfilePath(removed.id));
        ProfileStore::Shared().Forget(ProfilePath(removed.id));
        if (!RemoveFile(ProfilePath(removed.id)))
            ZLOG_WARN(kLog, "cannot delete %s", ProfilePath(removed.id).c_str());
    }
    m_selected = next;
    m_selectedId = m_entries[next].id;
    return ListResult::kDone;
}

ListResult CProfileList::RenameProfile(const std::string& name) {
    if (Changeable() != ListResult::kDone)
        return Changeable();
    if (IsBlank(name))
        return ListResult::kBlankName;
    if (!NameFits(name))
        return ListResult::kNameTooLong;
    if (m_selected < 0)
        return ListResult::kNoSelection;
    if (NameInUse(name, m_selected))
        return ListResult::kNameInUse;
    std::string old = m_entries[m_selected].name;
    // The profile document is renamed first; if the list write then fails, the entry and the
    // document are both set back to the old name.
    ListResult result = WriteProfileName(m_selectedId, name);
    if (result != ListResult::kDone)
        return result;
    m_entries[m_selected].name = name;
    result = WriteList();
    if (result == ListResult::kDone)
        return result;
    m_entries[m_selected].name = old;
    WriteProfileName(m_selectedId, old);
    return result;
}

ListResult CProfileList::ResetProfile() {
    if (Changeable() != ListResult::kDone)
        return Changeable();
    if (m_selected < 0)
        return ListResult::kNoSelection;
    Json::Value defaults = LoadJsonFile(m_defaultProfilePath);
    if (!defaults.isObject())
        return Failed(ListResult::kBadFile, m_defaultProfilePath); // never replace with nothing
    const ProfileEntry& entry = m_entries[m_selected];
    // Changes not written yet go first, and none comes back after the reset.
    ProfileStore& store = ProfileStore::Shared();
    store.Flush(ProfilePath(entry.id));
    store.Forget(ProfilePath(entry.id));
    // The current file is read to check that it may be replaced and, for the headset, to keep its
    // custom EQ entries.
    JsonDocument current = ReadJsonDocument(ProfilePath(entry.id));
    if (!MayReplace(current.state))
        return Failed(ReadRefusal(current.state), ProfilePath(entry.id));
    defaults["profilename"] = entry.name;
    defaults["profileUUID"] = entry.id;
    // For the headset kind, the custom EQ name and value entries of the first "Device" element
    // survive the reset; every other setting comes from the defaults file.
    if (m_kind == kHeadsetKind) {
        const Json::Value& section = json::Element(Member(current.root, "Device"), 0);
        Json::Value& target = json::SlotAt(json::Slot(defaults, "Device"), 0);
        for (const char* key : {"CustomEQNameInfo", "CustomEQHzValueInfo"}) {
            if (!Member(section, key).isNull())
                json::Slot(target, key) = Member(section, key);
        }
    }
    ListResult result = SaveResult(SaveJsonFile(ProfilePath(entry.id), defaults));
    return result == ListResult::kDone ? result : Failed(result, ProfilePath(entry.id));
}

ListResult CProfileList::ChangeLanguage(int from, int to) {
    // The language is stored even when changes are refused, so later default names use it. Only
    // names matching a default of language from are renamed, and when changes are allowed the list
    // is rewritten either way.
    m_language = to;
    if (Changeable() != ListResult::kDone)
        return Changeable();
    ListResult result = ListResult::kDone;
    for (ProfileEntry& entry : m_entries) {
        int k = MatchDefaultName(entry.name, from);
        std::string name = DefaultProfileName(to, k);
        if (k == 0 || name == entry.name)
            continue;
        entry.name = name;
        if (WriteProfileName(entry.id, name) != ListResult::kDone)
            result = ListResult::kWriteFailed;
    }
    if (WriteList() != ListResult::kDone)
        result = ListResult::kWriteFailed;
    return result;
}

int CProfileList::GetProfileCount() const {
    // Counts from the file on disk, not from m_entries.
    return static_cast<int>(ReadEntries().size());
}

std::string CProfileList::GetProfilePathAt(int index) const {
    std::vector<ProfileEntry> entries = ReadEntries();
    // An index out of range gives an empty path.
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return std::string();
    return ProfilePath(entries[index].id);
}

} // namespace zorvek::profiles
