/*
 * Reads and writes the headset's parts of the device section: the system settings, the ten-band
 * equaliser slots and the user equaliser presets. Each getter reads through SectionMember. Each
 * setter and each repair goes through ChangeMember, which marks the member so that the base
 * class's next Save writes it. GetBands and SetBands do the band work for both the equaliser slots
 * and the user presets; they differ only in the member key and in how the slot is chosen.
 */
#include "profiles/CHs6533Profiledata.h"

#include "common/JsonAccess.h"

namespace zorvek::profiles {
namespace {

using json::AsInt;
using json::Element;
using json::Member;

using SystemField = json::FieldKey<HeadsetSystemRecord, std::int32_t>;
// One table maps the "SystemSetStages" keys, spelled as the file spells them, to the record's
// fields. Reading and writing both use it, so the two always cover the same keys.
const SystemField kSystemFields[] = {
    {"MagicEnable", &HeadsetSystemRecord::magicEnable},
    {"MagicType", &HeadsetSystemRecord::magicType},
    {"EqType", &HeadsetSystemRecord::eqType},
    {"CustomEqSeletIndex", &HeadsetSystemRecord::customEqSelectIndex},
    {"MicInSelect", &HeadsetSystemRecord::micInSelect},
    {"MicInValue", &HeadsetSystemRecord::micInValue},
    {"MicMoniterSelect", &HeadsetSystemRecord::micMonitorSelect},
    {"MicMoniterValue", &HeadsetSystemRecord::micMonitorValue}};

// Indices below 0 or above json::kMaxIndex are refused before they are cast to unsigned for the
// JSON calls.
bool ValidIndex(int index) {
    return index >= 0 && static_cast<unsigned>(index) <= json::kMaxIndex;
}

} // namespace

// For example, type 5 gives slot 5, while types 0, 14 and -3 all fall back to slot 1. Type 13
// gives -1, so the callers skip it.
int CHs6533Profiledata::EqSlot(int type) {
    if (type == kUserPresetType)
        return -1;
    return type >= 1 && type <= 12 ? type : 1;
}

// Also refreshes the cached copy, as the base class's getters do.
HeadsetSystemRecord CHs6533Profiledata::GetHeadsetSystem() {
    HeadsetSystemRecord r;
    json::ReadFields(SectionMember("SystemSetStages"), r, kSystemFields);
    m_system = r;
    return r;
}

void CHs6533Profiledata::SetHeadsetSystem(const HeadsetSystemRecord& record) {
    m_system = record;
    json::WriteFields(ChangeMember("SystemSetStages"), record, kSystemFields);
}

// Returns kBands zeros when there is no section or the slot is out of range. Otherwise it reads
// the "value" of each of the slot's first kBands elements.
std::vector<int> CHs6533Profiledata::GetBands(const char* key, int slot) {
    std::vector<int> values(kBands, 0);
    if (Section().isNull() || !ValidIndex(slot))
        return values;
    const Json::Value& bands = Element(SectionMember(key), static_cast<unsigned>(slot));
    if (bands.isArray()) {
        for (unsigned i = 0; i < kBands; ++i)
            values[i] = AsInt(Member(Element(bands, i), "value"));
        return values;
    }
    // A slot that is not an array is filled with zero bands through ChangeMember, so even a getter
    // can leave a change for the next Save.
    Json::Value& created = json::SlotAt(ChangeMember(key), static_cast<unsigned>(slot));
    for (unsigned i = 0; i < kBands; ++i)
        json::Slot(json::SlotAt(created, i), "value") = 0;
    return values;
}

// Writes only the first min(kBands, values.size()) bands. Given four values, bands 0..3 change and
// bands 4..9 keep what they held.
void CHs6533Profiledata::SetBands(const char* key, int slot, const std::vector<int>& values) {
    if (!ValidIndex(slot))
        return;
    Json::Value& bands = json::SlotAt(ChangeMember(key), static_cast<unsigned>(slot));
    for (unsigned i = 0; i < kBands && i < values.size(); ++i)
        json::Slot(json::SlotAt(bands, i), "value") = values[i];
}

// Type 13 yields an empty vector rather than ten zeros.
std::vector<int> CHs6533Profiledata::GetEqValues(int type) {
    int slot = EqSlot(type);
    return slot < 0 ? std::vector<int>() : GetBands("EQHzValueInfo", slot);
}

void CHs6533Profiledata::SetEqValues(int type, const std::vector<int>& values) {
    int slot = EqSlot(type);
    if (slot >= 0)
        SetBands("EQHzValueInfo", slot, values);
}

std::vector<std::string> CHs6533Profiledata::GetCustomEqNames() {
    const Json::Value& list = SectionMember("CustomEQNameInfo");
    std::vector<std::string> names;
    for (unsigned i = 0; i < json::Size(list); ++i)
        names.push_back(json::AsString(Member(Element(list, i), "Name")));
    return names;
}

// The whole member is rebuilt from names, so names left out of the vector disappear from the
// section.
void CHs6533Profiledata::SetCustomEqNames(const std::vector<std::string>& names) {
    Json::Value list;
    for (unsigned i = 0; i < names.size(); ++i)
        list[i]["Name"] = names[i];
    ChangeMember("CustomEQNameInfo") = list;
}

std::vector<int> CHs6533Profiledata::GetCustomEqValues(int index) {
    return GetBands("CustomEQHzValueInfo", index);
}

void CHs6533Profiledata::SetCustomEqValues(int index, const std::vector<int>& values) {
    SetBands("CustomEQHzValueInfo", index, values);
}

// ChangeMember runs before the range check, so the member is marked for the next Save even when
// index is past the end and nothing is removed. removeIndex moves the removed element into
// removed, which is then dropped.
void CHs6533Profiledata::RemoveCustomEqValues(int index) {
    if (!ValidIndex(index))
        return;
    Json::Value& list = ChangeMember("CustomEQHzValueInfo");
    if (list.isArray() && static_cast<unsigned>(index) < list.size()) {
        Json::Value removed;
        list.removeIndex(static_cast<unsigned>(index), &removed);
    }
}

} // namespace zorvek::profiles
