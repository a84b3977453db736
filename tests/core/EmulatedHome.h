#pragma once

#include "sim/Simulator.h"

#include <string>
#include <vector>

namespace zorvek::core::test {

// What every window test starts from: a fresh data and settings folder (the
// window writes profile lists and profiles for the devices it finds) under a
// new folder named from prefix, the emulator running with plug plugged, and
// its bus as the program's HID bus. Fatal test failures when any of it fails.
void StartEmulatedHome(const std::string& prefix, const std::vector<sim::SimAttachment>& plug,
                       sim::Simulator& sim, std::string& home);
// Undoes it: the emulator stopped, the folders forgotten and removed.
void StopEmulatedHome(sim::Simulator& sim, const std::string& home);

} // namespace zorvek::core::test
