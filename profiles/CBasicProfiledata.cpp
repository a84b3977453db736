/*
 * Reads and changes one device's section of a profile JSON file, the element at m_deviceIndex of
 * its "Device" array, and turns its members into record structs and back through field tables.
 * Loading goes through LoadSection, which first flushes this process's pending changes for the
 * file from the shared ProfileStore and fills missing members from the default profile. Setters
 * change m_section in memory and note the member names, which Save hands to
 * ProfileStore::Shared().Change. A scratch section and a light configuration are kept beside it,
 * and GetCustomEffectSteps relies on the selected item cached by GetLightInfo or SetLightInfo.
 */
#include "profiles/CBasicProfiledata.h"

#include "common/JsonAccess.h"
#include "common/JsonFile.h"
#include "common/Log.h"
#include "profiles/ProfileStore.h"
#include "profiles/Text.h"

#include <algorithm>
#include <utility>

namespace zorvek::profiles {

using json::LoadJsonFile;
using json::LoadJsonObjectForUpdate;
using json::SaveJsonFile;

namespace {

constexpr const char* kLog = "profile";

using json::Element;
using json::Member;
using json::Size;

using LightField = json::FieldKey<LightRecord, std::uint8_t>;
// Each entry pairs a member of the "LightInfo" object with the LightRecord byte it fills;
// json::ReadFields and json::WriteFields walk the same table, so an entry added here is both read
// and written.
const LightField kLightFields[] = {{"SelectItem", &LightRecord::selectItem},
                                   {"Light", &LightRecord::light},
                                   {"Speed", &LightRecord::speed},
                                   {"Fx", &LightRecord::fx},
                                   {"MultiColor", &LightRecord::multiColor, true},
                                   {"Red", &LightRecord::red},
                                   {"Green", &LightRecord::green},
                                   {"Blue", &LightRecord::blue},
                                   {"ZZCCLedMode", &LightRecord::zzccLedMode},
                                   {"CustomGroup", &LightRecord::customGroup},
                                   {"OldLedmode", &LightRecord::oldLedMode}};

using AudioField = json::FieldKey<AudioLightRecord, std::uint8_t>;
// The same kind of table for the "AudioLightInfo" object and AudioLightRecord.
const AudioField kAudioFields[] = {{"AudioMode", &AudioLightRecord::audioMode},
                                   {"BkColorR", &AudioLightRecord::bkRed},
                                   {"BkColorG", &AudioLightRecord::bkGreen},
                                   {"BkColorB", &AudioLightRecord::bkBlue},
                                   {"FgColorR", &AudioLightRecord::fgRed},
                                   {"FgColorG", &AudioLightRecord::fgGreen},
                                   {"FgColorB", &AudioLightRecord::fgBlue},
                                   {"7ColorFlags", &AudioLightRecord::multiColor, true},
                                   {"ColorTypeFlags", &AudioLightRecord::colorType, true}};

using EntryField = json::FieldKey<LightListEntry, std::uint8_t>;
// Entries of the "LightList" array, one object per entry.
const EntryField kEntryFields[] = {{"LEDREGMode", &LightListEntry::mode},
                                   {"LEDBrightness", &LightListEntry::brightness},
                                   {"LEDSpeed", &LightListEntry::speed},
                                   {"LEDDirection", &LightListEntry::direction, true},
                                   {"LEDMultiColor", &LightListEntry::multiColor, true},
                                   {"red", &LightListEntry::red},
                                   {"green", &LightListEntry::green},
                                   {"blue", &LightListEntry::blue}};

using StepField = json::FieldKey<LightEffectStep, std::uint8_t>;
// Steps of a custom effect's "LEDEffectList"; in this file the table is only read, never written.
const StepField kStepFields[] = {{"LEDREGMode", &LightEffectStep::mode},
                                 {"LEDBrightness", &LightEffectStep::brightness},
                                 {"LEDSpeed", &LightEffectStep::speed},
                                 {"LEDDirection", &LightEffectStep::direction},
                                 {"LEDMultiColor", &LightEffectStep::multiColor},
                                 {"red", &LightEffectStep::red},
                                 {"green", &LightEffectStep::green},
                                 {"blue", &LightEffectStep::blue}};

// The members of an object; none for any other value (a hostile file's
// section may be a number or an array).
std::vector<std::string> MemberNames(const Json::Value& value) {
    return value.isObject() ? value.getMemberNames() : std::vector<std::string>();
}

// Keeps the low 24 bits, most significant byte first: 74565 (0x012345) gives 1, 35, 69, and any
// higher bits are dropped.
void SplitAssignment(long long value, std::uint8_t bytes[3]) {
    bytes[0] = static_cast<std::uint8_t>(value >> 16);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
    bytes[2] = static_cast<std::uint8_t>(value);
}

// The position in the array becomes both key and defaultKey, so the i-th element always describes
// key i.
std::vector<KeyAssignment> ReadKeyList(const Json::Value& section, const char* member = "KeyList") {
    const Json::Value& list = Member(section, member);
    std::vector<KeyAssignment> result(Size(list));
    for (unsigned i = 0; i < result.size(); ++i) {
        const Json::Value& item = Element(list, i);
        KeyAssignment& key = result[i];
        key.key = key.defaultKey = static_cast<std::uint16_t>(i);
        SplitAssignment(json::AsInt64(Member(item, "Assignment")), key.assignment);
        SplitAssignment(json::AsInt64(Member(item, "DefaultAssignment")), key.defaultAssignment);
    }
    return result;
}

void WriteKeyList(Json::Value& section, const std::vector<KeyAssignment>& list,
                  const char* member = "KeyList") {
    Json::Value& keys = json::Slot(section, member);
    for (unsigned i = 0; i < list.size(); ++i) {
        const std::uint8_t* a = list[i].assignment;
        // Reverses SplitAssignment: bytes 1, 35, 69 give 65536 + 8960 + 69 = 74565. Only
        // "Assignment" is written here, never "DefaultAssignment".
        json::Slot(json::SlotAt(keys, i), "Assignment") = a[0] * 65536 + a[1] * 256 + a[2];
    }
}

} // namespace

void CBasicProfiledata::SetProfilePath(const std::string& path) {
    // An empty path is ignored, and the earlier path stays.
    if (!path.empty())
        m_profilePath = path;
}

void CBasicProfiledata::SetDefaultProfilePath(const std::string& path) {
    if (!path.empty())
        m_defaultProfilePath = path;
}

const Json::Value& CBasicProfiledata::SectionMember(const char* key) const {
    return Member(m_section, key);
}

Json::Value& CBasicProfiledata::ChangeMember(const char* key) {
    // The member is marked before the writable slot is handed out, so any write through it is part
    // of the next Save.
    MarkChanged(key);
    return json::Slot(m_section, key);
}

void CBasicProfiledata::MarkChanged(const char* key) {
    // Each member is listed once, in the order of its first change.
    if (std::find(m_changed.begin(), m_changed.end(), key) == m_changed.end())
        m_changed.emplace_back(key);
}

Json::Value CBasicProfiledata::LoadSection(const std::string& path, ListResult* refusal) {
    unsigned index = static_cast<unsigned>(m_deviceIndex);
    // What this process changed in the file is read back with it.
    ProfileStore::Shared().Flush(path);
    json::JsonDocument read = json::ReadJsonDocument(path);
    if (refusal)
        *refusal = json::MayReplace(read.state) ? ListResult::kDone : ReadRefusal(read.state);
    Json::Value section = Element(Member(read.root, "Device"), index);
    const Json::Value defaults =
        Element(Member(LoadJsonFile(m_defaultProfilePath), "Device"), index);
    if (!section.isNull()) {
        // An existing section is completed in memory only; the file is not written.
        FillMissingMembers(section, defaults);
        return section;
    }
    // The profile lacks its section: repair it from the default profile. The
    // default profile itself is never written (it is part of the installed
    // program), nor is a profile repaired with nothing.
    // A profile file that cannot be read is not repaired either: the section
    // comes from the default profile in memory only, and saving refuses.
    section = defaults;
    // Nothing is written when the default profile lacks the section too, or when the profile is
    // the default profile itself.
    if (section.isNull() || path == m_defaultProfilePath)
        return section;
    Json::Value document;
    // A failed repair is only logged; the caller still gets the default section.
    if (!ComposeSection(section, path, document) || SaveJsonFile(path, document) != 0)
        ZLOG_ERROR(kLog, "cannot repair profile %s", path.c_str());
    return section;
}

// A section of an object whose members a newer default has and it lacks
// gets them: a profile saved before a member existed still reads whole (an
// older mouse profile without "KeyList" kept no keys at all).
void CBasicProfiledata::FillMissingMembers(Json::Value& section, const Json::Value& defaults) {
    // Only top-level members are filled, and a member the section already has is kept whatever its
    // type. Section {"LightInfo"} with defaults {"LightInfo", "KeyList"} gains "KeyList".
    if (!section.isObject() || !defaults.isObject())
        return;
    for (const std::string& name : defaults.getMemberNames()) {
        if (!section.isMember(name))
            section[name] = defaults[name];
    }
}

Json::Value CBasicProfiledata::LoadDeviceSection(const std::string& path) {
    // The change list belongs to the section that was replaced, so it is cleared; m_lastLoad
    // receives the read refusal, if any.
    m_section = LoadSection(path, &m_lastLoad);
    m_changed.clear();
    return m_section;
}

Json::Value CBasicProfiledata::LoadScratchSection(const std::string& path) {
    // The scratch section records no refusal and tracks no changed members.
    m_scratch = LoadSection(path);
    return m_scratch;
}

Json::Value CBasicProfiledata::LoadLightConfig(const std::string& path) {
    m_lightConfig = LoadJsonFile(path);
    return m_lightConfig;
}

bool CBasicProfiledata::GetUserLightNames(std::vector<std::string>& names) const {
    const Json::Value& list =
        Element(Member(m_lightConfig, "LightInfo"), static_cast<unsigned>(m_deviceIndex));
    // A device entry that is not an array gives false and leaves names as they were.
    if (!list.isArray())
        return false;
    names.clear();
    // A missing or non-text "LightName" gives an empty name, so names stay aligned with the list.
    for (unsigned i = 0; i < list.size(); ++i)
        names.push_back(json::AsString(Member(list[i], "LightName")));
    return true;
}

LightRecord CBasicProfiledata::GetLightInfo() {
    LightRecord r;
    json::ReadFields(SectionMember("LightInfo"), r, kLightFields);
    // Cached for GetCustomEffectSteps, which uses selectItem.
    m_lightRecord = r;
    return r;
}

void CBasicProfiledata::SetLightInfo(const LightRecord& r) {
    m_lightRecord = r;
    Json::Value info(Json::objectValue);
    json::WriteFields(info, r, kLightFields);
    // The whole object is replaced, so members of "LightInfo" that are missing from kLightFields
    // are dropped.
    ChangeMember("LightInfo") = info;
}

AudioLightRecord CBasicProfiledata::GetAudioLightInfo() {
    AudioLightRecord r;
    json::ReadFields(SectionMember("AudioLightInfo"), r, kAudioFields);
    m_audioLight = r;
    return r;
}

void CBasicProfiledata::SetAudioLightInfo(const AudioLightRecord& r) {
    m_audioLight = r;
    Json::Value info(Json::objectValue);
    json::WriteFields(info, r, kAudioFields);
    // The whole "AudioLightInfo" object is replaced, as in SetLightInfo.
    ChangeMember("AudioLightInfo") = info;
}

std::vector<LightListEntry> CBasicProfiledata::GetLightList() {
    const Json::Value& list = SectionMember("LightList");
    std::vector<LightListEntry> result(Size(list));
    for (unsigned i = 0; i < result.size(); ++i) {
        const Json::Value& item = Element(list, i);
        if (!item.isObject())
            continue;
        LightListEntry& e = result[i];
        json::ReadFields(item, e, kEntryFields);
        e.present = 1;
    }
    m_lightList = result;
    return result;
}

void CBasicProfiledata::SetLightList(const std::vector<LightListEntry>& list) {
    m_lightList = list;
    Json::Value array(Json::arrayValue);
    for (const LightListEntry& e : list) {
        // SetLightList writes null for an entry that is not present, and GetLightList reads that
        // null back as not present, so the round trip keeps it.
        Json::Value item; // null for an entry that is not present
        if (e.present)
            json::WriteFields(item, e, kEntryFields);
        array.append(item);
    }
    ChangeMember("LightList") = array;
}

std::vector<LightEffectStep> CBasicProfiledata::GetCustomEffectSteps() {
    std::vector<LightEffectStep> steps;
    // No light configuration is loaded: no steps, and m_effectSteps stays as it was.
    if (m_lightConfig.isNull())
        return steps;
    const Json::Value& perDevice =
        Element(Member(m_lightConfig, "LightInfo"), static_cast<unsigned>(m_deviceIndex));
    // The entry picked is the selectItem-th element of this device's list in the light
    // configuration.
    std::string guid = json::AsString(Member(Element(perDevice, m_lightRecord.selectItem), "Guid"));
    // The identifier becomes part of a file name, so one that fails IsSafeId is refused, and the
    // refusal is logged.
    if (guid.empty() || !IsSafeId(guid)) {
        if (!guid.empty())
            ZLOG_WARN(kLog, "refused custom effect identifier '%s'", guid.c_str());
        m_effectSteps = steps;
        return steps;
    }
    // Keeps everything up to and including the last '/': "/a/b/light.json" gives "/a/b/". Without
    // a '/', npos + 1 wraps to 0 and the folder is empty.
    std::string folder = m_lightConfigPath.substr(0, m_lightConfigPath.rfind('/') + 1);
    // Copied rather than referenced, because LoadJsonFile returns a temporary that ends with this
    // statement.
    const Json::Value list = Member(LoadJsonFile(folder + guid + ".light"), "LEDEffectList");
    for (unsigned i = 0; i < Size(list); ++i) {
        const Json::Value& item = Element(list, i);
        LightEffectStep s;
        json::ReadFields(item, s, kStepFields);
        // Both numbers are cut to 32 bits.
        s.time = static_cast<std::uint32_t>(json::AsInt64(Member(item, "Time")));
        s.cycle = static_cast<std::uint32_t>(json::AsInt64(Member(item, "Cyle")));
        steps.push_back(s);
    }
    m_effectSteps = steps;
    return steps;
}

std::vector<KeyAssignment> CBasicProfiledata::GetKeyList() {
    m_keyList = ReadKeyList(m_section);
    return m_keyList;
}

void CBasicProfiledata::SetKeyList(const std::vector<KeyAssignment>& list) {
    m_keyList = list;
    // Marked before the write, as ChangeMember does.
    MarkChanged("KeyList");
    WriteKeyList(m_section, list);
}

std::vector<KeyAssignment> CBasicProfiledata::GetScratchKeyList() {
    m_scratchKeyList = ReadKeyList(m_scratch);
    return m_scratchKeyList;
}

void CBasicProfiledata::SetScratchKeyList(const std::vector<KeyAssignment>& list) {
    m_scratchKeyList = list;
    // The scratch section is not marked, because SaveScratchSection sends every member of it.
    WriteKeyList(m_scratch, list);
}

std::vector<KeyAssignment> CBasicProfiledata::ReadSectionKeys(const char* member) const {
    return ReadKeyList(m_section, member);
}

void CBasicProfiledata::WriteSectionKeys(const char* member,
                                         const std::vector<KeyAssignment>& list) {
    MarkChanged(member);
    WriteKeyList(m_section, list, member);
}

bool CBasicProfiledata::Save() {
    if (m_profilePath.empty()) {
        // No profile path: the save fails and m_lastSave records kWriteFailed.
        m_lastSave = ListResult::kWriteFailed;
        return false;
    }
    // std::exchange empties the change list. When nothing was marked, every member of the section
    // is sent, for example on a Save right after a load.
    std::vector<std::string> members = std::exchange(m_changed, {});
    if (members.empty())
        members = MemberNames(m_section);
    m_lastSave = ProfileStore::Shared().Change(m_profilePath, m_deviceIndex, m_section, members);
    if (m_lastSave == ListResult::kDone)
        return true;
    // The members are restored, so a failed save loses no change.
    m_changed = std::move(members); // not taken: the next save tries again
    return false;
}

bool CBasicProfiledata::ComposeSection(const Json::Value& value, const std::string& path,
                                       Json::Value& document, json::FileState* state) const {
    if (path.empty())
        return false;
    // Flushing first makes the read below include this process's queued changes.
    ProfileStore::Shared().Flush(path);
    // An unreadable file is refused here, so it is never overwritten; state reports why.
    if (!LoadJsonObjectForUpdate(path, document, state))
        return false;
    // Only the device's slot is replaced; the rest of the document stays as read.
    json::SlotAt(json::Slot(document, "Device"), static_cast<unsigned>(m_deviceIndex)) = value;
    return true;
}

bool CBasicProfiledata::SaveDeviceSection(const Json::Value& value, const std::string& path) {
    ProfileStore& store = ProfileStore::Shared();
    m_lastSave = store.Change(path, m_deviceIndex, value, MemberNames(value));
    // Unlike Save, the store is flushed at once, so the file is written before this returns.
    if (m_lastSave == ListResult::kDone)
        m_lastSave = store.Flush(path);
    return m_lastSave == ListResult::kDone;
}

bool CBasicProfiledata::SaveScratchSection(const std::string& path) {
    // The scratch section goes through the same path, with all its members.
    return SaveDeviceSection(m_scratch, path);
}

} // namespace zorvek::profiles
