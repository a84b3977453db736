#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Bytes as text of hexadecimal digit pairs, as the virtual HID bus's
// listings and the emulator's state file carry them.
namespace zorvek::hex {

// Two lower-case digits per byte.
std::string Encode(const std::vector<uint8_t>& bytes);
// Reads digit pairs (either case); false, with bytes cleared, for an odd
// length or a character that is no hexadecimal digit.
bool Decode(const std::string& text, std::vector<uint8_t>& bytes);

} // namespace zorvek::hex
