#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Colour helpers shared by the lighting panel and the colour palette.
// Colours handed to and read from the toolkit are 0xAARRGGBB with alpha 0xFF.
namespace zorvek::lighting {

constexpr uint32_t MakeArgb(uint8_t red, uint8_t green, uint8_t blue) {
    return 0xFF000000u | (uint32_t{red} << 16) | (uint32_t{green} << 8) | uint32_t{blue};
}
constexpr uint8_t RedOf(uint32_t argb) {
    return static_cast<uint8_t>(argb >> 16);
}
constexpr uint8_t GreenOf(uint32_t argb) {
    return static_cast<uint8_t>(argb >> 8);
}
constexpr uint8_t BlueOf(uint32_t argb) {
    return static_cast<uint8_t>(argb);
}

// A colour component typed into a decimal edit: the leading digits (none
// give 0), at most 255. rewrite says whether the edit must show the
// result again: the value was above 255 ("255") or the text was empty ("0").
struct EditComponent {
    uint8_t value = 0;
    bool rewrite = false;
};
EditComponent ParseEditComponent(std::string_view text);

// "FFFF0000" for opaque red: 8 upper-case hexadecimal digits.
std::string ColourHex(uint32_t argb);
// Leading hexadecimal digits of text (none give 0; more than 8 keep the last 32 bits).
uint32_t ParseColourHex(std::string_view text);

} // namespace zorvek::lighting
