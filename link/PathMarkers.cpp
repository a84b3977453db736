/*
 * Two small parsers for interface path strings. HexAfterMarker finds a marker, ignoring case, and
 * reads the hexadecimal number behind it; NodeOfPath cuts a path at its first '&'.
 */
#include "link/PathMarkers.h"

#include <cctype>

namespace zorvek::link {

namespace {

bool SameIgnoringCase(std::string_view text, size_t at, std::string_view marker) {
    for (size_t i = 0; i < marker.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) !=
            std::tolower(static_cast<unsigned char>(marker[i])))
            return false;
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

bool HexAfterMarker(std::string_view text, std::string_view marker, uint32_t& value) {
    value = 0;
    if (marker.empty() || text.size() < marker.size())
        return false;
    // Only the first match of the marker counts: when no hex digit follows it, the result is false
    // even if a later match has digits.
    for (size_t at = 0; at + marker.size() <= text.size(); ++at) {
        if (!SameIgnoringCase(text, at, marker))
            continue;
        size_t pos = at + marker.size();
        size_t digits = 0;
        uint32_t number = 0;
        // At most 8 digits are taken, so the number always fits in 32 bits; with marker "pid_",
        // the text "pid_1a2b&x" reads 0x1A2B and stops at '&'.
        while (pos < text.size() && digits < 8 && HexDigit(text[pos]) >= 0) {
            number = number * 16 + static_cast<uint32_t>(HexDigit(text[pos]));
            ++pos;
            ++digits;
        }
        if (digits == 0)
            return false;
        value = number;
        return true;
    }
    return false;
}

std::string_view NodeOfPath(std::string_view path) {
    return path.substr(0, path.find('&'));
}

} // namespace zorvek::link
