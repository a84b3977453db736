/*
 * Lists the system's hidraw nodes through libudev and opens one as a connection. For each node,
 * DescribeUdev reads vendor and product from the "hid" parent's HID_ID and the interface number
 * from the USB interface or from HID_PHYS. It also reads the version from the USB device's
 * bcdDevice and the report descriptor from sysfs. Open reads the identity and descriptor from the
 * open node by ioctl and takes only the interface number and version from udev. It then parses the
 * descriptor to tell the connection whether reports start with an id byte.
 */
#include "link/HidrawBackend.h"

#include "common/Log.h"
#include "link/HidReportDescriptor.h"
#include "link/HidrawConnection.h"
#include "link/HidrawWatch.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <libudev.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvek::link {

namespace {

// Sysfs attributes are parsed as hex, so a bcdDevice of "0102" gives 0x0102; a null device or a
// missing attribute gives 0, and only the low 16 bits are kept.
uint16_t HexAttribute(udev_device* device, const char* name) {
    const char* text = device ? udev_device_get_sysattr_value(device, name) : nullptr;
    return text ? static_cast<uint16_t>(std::strtoul(text, nullptr, 16)) : 0;
}

// Reads sysfs "report_descriptor" of the hid device.
bool ReadSysDescriptor(udev_device* hid, std::vector<uint8_t>& bytes) {
    const char* dir = udev_device_get_syspath(hid);
    if (!dir)
        return false;
    std::string path = std::string(dir) + "/report_descriptor";
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    // A file longer than HID_MAX_DESCRIPTOR_SIZE is cut to that size; an empty file leaves bytes
    // empty and returns false.
    uint8_t chunk[HID_MAX_DESCRIPTOR_SIZE];
    size_t n = std::fread(chunk, 1, sizeof chunk, file);
    std::fclose(file);
    bytes.assign(chunk, chunk + n);
    return n > 0;
}

// Fills info from the hidraw udev device and its parents.
bool DescribeUdev(udev_device* raw, HidNodeInfo& info) {
    const char* node = udev_device_get_devnode(raw);
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(raw, "hid", nullptr);
    if (!node || !hid)
        return false;
    info.node = node;
    // HID_ID=0003:0000320F:00007074
    const char* id = udev_device_get_property_value(hid, "HID_ID");
    unsigned bus = 0, vendor = 0, product = 0;
    // All three fields must parse, or the node is not described; vendor and product keep only
    // their low 16 bits.
    if (!id || std::sscanf(id, "%x:%x:%x", &bus, &vendor, &product) != 3)
        return false;
    info.vendorId = static_cast<uint16_t>(vendor);
    info.productId = static_cast<uint16_t>(product);
    udev_device* usbInterface =
        udev_device_get_parent_with_subsystem_devtype(raw, "usb", "usb_interface");
    udev_device* usbDevice =
        udev_device_get_parent_with_subsystem_devtype(raw, "usb", "usb_device");
    // Without a USB interface parent, a HID_PHYS ending in "/input1" gives 1, and anything else
    // gives 0.
    info.interfaceNumber =
        usbInterface
            ? HexAttribute(usbInterface, "bInterfaceNumber")
            : HidrawBackend::PhysInterface(udev_device_get_property_value(hid, "HID_PHYS"));
    // usbDevice may be null, which HexAttribute turns into version 0.
    info.version = HexAttribute(usbDevice, "bcdDevice");
    // info may already be partly filled when this fails; callers drop or ignore it then.
    return ReadSysDescriptor(hid, info.descriptor);
}

} // namespace

bool HidrawBackend::Enumerate(std::vector<HidNodeInfo>& nodes) {
    nodes.clear();
    udev* context = udev_new();
    if (!context)
        return false;
    udev_enumerate* enumerate = udev_enumerate_new(context);
    // A failure to set up or run the scan makes the whole call fail with an empty list.
    bool ok = enumerate && udev_enumerate_add_match_subsystem(enumerate, "hidraw") >= 0 &&
              udev_enumerate_scan_devices(enumerate) >= 0;
    if (ok) {
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
            udev_device* raw =
                udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
            HidNodeInfo info;
            // A node udev cannot fully describe, including one whose sysfs descriptor is
            // unreadable, is left out of the list.
            if (raw && DescribeUdev(raw, info))
                nodes.push_back(std::move(info));
            if (raw)
                udev_device_unref(raw);
        }
    }
    if (enumerate)
        udev_enumerate_unref(enumerate);
    udev_unref(context);
    if (!ok)
        nodes.clear();
    return ok;
}

