#include "profiles/CKeyboardProfiledata.h"

#include "profiles/JsonAccess.h"

namespace zorvek::profiles {
namespace {

using json::AsByte;
using json::AsWord;
using json::Member;

Json::Value ZeroColor() {
    Json::Value led(Json::objectValue);
    led["Red"] = 0;
    led["Green"] = 0;
    led["Blue"] = 0;
    led["Alpha"] = 0;
    return led;
}

bool ValidGroup(int group) {
    return group >= 0 && static_cast<unsigned>(group) <= json::kMaxIndex;
}

} // namespace

KeyboardSystemRecord CKeyboardProfiledata::GetKeyboardSystem() {
    const Json::Value& s = SectionMember("SystemStages");
    KeyboardSystemRecord r;
    r.repeat = AsWord(Member(s, "Repeat"));
    r.repeatDelay = AsWord(Member(s, "RepeatDelay"));
    r.key6Flag = AsWord(Member(s, "Key6Flag"));
    r.pollingRate = AsWord(Member(s, "PollingRate"));
    r.wFlag = AsWord(Member(s, "WFlag"));
    r.winFlag = AsWord(Member(s, "WinFlag"));
    m_system = r;
    return r;
}

void CKeyboardProfiledata::SetKeyboardSystem(const KeyboardSystemRecord& r) {
    m_system = r;
    Json::Value& s = json::Slot(Section(), "SystemStages");
    json::Slot(s, "Repeat") = r.repeat;
    json::Slot(s, "RepeatDelay") = r.repeatDelay;
    json::Slot(s, "Key6Flag") = r.key6Flag;
    json::Slot(s, "PollingRate") = r.pollingRate;
    json::Slot(s, "WFlag") = r.wFlag;
    json::Slot(s, "WinFlag") = r.winFlag;
}

std::vector<LedColor> CKeyboardProfiledata::GetCustomLightColors(int group, int count) {
    std::vector<LedColor> colors;
    if (count <= 0 || !ValidGroup(group) || Section().isNull()) {
        colors.resize(count > 0 && count <= static_cast<int>(json::kMaxIndex) ? count : 0);
        m_customColors = colors;
        return colors;
    }
    if (count > static_cast<int>(json::kMaxIndex))
        count = static_cast<int>(json::kMaxIndex);
    Json::Value& mode = json::Slot(Section(), "CustomLightMode");
    Json::Value& groups = json::Slot(mode, "LightColorInfo");
    Json::Value& leds = json::SlotAt(groups, static_cast<unsigned>(group));
    colors.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Json::Value& led = json::SlotAt(leds, static_cast<unsigned>(i));
        if (!led.isObject()) {
            led = ZeroColor();
            continue;
        }
        colors[i] = {AsByte(Member(led, "Red")), AsByte(Member(led, "Green")),
                     AsByte(Member(led, "Blue")), AsByte(Member(led, "Alpha"))};
    }
    m_customColors = colors;
    return colors;
}

void CKeyboardProfiledata::SetCustomLightColors(const std::vector<LedColor>& list, int group) {
    m_customColors = list;
    if (!ValidGroup(group))
        return;
    Json::Value& groups = json::Slot(json::Slot(Section(), "CustomLightMode"), "LightColorInfo");
    Json::Value& leds = json::SlotAt(groups, static_cast<unsigned>(group));
    for (unsigned i = 0; i < list.size(); ++i) {
        Json::Value& led = json::SlotAt(leds, i);
        json::Slot(led, "Red") = list[i].red;
        json::Slot(led, "Green") = list[i].green;
        json::Slot(led, "Blue") = list[i].blue;
        json::Slot(led, "Alpha") = list[i].alpha;
    }
}

int CKeyboardProfiledata::GetCustomLightGroup() {
    const Json::Value& index =
        Member(SectionMember("CustomLightMode"), "CustomLightModeGroupIndex");
    if (!index.isNull())
        m_customGroup = json::AsInt(index);
    return m_customGroup;
}

void CKeyboardProfiledata::SetCustomLightGroup(int group) {
    m_customGroup = group;
    json::Slot(json::Slot(Section(), "CustomLightMode"), "CustomLightModeGroupIndex") = group;
}

} // namespace zorvek::profiles
