/*
 * Converts the music window's four styles between the device JSON object and MusicStyles, and
 * turns the chosen style's 0..9 components into a packed 0..255 colour. FromDevice reads and
 * range-limits the values. IntoDevice writes them back under the same keys. Both build those keys
 * with ColourKey and NameKey, which keeps the round trip intact.
 */
#include "lighting/music/MusicStyles.h"

#include "common/JsonAccess.h"

#include <algorithm>
#include <string>

namespace zorvek::lighting {

namespace {

constexpr const char* kInfo = "AudioLightInfo";
constexpr char kChannels[3] = {'R', 'G', 'B'};

// Colour keys count styles from 0: channel 1 of style 2 gives "nStyleG2".
std::string ColourKey(int channel, int style) {
    return std::string("nStyle") + kChannels[channel] + std::to_string(style);
}

// Name keys count from 1, unlike colour keys: style 0 gives "nStyleName1".
std::string NameKey(int style) {
    return "nStyleName" + std::to_string(style + 1);
}

// Clamps to 0..high before narrowing, so 12 for a colour becomes 9 and -3 becomes 0 instead of
// wrapping in the uint8_t.
uint8_t Held(const Json::Value& value, int high) {
    return static_cast<uint8_t>(std::clamp<long long>(json::AsInt64(value), 0, high));
}

} // namespace

MusicStyles MusicStyles::FromDevice(const Json::Value& device) {
    MusicStyles styles;
    if (!device.isObject() || !device.isMember(kInfo) || !device[kInfo].isObject())
        return styles;
    const Json::Value& info = device[kInfo];
    styles.style = Held(info["nAudioStyle"], kStyles - 1);
    for (int s = 0; s < kStyles; ++s) {
        const Json::Value& name = info[NameKey(s)];
        styles.names[static_cast<std::size_t>(s)] = name.isString() ? name.asString() : "";
        for (int c = 0; c < 3; ++c)
            styles.colours[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)] =
                Held(info[ColourKey(c, s)], kMaxComponent);
    }
    return styles;
}

void MusicStyles::IntoDevice(Json::Value& device) const {
    if (!device.isObject())
        device = Json::Value(Json::objectValue);
    Json::Value info(Json::objectValue);
    info["nAudioStyle"] = style;
    for (int s = 0; s < kStyles; ++s) {
        info[NameKey(s)] = names[static_cast<std::size_t>(s)];
        for (int c = 0; c < 3; ++c)
            info[ColourKey(c, s)] =
                colours[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)];
    }
    device[kInfo] = info;
}

bool MusicStyles::ChosenColour(uint32_t& rgb) const {
    // The min keeps the index in range when style, a public field, was set above 3 directly.
    const auto& c = colours[std::min<std::size_t>(style, kStyles - 1)];
    if (c[0] == 0 && c[1] == 0 && c[2] == 0)
        return false;
    // Integer scaling truncates: 9 gives 255 and 5 gives 1275 / 9 = 141, so components (9, 0, 5)
    // pack to 0x008D00FF.
    auto scaled = [](uint8_t v) { return static_cast<uint32_t>(v) * 255 / kMaxComponent; };
    rgb = scaled(c[0]) | scaled(c[1]) << 8 | scaled(c[2]) << 16;
    return true;
}

const char* MusicStyles::DefaultNameKey(int style) {
    static constexpr const char* kKeys[kStyles] = {"music_style_name_1", "music_style_name_2",
                                                   "music_style_name_3", "music_style_name_4"};
    // An out-of-range style takes the nearest key, so -1 gives the first name.
    return kKeys[std::clamp(style, 0, kStyles - 1)];
}

} // namespace zorvek::lighting
