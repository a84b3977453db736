#pragma once

struct udev;
struct udev_monitor;

namespace zorvek::core {

// libudev's monitor of the "hidraw" subsystem: its descriptor becomes
// readable when a hidraw node is added or removed, which lets the scanning
// thread sleep while nothing changes. One thread at a time.
class CHidrawMonitor {
public:
    CHidrawMonitor() = default;
    ~CHidrawMonitor();
    CHidrawMonitor(const CHidrawMonitor&) = delete;
    CHidrawMonitor& operator=(const CHidrawMonitor&) = delete;

    // False when udev or its monitor is not available (the caller polls).
    bool Open();
    bool IsOpen() const { return m_monitor != nullptr; }
    int Fd() const;
    // Reads the pending events; returns how many there were.
    int Drain();

private:
    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
};

} // namespace zorvek::core
