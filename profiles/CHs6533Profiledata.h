#pragma once

#include "profiles/CBasicProfiledata.h"

namespace zorvek::profiles {

// The headset's profile data: adds "SystemSetStages", the equaliser slots of
// "EQHzValueInfo" and the user presets "CustomEQNameInfo" and
// "CustomEQHzValueInfo". Not thread-safe.
class CHs6533Profiledata : public CBasicProfiledata {
public:
    // The equaliser type of the user presets; it has no slot.
    static constexpr int kUserPresetType = 13;
    static constexpr int kBands = 10;

    // The "EQHzValueInfo" slot of an equaliser type: 0 and every type other
    // than 1..13 use slot 1, types 1..12 their own number; -1 for type 13.
    static int EqSlot(int type);

    HeadsetSystemRecord GetHeadsetSystem();
    void SetHeadsetSystem(const HeadsetSystemRecord& record);

    // The ten band values of the type's slot (empty for type 13). Bands of a
    // missing slot are created with 0 in the section.
    std::vector<int> GetEqValues(int type);
    // Writes bands 0..9 from the first ten values (nothing for type 13).
    void SetEqValues(int type, const std::vector<int>& values);

    std::vector<std::string> GetCustomEqNames();
    // Replaces the list; an empty list stores null.
    void SetCustomEqNames(const std::vector<std::string>& names);
    std::vector<int> GetCustomEqValues(int index);
    void SetCustomEqValues(int index, const std::vector<int>& values);
    // Removes the values of preset index; the presets after it move down.
    void RemoveCustomEqValues(int index);

private:
    std::vector<int> GetBands(const char* key, int slot);
    void SetBands(const char* key, int slot, const std::vector<int>& values);

    HeadsetSystemRecord m_system;
};

} // namespace zorvek::profiles
