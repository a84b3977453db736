/*
 * Converts between bytes and text of hexadecimal digit pairs. Encode looks up two lower-case
 * digits per byte. Decode reads each pair through Digit and clears its output on any failure, so a
 * caller never sees a partly decoded result.
 */
#include "common/HexText.h"

namespace zorvek::hex {

namespace {

// Maps one character to its value 0 to 15, accepting either case; -1 marks a character that is no
// hexadecimal digit, which Decode treats as failure.
int Digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string Encode(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // High half first: the byte 0xA7 gives 'a' then '7'.
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 15]);
    }
    return text;
}

bool Decode(const std::string& text, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (text.size() % 2 != 0)
        return false;
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = Digit(text[i]), low = Digit(text[i + 1]);
        if (high < 0 || low < 0) {
            bytes.clear();
            return false;
        }
        // The pair "3F" gives 3 * 16 + 15 = 63.
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return true;
}

} // namespace zorvek::hex
