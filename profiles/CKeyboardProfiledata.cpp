/*
 * Reads and writes the keyboard's parts of the device section: the system settings, the custom
 * lighting colours and the custom group index. Field tables drive both the reading and the writing
 * of records. GetCustomLightColors repairs LEDs that are missing or malformed in memory and marks
 * "CustomLightMode" through MarkChanged. The setters go through ChangeMember, so the base class's
 * next Save writes their members.
 */
#include "profiles/CKeyboardProfiledata.h"

#include "common/JsonAccess.h"

namespace zorvek::profiles {
namespace {

using json::Member;

using SystemField = json::FieldKey<KeyboardSystemRecord, std::uint16_t>;
// Maps the "SystemStages" keys to the record's 16-bit fields. The same table is used for reading
// and writing.
const SystemField kSystemFields[] = {{"Repeat", &KeyboardSystemRecord::repeat},
                                     {"RepeatDelay", &KeyboardSystemRecord::repeatDelay},
                                     {"Key6Flag", &KeyboardSystemRecord::key6Flag},
                                     {"PollingRate", &KeyboardSystemRecord::pollingRate},
                                     {"WFlag", &KeyboardSystemRecord::wFlag},
                                     {"WinFlag", &KeyboardSystemRecord::winFlag}};

using ColorField = json::FieldKey<LedColor, std::uint8_t>;
// Maps the four colour channels of one LED object to the LedColor fields.
const ColorField kColorFields[] = {{"Red", &LedColor::red},
                                   {"Green", &LedColor::green},
                                   {"Blue", &LedColor::blue},
                                   {"Alpha", &LedColor::alpha}};

// The object written in place of an LED entry that is not an object: a default LedColor's fields
// under their keys.
Json::Value ZeroColor() {
    Json::Value led(Json::objectValue);
    json::WriteFields(led, LedColor(), kColorFields);
    return led;
}

// Keeps group within the range of indices that can safely be cast to unsigned for SlotAt.
bool ValidGroup(int group) {
    return group >= 0 && static_cast<unsigned>(group) <= json::kMaxIndex;
}

} // namespace

KeyboardSystemRecord CKeyboardProfiledata::GetKeyboardSystem() {
    KeyboardSystemRecord r;
    json::ReadFields(SectionMember("SystemStages"), r, kSystemFields);
    m_system = r;
    return r;
}

void CKeyboardProfiledata::SetKeyboardSystem(const KeyboardSystemRecord& r) {
    m_system = r;
    json::WriteFields(ChangeMember("SystemStages"), r, kSystemFields);
}

// Example: with no section, count 3 gives three default colours. count 0 gives an empty vector,
// and so does a count above json::kMaxIndex when there is no section. With a section present, a
// count above json::kMaxIndex is clamped to kMaxIndex.
std::vector<LedColor> CKeyboardProfiledata::GetCustomLightColors(int group, int count) {
    std::vector<LedColor> colors;
    if (count <= 0 || !ValidGroup(group) || Section().isNull()) {
        colors.resize(count > 0 && count <= static_cast<int>(json::kMaxIndex) ? count : 0);
        m_customColors = colors;
        return colors;
    }
    if (count > static_cast<int>(json::kMaxIndex))
        count = static_cast<int>(json::kMaxIndex);
    // The walk goes through the writable Section() rather than ChangeMember, so only a repaired
    // LED marks "CustomLightMode" for the save.
    Json::Value& mode = json::Slot(Section(), "CustomLightMode");
    Json::Value& groups = json::Slot(mode, "LightColorInfo");
    Json::Value& leds = json::SlotAt(groups, static_cast<unsigned>(group));
    colors.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Json::Value& led = json::SlotAt(leds, static_cast<unsigned>(i));
        // A repaired LED keeps the default colour in the result, because colors was already sized
        // with defaults.
        if (!led.isObject()) {
            led = ZeroColor(); // repaired in memory: the next save writes it
            MarkChanged("CustomLightMode");
            continue;
        }
        json::ReadFields(led, colors[i], kColorFields);
    }
    m_customColors = colors;
    return colors;
}

// The cache takes list even when group is refused. LEDs past the end of list keep their stored
// colours.
void CKeyboardProfiledata::SetCustomLightColors(const std::vector<LedColor>& list, int group) {
    m_customColors = list;
    if (!ValidGroup(group))
        return;
    Json::Value& groups = json::Slot(ChangeMember("CustomLightMode"), "LightColorInfo");
    Json::Value& leds = json::SlotAt(groups, static_cast<unsigned>(group));
    for (unsigned i = 0; i < list.size(); ++i) {
        json::WriteFields(json::SlotAt(leds, i), list[i], kColorFields);
    }
}

// When the key is absent the cached value is returned, which is 0 until one is read or set.
int CKeyboardProfiledata::GetCustomLightGroup() {
    const Json::Value& index =
        Member(SectionMember("CustomLightMode"), "CustomLightModeGroupIndex");
    if (!index.isNull())
        m_customGroup = json::AsInt(index);
    return m_customGroup;
}

void CKeyboardProfiledata::SetCustomLightGroup(int group) {
    m_customGroup = group;
    json::Slot(ChangeMember("CustomLightMode"), "CustomLightModeGroupIndex") = group;
}

} // namespace zorvek::profiles
