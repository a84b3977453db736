/*
 * Watches hidraw node changes through a libudev netlink monitor. Open chooses the daemon or the
 * kernel event source, Fd is the descriptor the caller polls, and Drain reads queued events and
 * records the paths of removed nodes. TakeRemoved hands those paths over. Without a successful
 * Open, Fd is -1 and Drain reads nothing.
 */
#include "link/HidrawWatch.h"

#include "common/Log.h"

#include <cstring>
#include <libudev.h>
#include <unistd.h>

namespace zorvek::link {

HidrawWatch::~HidrawWatch() {
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

bool HidrawWatch::Open(const char* udevControl) {
    // Open does nothing more once a monitor exists; after a failure m_udev is kept, so a retry
    // reuses it.
    if (m_monitor)
        return true;
    if (!m_udev)
        m_udev = udev_new();
    if (!m_udev)
        return false;
    // Only the existence of the control socket is checked.
    m_source = access(udevControl, F_OK) == 0 ? "udev" : "kernel";
    ZLOG_DEBUG("link", "watching hidraw nodes through %s events", m_source);
    m_monitor = udev_monitor_new_from_netlink(m_udev, m_source);
    if (m_monitor &&
        udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) == 0 &&
        udev_monitor_enable_receiving(m_monitor) == 0)
        return true;
    ZLOG_DEBUG("link", "no udev monitor; hidraw nodes are listed on a timer");
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    m_monitor = nullptr;
    return false;
}

int HidrawWatch::Fd() const {
    return m_monitor ? udev_monitor_get_fd(m_monitor) : -1;
}

int HidrawWatch::Drain() {
    int count = 0;
    while (m_monitor) {
        udev_device* device = udev_monitor_receive_device(m_monitor);
        if (!device)
            break;
        const char* action = udev_device_get_action(device);
        const char* node = udev_device_get_devnode(device);
        ZLOG_TRACE("link", "udev: %s %s", action ? action : "", node ? node : "");
        // Every event is counted, but only removals with a node path are recorded.
        if (action && node && std::strcmp(action, "remove") == 0)
            m_removed.emplace_back(node);
        udev_device_unref(device);
        ++count;
    }
    return count;
}

std::vector<std::string> HidrawWatch::TakeRemoved() {
    std::vector<std::string> removed;
    // The swap empties m_removed, so each removal is returned once.
    removed.swap(m_removed);
    return removed;
}

} // namespace zorvek::link
