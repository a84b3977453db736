#pragma once

#include "sim/DeviceModels.h"
#include "sim/FirmwareMemory.h"

#include <array>
#include <json/json.h>
#include <memory>
#include <string>

// The emulated devices' memories as one JSON document, the content of the
// file that keeps them across runs:
//   {"format": "zorvek-sim-state", "version": 1,
//    "devices": {"mouse": {"settings": "<hex>", "keyTable": "<hex>", ...}, ...}}
// Kept is every memory a host writes (settings, key tables, macros, recoil
// tables, colour banks), whole, as lower-case hexadecimal. The information
// block and the key extras are the factory's, the live lighting frame and the
// battery are not memory.
namespace zorvek::sim::simstate {

using Firmwares = std::array<std::shared_ptr<FirmwareMemory>, kSimDevices>;

inline constexpr const char* kFormat = "zorvek-sim-state";
inline constexpr int kVersion = 1;

// The kept memories of every device.
Json::Value Snapshot(const Firmwares& firmware);

// Writes the memories of a snapshot into firmware, all or nothing: false,
// with the reason in problem and firmware unchanged, for a document of
// another format or version, an unknown device or memory, a memory that is
// not hexadecimal or not of the memory's size. Devices and memories the
// document leaves out keep what they hold.
bool Restore(const Json::Value& document, const Firmwares& firmware, std::string& problem);

} // namespace zorvek::sim::simstate
