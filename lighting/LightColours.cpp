/*
 * Converts between colours and edit-box text. Decimal components are clamped to one byte, and
 * 32-bit colours are written as eight hexadecimal digits and read back from them.
 */
#include "lighting/LightColours.h"

#include <cstdio>

namespace zorvek::lighting {

EditComponent ParseEditComponent(std::string_view text) {
    EditComponent result;
    // Empty text is the only case that sets rewrite without clamping, so the edit is shown "0"
    // again.
    if (text.empty()) {
        result.rewrite = true;
        return result;
    }
    unsigned value = 0;
    // Parsing stops at the first non-digit, so "12a" gives 12, and "abc" gives 0 with rewrite left
    // false.
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Returning at the first value above 255 keeps a long digit string from overflowing the
        // unsigned accumulator. For "300", value goes 3, 30, 300, and then it returns 255 with
        // rewrite set.
        if (value > 255) {
            result.value = 255;
            result.rewrite = true;
            return result;
        }
    }
    result.value = static_cast<uint8_t>(value);
    return result;
}

std::string ColourHex(uint32_t argb) {
    // Nine bytes hold the eight digits plus the terminator that snprintf always writes.
    char text[9];
    std::snprintf(text, sizeof text, "%08X", argb);
    return text;
}

uint32_t ParseColourHex(std::string_view text) {
    uint32_t value = 0;
    for (char c : text) {
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else
            break;
        // Each digit shifts in from the right. "FF0000" gives 0x00FF0000, whose alpha is zero and
        // is not forced to 0xFF. A ninth digit pushes the first one out of the top.
        value = (value << 4) | digit;
    }
    return value;
}

} // namespace zorvek::lighting
