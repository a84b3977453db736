#pragma once

#include "sim/Simulator.h"

namespace zorvek::core {
class CMainWnd;
}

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
// Waits until the settings writes the window queued to its devices' writer
// threads are made and their results told (the window's messages included).
void SettleWrites(CMainWnd& window);

} // namespace zorvek::core::test
