// zorvek-scan-probe: runs the device manager's hot-plug scan (CScanThread)
// on the hidraw back-end and prints what it sees, with CLOCK_MONOTONIC
// microseconds, until standard input closes:
//   watch kernel|udev|none
//   arrived 123456789 8 /dev/hidraw4&vid_320f&pid_1004&mi_01&col04
//   removed 123499999 8
// and, as the reference for the scan's delay, the kernel's own events of
// hidraw nodes as a second listener receives them:
//   kernel-add 123456000 /dev/hidraw4
//   kernel-remove 123499000 /dev/hidraw4
#include "LaneIo.h"
#include "core/CScanThread.h"
#include "core/CStopEvent.h"
#include "link/HidrawWatch.h"

#include <atomic>
#include <cstdio>
#include <libudev.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

void PrintKernelEvents(const std::atomic<bool>& done) {
    udev* context = udev_new();
    udev_monitor* monitor = context ? udev_monitor_new_from_netlink(context, "kernel") : nullptr;
    if (monitor &&
        udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) == 0 &&
        udev_monitor_enable_receiving(monitor) == 0) {
        while (!done) {
            pollfd fd{udev_monitor_get_fd(monitor), POLLIN, 0};
            if (poll(&fd, 1, 50) <= 0)
                continue;
            while (udev_device* device = udev_monitor_receive_device(monitor)) {
                const char* action = udev_device_get_action(device);
                const char* node = udev_device_get_devnode(device);
                zorvek::lane::Say(("kernel-" + std::string(action ? action : "")).c_str(),
                                  node ? node : "");
                udev_device_unref(device);
            }
        }
    }
    if (monitor)
        udev_monitor_unref(monitor);
    if (context)
        udev_unref(context);
}

} // namespace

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
    std::atomic<bool> done{false};
    std::thread events([&] { PrintKernelEvents(done); });
    core::CScanThread scan(live, liveLock, reports);
    core::CStopEvent stop;
    std::thread thread([&] { scan.Run(stop); });
    char byte;
    while (read(STDIN_FILENO, &byte, 1) > 0) {
    }
    stop.Set();
    thread.join();
    done = true;
    events.join();
    return 0;
}
