#include "profiles/CProfileList.h"

#include "common/JsonAccess.h"
#include "common/JsonFile.h"
#include "common/Log.h"
#include "common/Paths.h"
#include "profiles/DefaultNames.h"
#include "profiles/EntryNames.h"
#include "profiles/Text.h"

namespace zorvek::profiles {

using json::LoadJsonFile;
using json::LoadJsonObjectForUpdate;
using json::RemoveFile;
using json::SaveJsonFile;

namespace {

constexpr const char* kLog = "profiles";
constexpr const char* kListFile = "ProfileList.ini";
constexpr int kHeadsetKind = 7;

using json::Member;

Json::Value EntryJson(const ProfileEntry& entry) {
    Json::Value value(Json::objectValue);
    value["profilename"] = entry.name;
    value["profileUUID"] = entry.id;
    value["profileislink"] = 0;
    value["profilelinkmame"] = "";
    return value;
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

std::vector<ProfileEntry> CProfileList::ReadEntries(std::vector<std::string>* refused) const {
    Json::Value list = LoadJsonFile(paths::Join(m_dataFolder, kListFile));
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

bool CProfileList::WriteList() const {
    Json::Value list(Json::objectValue);
    list["profilelist"] = Json::Value(Json::arrayValue);
    for (const ProfileEntry& entry : m_entries)
        list["profilelist"].append(EntryJson(entry));
    list["profileselect"] = m_savedSelect;
    bool valid = m_savedSelect >= 0 && m_savedSelect < static_cast<int>(m_entries.size());
    list["profilename"] = valid ? m_entries[m_savedSelect].name : std::string();
    return SaveJsonFile(paths::Join(m_dataFolder, kListFile), list) == 0;
}

bool CProfileList::NameInUse(const std::string& name, int except) const {
    return profiles::NameInUse(m_entries, name, except);
}

std::string CProfileList::NewId() const {
    return NewEntryId(m_entries, [this](const std::string& id) { return ProfilePath(id); });
}

bool CProfileList::WriteProfileName(const std::string& id, const std::string& name) const {
    Json::Value document = LoadJsonObjectForUpdate(ProfilePath(id));
    document["profilename"] = name;
    document["profileUUID"] = id;
    return SaveJsonFile(ProfilePath(id), document) == 0;
}

ListResult CProfileList::CreateDefaultList() {
    ProfileEntry entry{DefaultProfileName(m_language, 1), NewId()};
    if (!WriteProfileName(entry.id, entry.name))
        return ListResult::kWriteFailed;
    m_entries = {entry};
    m_savedSelect = 0;
    return WriteList() ? ListResult::kDone : ListResult::kWriteFailed;
}

ListResult CProfileList::InitProfileList() {
    m_refused.clear();
    m_entries = ReadEntries(&m_refused);
    Json::Value list = LoadJsonFile(paths::Join(m_dataFolder, kListFile));
    m_savedSelect = json::AsInt(Member(list, "profileselect"));
    bool changed = !m_refused.empty();
    ListResult result = ListResult::kDone;
    if (m_entries.empty()) {
        result = CreateDefaultList();
        changed = false;
    }
    for (ProfileEntry& entry : m_entries) {
        int k = MatchAnyDefaultName(entry.name);
        std::string name = DefaultProfileName(m_language, k);
        if (k == 0 || name == entry.name)
            continue;
        entry.name = name;
        changed = true;
        if (!WriteProfileName(entry.id, name))
            result = ListResult::kWriteFailed;
    }
    if (m_savedSelect < 0 || m_savedSelect >= static_cast<int>(m_entries.size())) {
        m_savedSelect = 0;
        changed = true;
    }
    if (!m_entries.empty() &&
        json::AsString(Member(list, "profilename")) != m_entries[m_savedSelect].name)
        changed = true;
    if (changed && !WriteList())
        result = ListResult::kWriteFailed;
    m_selected = m_entries.empty() ? -1 : m_savedSelect;
    m_selectedId = m_selected < 0 ? std::string() : m_entries[m_selected].id;
    return result;
}

ListResult CProfileList::SelectProfile(int index) {
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return ListResult::kNoSelection;
    int previous = m_savedSelect;
    m_savedSelect = index;
    if (!WriteList()) {
        m_savedSelect = previous;
        return ListResult::kWriteFailed;
    }
    m_selected = index;
    m_selectedId = m_entries[index].id;
    return ListResult::kDone;
}

ListResult CProfileList::AppendProfile(const std::string& name, Json::Value document) {
    ProfileEntry entry{name, NewId()};
    if (!document.isObject())
        document = Json::Value(Json::objectValue);
    document["profilename"] = entry.name;
    document["profileUUID"] = entry.id;
    if (SaveJsonFile(ProfilePath(entry.id), document) != 0)
        return ListResult::kWriteFailed;
    m_entries.push_back(entry);
    if (WriteList())
        return ListResult::kDone;
    m_entries.pop_back();
    RemoveFile(ProfilePath(entry.id));
    return ListResult::kWriteFailed;
}

ListResult CProfileList::AddProfile() {
    if (static_cast<int>(m_entries.size()) >= kMaxProfiles)
        return ListResult::kLimit;
    int k = 1;
    while (NameInUse(DefaultProfileName(m_language, k), -1))
        ++k;
    int previous = m_savedSelect;
    m_savedSelect = static_cast<int>(m_entries.size());
    ListResult result =
        AppendProfile(DefaultProfileName(m_language, k), Json::Value(Json::objectValue));
    if (result != ListResult::kDone)
        m_savedSelect = previous;
    return result;
}

ListResult CProfileList::CopyProfile() {
    if (m_selected < 0)
        return ListResult::kNoSelection;
    if (static_cast<int>(m_entries.size()) >= kMaxProfiles)
        return ListResult::kLimit;
    std::string name = m_entries[m_selected].name + " copy";
    while (NameInUse(name, -1))
        name += " copy";
    return AppendProfile(name, LoadJsonFile(ProfilePath(m_selectedId)));
}

ListResult CProfileList::ImportProfile(const std::string& path) {
    Json::Value document = LoadJsonFile(path);
    if (Member(document, "profilename").isNull() || Member(document, "profileUUID").isNull())
        return ListResult::kBadFile;
    if (static_cast<int>(m_entries.size()) >= kMaxProfiles)
        return ListResult::kLimit;
    std::string name = FileStem(path);
    for (int k = 1; NameInUse(name, -1); ++k)
        name += "(" + std::to_string(k) + ")";
    return AppendProfile(name, document);
}

ListResult CProfileList::ExportProfile(const std::string& path) const {
    if (m_selected < 0)
        return ListResult::kNoSelection;
    Json::Value document = LoadJsonFile(ProfilePath(m_selectedId));
    if (!document.isObject())
        return ListResult::kBadFile;
    return SaveJsonFile(path, document) == 0 ? ListResult::kDone : ListResult::kWriteFailed;
}

ListResult CProfileList::DeleteProfile() {
    if (m_selected < 0)
        return ListResult::kNoSelection;
    if (m_entries.size() <= 1)
        return ListResult::kLastEntry;
    std::vector<ProfileEntry> before = m_entries;
    int previousSaved = m_savedSelect;
    int index = m_selected;
    int next = index == 0 ? 0 : index - 1;
    ProfileEntry removed = m_entries[index];
    m_entries.erase(m_entries.begin() + index);
    m_savedSelect = next;
    if (!WriteList()) {
        m_entries = before;
        m_savedSelect = previousSaved;
        return ListResult::kWriteFailed;
    }
    if (!RemoveFile(ProfilePath(removed.id)))
        ZLOG_WARN(kLog, "cannot delete %s", ProfilePath(removed.id).c_str());
    m_selected = next;
    m_selectedId = m_entries[next].id;
    return ListResult::kDone;
}

ListResult CProfileList::RenameProfile(const std::string& name) {
    if (IsBlank(name))
        return ListResult::kBlankName;
    if (m_selected < 0)
        return ListResult::kNoSelection;
    if (NameInUse(name, m_selected))
        return ListResult::kNameInUse;
    std::string old = m_entries[m_selected].name;
    if (!WriteProfileName(m_selectedId, name))
        return ListResult::kWriteFailed;
    m_entries[m_selected].name = name;
    if (WriteList())
        return ListResult::kDone;
    m_entries[m_selected].name = old;
    WriteProfileName(m_selectedId, old);
    return ListResult::kWriteFailed;
}

ListResult CProfileList::ResetProfile() {
    if (m_selected < 0)
        return ListResult::kNoSelection;
    Json::Value defaults = LoadJsonFile(m_defaultProfilePath);
    if (!defaults.isObject())
        return ListResult::kBadFile; // never replace a profile with nothing
    const ProfileEntry& entry = m_entries[m_selected];
    defaults["profilename"] = entry.name;
    defaults["profileUUID"] = entry.id;
    if (m_kind == kHeadsetKind) {
        Json::Value current = LoadJsonFile(ProfilePath(entry.id));
        const Json::Value& section = json::Element(Member(current, "Device"), 0);
        Json::Value& target = json::SlotAt(json::Slot(defaults, "Device"), 0);
        for (const char* key : {"CustomEQNameInfo", "CustomEQHzValueInfo"}) {
            if (!Member(section, key).isNull())
                json::Slot(target, key) = Member(section, key);
        }
    }
    return SaveJsonFile(ProfilePath(entry.id), defaults) == 0 ? ListResult::kDone
                                                              : ListResult::kWriteFailed;
}

ListResult CProfileList::ChangeLanguage(int from, int to) {
    ListResult result = ListResult::kDone;
    for (ProfileEntry& entry : m_entries) {
        int k = MatchDefaultName(entry.name, from);
        std::string name = DefaultProfileName(to, k);
        if (k == 0 || name == entry.name)
            continue;
        entry.name = name;
        if (!WriteProfileName(entry.id, name))
            result = ListResult::kWriteFailed;
    }
    m_language = to;
    if (!WriteList())
        result = ListResult::kWriteFailed;
    return result;
}

int CProfileList::GetProfileCount() const {
    return static_cast<int>(ReadEntries(nullptr).size());
}

std::string CProfileList::GetProfilePathAt(int index) const {
    std::vector<ProfileEntry> entries = ReadEntries(nullptr);
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return std::string();
    return ProfilePath(entries[index].id);
}

} // namespace zorvek::profiles
