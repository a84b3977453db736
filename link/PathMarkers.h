#pragma once

#include <cstdint>
#include <string_view>

namespace zorvek::link {

// Finds marker in text ignoring case and reads the hexadecimal number right
// behind it into value (at most 8 digits). False, with value 0, when the
// marker is absent or no digit follows it.
bool HexAfterMarker(std::string_view text, std::string_view marker, uint32_t& value);

// The part of an interface path that names its node: everything before the
// first '&'.
std::string_view NodeOfPath(std::string_view path);

} // namespace zorvek::link
