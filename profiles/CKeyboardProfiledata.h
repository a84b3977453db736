#pragma once

#include "profiles/CBasicProfiledata.h"

namespace zorvek::profiles {

// The keyboard's profile data: adds "SystemStages" (keyboard form) and the
// custom lighting groups of "CustomLightMode". Not thread-safe.
class CKeyboardProfiledata : public CBasicProfiledata {
public:
    KeyboardSystemRecord GetKeyboardSystem();
    void SetKeyboardSystem(const KeyboardSystemRecord& record);

    // count colours for LEDs 0..count-1 of custom group group; LEDs (or the
    // whole group) missing from the section are created with zeros, so the
    // next Save() writes them.
    std::vector<LedColor> GetCustomLightColors(int group, int count);
    // Writes LED i of group for every position of list.
    void SetCustomLightColors(const std::vector<LedColor>& list, int group);
    // "CustomLightModeGroupIndex" when present, else the cached number.
    int GetCustomLightGroup();
    void SetCustomLightGroup(int group);

    // "KeyList2": the keys' assignments on the keyboard's second key layer,
    // in the form of "KeyList"; empty when the profile has none.
    std::vector<KeyAssignment> GetSecondKeyList() const { return ReadSectionKeys("KeyList2"); }
    void SetSecondKeyList(const std::vector<KeyAssignment>& list) {
        WriteSectionKeys("KeyList2", list);
    }

private:
    KeyboardSystemRecord m_system;
    int m_customGroup = 0;
    std::vector<LedColor> m_customColors;
};

} // namespace zorvek::profiles
