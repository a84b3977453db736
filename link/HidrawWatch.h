#pragma once

#include "link/HidBackend.h"

struct udev;
struct udev_monitor;

namespace zorvek::link {

// libudev's monitor of the "hidraw" subsystem as a node watch: its
// descriptor becomes readable when a hidraw node is added or removed. One
// thread at a time.
class HidrawWatch : public HidNodeWatch {
public:
    HidrawWatch() = default;
    ~HidrawWatch() override;
    HidrawWatch(const HidrawWatch&) = delete;
    HidrawWatch& operator=(const HidrawWatch&) = delete;

    // False when udev or its monitor is not available (the lister polls).
    bool Open();
    int Fd() const override;
    // Reads the pending events; returns how many there were.
    int Drain() override;
    bool Confirmed() const override { return m_monitor != nullptr; }

private:
    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
};

} // namespace zorvek::link
