#pragma once

#include <string>
#include <vector>

namespace zorvek::profiles {

// The lighting modes a device offers, read from the "DefaultLightName" array
// of "default_light.json" for one device class (the defaults index: keyboard
// 0, mouse 1, mouse pad 2, headset 3). A mode's list index is the mode number
// a lighting state stores; "value" is the device's own effect code for it.
class LightModeList {
public:
    // Clears the three lists and appends one entry per array element, in
    // array order. False (and empty lists) when the file or the class's
    // array cannot be read.
    bool Load(const std::string& path, int defaultsIndex);

    int Count() const { return static_cast<int>(m_names.size()); }
    const std::vector<std::string>& Names() const { return m_names; }
    const std::vector<int>& Visible() const { return m_visible; }
    const std::vector<int>& Codes() const { return m_codes; }
    // Effect code of a mode index; -1 when out of range.
    int CodeOf(int mode) const;
    // First mode index whose effect code equals code; -1 when none does.
    int ModeOfCode(int code) const;

private:
    std::vector<std::string> m_names;
    std::vector<int> m_visible;
    std::vector<int> m_codes;
};

// The names of the "AreaLightName" array of the same file for one class
// (empty when missing).
std::vector<std::string> LoadAreaLightNames(const std::string& path, int defaultsIndex);

} // namespace zorvek::profiles
