#include "profiles/CMacroList.h"

#include "common/JsonAccess.h"
#include "common/JsonFile.h"
#include "common/Log.h"
#include "common/Paths.h"
#include "profiles/CBasicProfiledata.h"
#include "profiles/EntryNames.h"
#include "profiles/MacroEvents.h"
#include "profiles/Text.h"

#include <cstdint>

namespace zorvek::profiles {

using json::CopyFileBytes;
using json::FileExists;
using json::LoadJsonFile;
using json::ParseJsonText;
using json::RemoveFile;
using json::SaveJsonFile;
using json::StyledJsonText;

namespace {

constexpr const char* kLog = "macro";
constexpr const char* kListFile = "macro.config";

bool IsMacroAssignment(const KeyAssignment& key) {
    return key.assignment[0] == 0x70 || key.assignment[0] == 0x71;
}

} // namespace

std::string CMacroList::MacroPath(const std::string& id) const {
    return paths::Join(m_folder, id + ".mac");
}

std::vector<std::string> CMacroList::ReadMacroNames(const std::string& path) {
    const Json::Value items = json::Member(LoadJsonFile(path), "MacroInfo");
    std::vector<std::string> names;
    for (unsigned i = 0; i < json::Size(items); ++i)
        names.push_back(json::AsString(json::Member(json::Element(items, i), "MacroName")));
    return names;
}

void CMacroList::LoadMacroList() {
    Json::Value list = LoadJsonFile(paths::Join(m_folder, kListFile));
    const Json::Value& items = json::Member(list, "MacroInfo");
    m_entries.clear();
    for (unsigned i = 0; i < json::Size(items); ++i) {
        const Json::Value& item = json::Element(items, i);
        MacroEntry entry{json::AsString(json::Member(item, "MacroName")),
                         json::AsString(json::Member(item, "Guid")), false};
        entry.safeId = IsSafeId(entry.id);
        if (!entry.safeId && !entry.id.empty())
            ZLOG_WARN(kLog, "refused macro identifier '%s'", entry.id.c_str());
        m_entries.push_back(entry);
    }
}

std::vector<std::string> CMacroList::GetMacroNames() const {
    std::vector<std::string> names;
    for (const MacroEntry& entry : m_entries)
        names.push_back(entry.name);
    return names;
}

bool CMacroList::WriteList() const {
    Json::Value list(Json::objectValue);
    list["MacroInfo"] = Json::Value(Json::arrayValue);
    for (const MacroEntry& entry : m_entries) {
        Json::Value item(Json::objectValue);
        item["MacroName"] = entry.name;
        item["Guid"] = entry.id;
        list["MacroInfo"].append(item);
    }
    return SaveJsonFile(paths::Join(m_folder, kListFile), list) == 0;
}

bool CMacroList::NameInUse(const std::string& name, int except) const {
    return profiles::NameInUse(m_entries, name, except);
}

std::string CMacroList::NewId() const {
    return NewEntryId(m_entries, [this](const std::string& id) { return MacroPath(id); });
}

ListResult CMacroList::Append(const std::string& name, int* index, std::string* id) {
    m_entries.push_back({name, NewId(), true});
    if (!WriteList()) {
        m_entries.pop_back();
        return ListResult::kWriteFailed;
    }
    if (index != nullptr)
        *index = static_cast<int>(m_entries.size()) - 1;
    if (id != nullptr)
        *id = m_entries.back().id;
    return ListResult::kDone;
}

ListResult CMacroList::AddMacro(int* index) {
    LoadMacroList();
    if (static_cast<int>(m_entries.size()) >= kMaxMacros)
        return ListResult::kLimit;
    int k = 1;
    while (NameInUse("macro_" + std::to_string(k), -1))
        ++k;
    return Append("macro_" + std::to_string(k), index, nullptr);
}

ListResult CMacroList::RenameMacro(int index, const std::string& name) {
    LoadMacroList();
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return ListResult::kNoSelection;
    if (IsBlank(name))
        return ListResult::kBlankName;
    if (NameInUse(name, index))
        return ListResult::kNameInUse;
    std::string old = m_entries[index].name;
    m_entries[index].name = name;
    if (WriteList())
        return ListResult::kDone;
    m_entries[index].name = old;
    return ListResult::kWriteFailed;
}

Json::Value CMacroList::LoadMacroEvents(int index) const {
    if (index < 0 || index >= static_cast<int>(m_entries.size()) || !m_entries[index].safeId)
        return Json::Value(Json::arrayValue);
    Json::Value events = json::Member(LoadJsonFile(MacroPath(m_entries[index].id)), "Events");
    return events.isArray() ? events : Json::Value(Json::arrayValue);
}

ListResult CMacroList::SaveMacro(int index, std::vector<MacroRow>& rows) {
    LoadMacroList();
    if (index < 0 || index >= static_cast<int>(m_entries.size()) || m_entries[index].id.empty())
        return ListResult::kNoSelection;
    const MacroEntry& entry = m_entries[index];
    if (!entry.safeId)
        return ListResult::kBadId;
    Json::Value document(Json::objectValue);
    document["MacroName"] = entry.name;
    document["Guid"] = entry.id;
    Json::Value& events = document["Events"] = Json::Value(Json::arrayValue);
    for (unsigned i = 0; i < rows.size() && i < static_cast<unsigned>(kMaxEvents); ++i) {
        MacroRow& row = rows[i];
        long delay = ParseDelayText(row.delay.empty() ? std::string("0") : row.delay);
        if (delay > INT32_MAX || delay < INT32_MIN)
            delay = delay > 0 ? INT32_MAX : INT32_MIN;
        row.delay = std::to_string(delay);
        if (row.eventText.empty())
            break;
        Json::Value event = ParseJsonText(row.eventText);
        if (!event.isObject()) {
            events[i] = Json::Value(); // the position stays empty
            continue;
        }
        event["Delay"] = row.delay;
        events[i] = event;
        row.eventText = StyledJsonText(event);
    }
    document["Version"] = kVersion;
    return SaveJsonFile(MacroPath(entry.id), document) == 0 ? ListResult::kDone
                                                            : ListResult::kWriteFailed;
}

ListResult CMacroList::ImportMacro(const std::string& path, int* index) {
    if (path.empty())
        return ListResult::kBadFile;
    LoadMacroList();
    if (static_cast<int>(m_entries.size()) >= kMaxMacros)
        return ListResult::kLimit;
    if (!FileExists(path))
        return ListResult::kBadFile;
    std::string base = FileStem(path);
    std::string name = base;
    for (int k = 1; NameInUse(name, -1); ++k)
        name += "_" + std::to_string(k);
    std::string id = NewId();
    if (CopyFileBytes(path, MacroPath(id)) != 0)
        return ListResult::kWriteFailed;
    m_entries.push_back({name, id, true});
    if (WriteList()) {
        if (index != nullptr)
            *index = static_cast<int>(m_entries.size()) - 1;
        return ListResult::kDone;
    }
    m_entries.pop_back();
    RemoveFile(MacroPath(id));
    return ListResult::kWriteFailed;
}

ListResult CMacroList::ExportMacro(int index, const std::string& path) const {
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return ListResult::kNoSelection;
    if (!m_entries[index].safeId)
        return ListResult::kBadId;
    if (!FileExists(MacroPath(m_entries[index].id)))
        return ListResult::kBadFile;
    return CopyFileBytes(MacroPath(m_entries[index].id), path) == 0 ? ListResult::kDone
                                                                    : ListResult::kWriteFailed;
}

bool CMacroList::UsesMacro(const std::vector<KeyAssignment>& keys, int m) {
    for (const KeyAssignment& key : keys) {
        if (IsMacroAssignment(key) && key.assignment[1] == m)
            return true;
    }
    return false;
}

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

ListResult CMacroList::DeleteMacro(int m, const std::vector<std::string>& otherProfilePaths,
                                   CBasicProfiledata& data) {
    LoadMacroList();
    if (m < 0 || m >= static_cast<int>(m_entries.size()))
        return ListResult::kNoSelection;
    // The list goes first: when it cannot be written nothing has changed.
    MacroEntry removed = m_entries[m];
    m_entries.erase(m_entries.begin() + m);
    if (!WriteList()) {
        m_entries.insert(m_entries.begin() + m, removed);
        return ListResult::kWriteFailed;
    }
    ListResult result = ListResult::kDone;
    for (const std::string& path : otherProfilePaths) {
        data.LoadScratchSection(path);
        std::vector<KeyAssignment> keys = data.GetScratchKeyList();
        if (!RewireDeletedMacro(keys, m))
            continue;
        data.SetScratchKeyList(keys);
        if (!data.SaveScratchSection(path))
            result = ListResult::kWriteFailed;
    }
    std::vector<KeyAssignment> keys = data.GetKeyList();
    if (RewireDeletedMacro(keys, m)) {
        data.SetKeyList(keys);
        if (!data.Save())
            result = ListResult::kWriteFailed;
    }
    if (removed.safeId && !RemoveFile(MacroPath(removed.id)))
        ZLOG_WARN(kLog, "cannot delete %s", MacroPath(removed.id).c_str());
    return result;
}

} // namespace zorvek::profiles
