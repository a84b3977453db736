// zorvek-scan-probe: runs the device manager's hot-plug scan (CScanThread)
// on the hidraw back-end and prints what it sees, with CLOCK_MONOTONIC
// microseconds, until standard input closes:
//   watch kernel|udev|none
//   arrived 123456789 8 /dev/hidraw4&vid_320f&pid_1004&mi_01&col04
//   removed 123499999 8
#include "LaneClock.h"
#include "core/CScanThread.h"
#include "core/CStopEvent.h"
#include "link/HidrawWatch.h"

#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>

int main() {
    using namespace zorvek;
    using lane::NowUs;
    {
        link::HidrawWatch watch;
        std::printf("watch %s\n", watch.Open() ? watch.Source() : "none");
        std::fflush(stdout);
    }
    link::LiveList live = link::DeviceCatalog::MakeLiveList();
    std::mutex liveLock;
    core::ScanReports reports;
    reports.arrived = [&](int index) {
        long long at = NowUs();
        std::lock_guard lock(liveLock);
        std::printf("arrived %lld %d %s\n", at, index,
                    live[static_cast<size_t>(index)].path.c_str());
        std::fflush(stdout);
    };
    reports.removed = [&](int index) {
        std::printf("removed %lld %d\n", NowUs(), index);
        std::fflush(stdout);
    };
    core::CScanThread scan(live, liveLock, reports);
    core::CStopEvent stop;
    std::thread thread([&] { scan.Run(stop); });
    char byte;
    while (read(STDIN_FILENO, &byte, 1) > 0) {
    }
    stop.Set();
    thread.join();
    return 0;
}
