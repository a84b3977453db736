#pragma once

#include "lighting/music/CAudioManager.h"

namespace zorvek::lighting {

// The command entry of the capture: (key, command, target). Commands count
// only with key 5634; any other key is ignored. 0 sets the target that
// receives the spectra; 1 tells the target that the capture starts (notice
// 4) and starts it; 2 tells it that the capture stops (notice 3) and stops
// it. One per main window (the window owns it). User-interface thread.
class CAudioRecorImpl {
public:
    static constexpr int kKey = 5634;
    static constexpr int kSetTarget = 0;
    static constexpr int kStart = 1;
    static constexpr int kStop = 2;

    explicit CAudioRecorImpl(CAudioManager& manager) : m_manager(manager) {}

    // Returns what the command gave: for 1 StartCapture's result, else 1;
    // 0 for an ignored command.
    int Command(int key, int command, IMusicTarget* target = nullptr);

private:
    CAudioManager& m_manager;
};

} // namespace zorvek::lighting
