#pragma once

#include "link/DeviceCatalog.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace zorvek::link {
class HidBackend;
}

namespace zorvek::core {

class CStopEvent;

// What the scanning thread reports. arrived and removed are called on the
// scanning thread and return once the main window has handled them (the
// window's SendMessage); firstPass after the first claiming pass; denied
// once per path of a supported interface that could not be opened for lack
// of permission.
struct ScanReports {
    std::function<void(int liveIndex)> arrived;
    std::function<void(int liveIndex)> removed;
    std::function<void()> firstPass;
    std::function<void(const std::string& path)> denied;
};

// The device scan: while a live entry is free it claims newly present
// interfaces, and it releases connected entries whose interface is gone.
// The live list is written only by this thread, under liveLock; other
// threads read it under the same lock.
//
// Pacing: every 100 ms on the virtual HID bus (or without udev); on hidraw
// the libudev monitor wakes the scan when a node comes or goes, a burst of
// 100 ms passes follows (nodes settle, permissions arrive), and otherwise it
// looks only every few seconds.
class CScanThread {
public:
    static constexpr int kPassMs = 100;
    static constexpr int kBurstPasses = 10;
    static constexpr int kIdleMs = 5000;

    CScanThread(link::LiveList& live, std::mutex& liveLock, ScanReports reports,
                std::shared_ptr<link::HidBackend> backend = nullptr);

    // The thread body: returns when stop is set or when listing the
    // interfaces fails (then no further scanning happens).
    void Run(CStopEvent& stop);

private:
    bool ClaimNew(link::CHidChannel& channel);
    void ReleaseGone(link::CHidChannel& channel);
    int NextWaitMs(bool useMonitor, int& burst) const;

    link::LiveList& m_live;
    std::mutex& m_liveLock;
    ScanReports m_reports;
    std::shared_ptr<link::HidBackend> m_backend;
    std::vector<std::string> m_deniedSeen;
};

} // namespace zorvek::core
