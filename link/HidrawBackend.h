#pragma once

#include "link/HidBackend.h"

namespace zorvek::link {

// HID interfaces of the running system: the "hidraw" nodes that libudev
// lists, with vendor, product and interface number from their "hid" and
// "usb_interface" parents, version from the USB device's bcdDevice and the
// report descriptor from sysfs (readable without access to the node).
class HidrawBackend : public HidBackend {
public:
    bool Enumerate(std::vector<HidNodeInfo>& nodes) override;
    std::unique_ptr<HidConnection> Open(const std::string& node, bool read, bool write,
                                        HidNodeInfo& info, int& error) override;
    // libudev's monitor of hidraw nodes (HidrawWatch); null without udev.
    std::unique_ptr<HidNodeWatch> Watch() override;

    // Reads the identity of an open hidraw descriptor (HIDIOCGRAWINFO) and its
    // report descriptor (HIDIOCGRDESCSIZE / HIDIOCGRDESC).
    static bool DescribeFd(int fd, HidNodeInfo& info);
};

} // namespace zorvek::link
