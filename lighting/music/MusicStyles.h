#pragma once

#include <array>
#include <cstdint>
#include <json/json.h>
#include <string>

namespace zorvek::lighting {

// The music window's four styles: a name and a colour of red, green and
// blue from 0 to 9 each, and which style is chosen (0 to 3). Kept as the
// "AudioLightInfo" object of the "Device" object of "AudioFile.json".
struct MusicStyles {
    static constexpr int kStyles = 4;
    static constexpr int kMaxComponent = 9;

    uint8_t style = 0;
    std::array<std::string, kStyles> names;
    // Per style: red, green, blue.
    std::array<std::array<uint8_t, 3>, kStyles> colours{};

    bool operator==(const MusicStyles&) const = default;

    // From the "Device" object: without "AudioLightInfo" every field is 0
    // and every name empty. Numbers outside their range are held at its
    // ends; a name that is no string is empty.
    static MusicStyles FromDevice(const Json::Value& device);
    // Writes the 17 keys as the "AudioLightInfo" object of device.
    void IntoDevice(Json::Value& device) const;

    // The colour of the chosen style scaled to 0..255 per component, as
    // 0x00BBGGRR; false when all three components are 0 (the music keeps
    // its own colours then).
    bool ChosenColour(uint32_t& rgb) const;

    // The language key of the name an emptied name edit gets (styles 0..3).
    static const char* DefaultNameKey(int style);
};

} // namespace zorvek::lighting
