#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvek::sim {

// One node of the virtual HID bus: a USB HID interface with its identity and
// raw report descriptor, as a listing connection reports it.
struct VhidNodeInfo {
    std::string name; // 1 to 64 characters of A-Z a-z 0-9 - _ .
    uint16_t bus = 3; // USB
    uint16_t vendor = 0;
    uint16_t product = 0;
    uint16_t version = 0; // bcdDevice
    uint16_t interfaceNumber = 0;
    std::vector<uint8_t> descriptor;
};

// True when name is a valid node name.
bool IsValidNodeName(const std::string& name);

} // namespace zorvek::sim
