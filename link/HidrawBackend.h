#pragma once

#include "link/HidBackend.h"

namespace zorvek::link {

// HID interfaces of the running system: the "hidraw" nodes that libudev
// lists, with vendor, product and interface number from their "hid" and
// "usb_interface" parents, version from the USB device's bcdDevice and the
// report descriptor from sysfs (readable without access to the node). A node
// without a USB parent (uhid, Bluetooth) takes its interface number from the
// hid device's HID_PHYS ("usb-0000:00:14.0-1/input1").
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

    // The interface number at the end of a HID_PHYS value (".../input3" is
    // 3); 0 when phys is null or does not end that way.
    static uint16_t PhysInterface(const char* phys);
};

} // namespace zorvek::link