uint16_t HidrawBackend::PhysInterface(const char* phys) {
    if (!phys)
        return 0;
    const char* input = std::strrchr(phys, '/');
    if (!input || std::strncmp(input + 1, "input", 5) != 0)
        return 0;
    // The digit check comes before strtoul because strtoul would also accept leading spaces and a
    // sign. "input12" gives 12, while "input", "input1x" or "input70000" give 0.
    const char* digits = input + 6;
    if (*digits < '0' || *digits > '9')
        return 0;
    char* end = nullptr;
    unsigned long number = std::strtoul(digits, &end, 10);
    return *end == '\0' && number <= 0xFFFF ? static_cast<uint16_t>(number) : 0;
}

bool HidrawBackend::DescribeFd(int fd, HidNodeInfo& info) {
    hidraw_devinfo devinfo{};
    int size = 0;
    // The size is checked against HID_MAX_DESCRIPTOR_SIZE because HIDIOCGRDESC fills a fixed array
    // of that size.
    if (ioctl(fd, HIDIOCGRAWINFO, &devinfo) < 0 || ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 ||
        size <= 0 || size > HID_MAX_DESCRIPTOR_SIZE)
        return false;
    hidraw_report_descriptor descriptor{};
    descriptor.size = static_cast<uint32_t>(size);
    if (ioctl(fd, HIDIOCGRDESC, &descriptor) < 0)
        return false;
    info.vendorId = static_cast<uint16_t>(devinfo.vendor);
    info.productId = static_cast<uint16_t>(devinfo.product);
    // interfaceNumber and version are left as they are, so Open keeps the values it took from
    // udev.
    info.descriptor.assign(descriptor.value, descriptor.value + size);
    return true;
}

std::unique_ptr<HidConnection> HidrawBackend::Open(const std::string& node, bool read, bool write,
                                                   HidNodeInfo& info, int& error) {
    error = 0;
    // Read-only unless write is asked for; read=false and write=true opens O_WRONLY, and neither
    // flag also opens O_RDONLY.
    int flags = O_CLOEXEC | O_NONBLOCK | (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY);
    int fd = ::open(node.c_str(), flags);
    if (fd < 0) {
        error = errno;
        ZLOG_DEBUG("link", "open %s failed: %s", node.c_str(), std::strerror(error));
        return nullptr;
    }
    // Identity from udev (interface number, version), descriptor from the node.
    info = HidNodeInfo{};
    info.node = node;
    struct stat st {};
    // The device number links the open node to its udev entry; any udev failure only leaves
    // interfaceNumber and version at 0.
    if (fstat(fd, &st) == 0) {
        udev* context = udev_new();
        udev_device* raw =
            context ? udev_device_new_from_devnum(context, 'c', st.st_rdev) : nullptr;
        if (raw) {
            HidNodeInfo fromUdev;
            if (DescribeUdev(raw, fromUdev)) {
                info.interfaceNumber = fromUdev.interfaceNumber;
                info.version = fromUdev.version;
            }
            udev_device_unref(raw);
        }
        if (context)
            udev_unref(context);
    }
    if (!DescribeFd(fd, info)) {
        error = EINVAL;
        ::close(fd);
        return nullptr;
    }
    HidReportDescriptor descriptor;
    // An unparsable descriptor is treated as having no report ids, so Read puts a 0 byte in front
    // of each report.
    bool ids = descriptor.Parse(info.descriptor) && descriptor.UsesReportIds();
    auto connection = std::make_unique<HidrawConnection>(fd, ids, write);
    if (!connection->Valid()) {
        // The connection already owns fd, and destroying it here closes the descriptor.
        error = EMFILE;
        return nullptr;
    }
    return connection;
}

std::unique_ptr<HidNodeWatch> HidrawBackend::Watch() {
    auto watch = std::make_unique<HidrawWatch>();
    // Null means no udev monitor; the caller then has no node events to wait on.
    if (!watch->Open())
        return nullptr;
    return watch;
}

} // namespace zorvek::link
