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

// How often the scan looks: every passMs without a confirmed node watch;
// with one, burstPasses passes passMs apart after each change and otherwise
// every idleMs.
struct ScanPacing {
    int passMs = 100;
    int burstPasses = 10;
    int idleMs = 5000;
};

// The device scan: while a live entry is free it claims newly present
// interfaces, and it releases connected entries whose interface is gone.
// The live list is written only by this thread, under liveLock; other
// threads read it under the same lock.
//
// Pacing: the backend's node watch (libudev's monitor on hidraw, the
// watching connection on the virtual HID bus) wakes the scan when a node
// comes or goes, a burst of 100 ms passes follows (hidraw nodes settle,
// permissions arrive), and otherwise it looks only every few seconds.
// Without a watch, or until the watch is confirmed, it looks every 100 ms.
class CScanThread {
public:
    CScanThread(link::LiveList& live, std::mutex& liveLock, ScanReports reports,
                std::shared_ptr<link::HidBackend> backend = nullptr, ScanPacing pacing = {});

    // The thread body: returns when stop is set or when listing the
    // interfaces fails (then no further scanning happens).
    void Run(CStopEvent& stop);

private:
    bool ClaimNew(link::CHidChannel& channel);
    void ReleaseGone(link::CHidChannel& channel);
    // Releases the connected entries on nodes the watch saw removed: a
    // device unplugged and plugged again on the same path before the next
    // pass is a new device, not the old one still there.
    void ReleaseRemoved();
    int NextWaitMs(bool watched, int& burst) const;

    link::LiveList& m_live;
    std::mutex& m_liveLock;
    ScanReports m_reports;
    std::shared_ptr<link::HidBackend> m_backend;
    ScanPacing m_pacing;
    std::vector<std::string> m_deniedSeen;
    std::vector<std::string> m_removedNodes; // by the watch, since the last pass
};

} // namespace zorvek::core
