#pragma once

#include "link/HidBackend.h"

#include <string>
#include <vector>

struct udev;
struct udev_monitor;

namespace zorvek::link {

// libudev's monitor of the "hidraw" subsystem as a node watch: its
// descriptor becomes readable when a hidraw node is added or removed. One
// thread at a time.
//
// With a udev daemon running it listens to the daemon's events (sent once
// the node has its permissions). Without one (a container, a small system)
// that source stays silent forever, so it listens to the kernel's uevents
// instead: the node exists then, and the scan's passes that follow a notice
// pick up permissions that come later.
class HidrawWatch : public HidNodeWatch {
public:
    HidrawWatch() = default;
    ~HidrawWatch() override;
    HidrawWatch(const HidrawWatch&) = delete;
    HidrawWatch& operator=(const HidrawWatch&) = delete;

    // False when udev or its monitor is not available (the lister polls).
    // udevControl: the daemon's control socket, present while it runs.
    bool Open(const char* udevControl = "/run/udev/control");
    // "udev" or "kernel" once open, else "".
    const char* Source() const { return m_monitor ? m_source : ""; }
    int Fd() const override;
    // Reads the pending events; returns how many there were.
    int Drain() override;
    bool Confirmed() const override { return m_monitor != nullptr; }
    std::vector<std::string> TakeRemoved() override;

private:
    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    const char* m_source = "";
    std::vector<std::string> m_removed;
};

} // namespace zorvek::link
