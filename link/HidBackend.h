#pragma once

#include "link/HidConnection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zorvek::link {

// One HID interface node as a backend lists it: a hidraw node or a node of
// the virtual HID bus.
struct HidNodeInfo {
    std::string node; // "/dev/hidraw3", "vhid:mouse-1"
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t version = 0;
    uint16_t interfaceNumber = 0;
    std::vector<uint8_t> descriptor; // raw report descriptor
};

// Tells a lister when the set of present nodes may have changed, so that it
// lists when something happened instead of on a short timer. One thread uses
// a watch.
class HidNodeWatch {
public:
    virtual ~HidNodeWatch() = default;
    // Becomes readable when Drain has something to read.
    virtual int Fd() const = 0;
    // Reads what is pending: the number of change notices (0: none), or -1
    // once the watch has ended (the lister goes back to its timer).
    virtual int Drain() = 0;
    // True once the watch is known to report changes; until then the lister
    // keeps listing on its timer.
    virtual bool Confirmed() const = 0;
    // The nodes Drain saw removed since the last call, for a watch that
    // names them ("/dev/hidraw3"). A node removed and added again on the
    // same path between two listings is a new device all the same.
    virtual std::vector<std::string> TakeRemoved() { return {}; }
};

// Where HID interfaces come from. The channel asks its backend for the
// present nodes and opens one of them; the two implementations are hidraw
// (HidrawBackend) and the virtual HID bus client (HidBusBackend).
// Thread safety: all members may be called from several threads at once.
class HidBackend {
public:
    virtual ~HidBackend() = default;

    // Lists the nodes present now; false when listing failed (nodes empty).
    virtual bool Enumerate(std::vector<HidNodeInfo>& nodes) = 0;
    // Opens node; on success fills info (identity and descriptor) and
    // returns the connection; on failure returns null and sets error to an
    // errno value (EACCES: no permission, ENOENT: node gone, ...).
    virtual std::unique_ptr<HidConnection> Open(const std::string& node, bool read, bool write,
                                                HidNodeInfo& info, int& error) = 0;
    // A watch of the present nodes, or null when the backend offers none.
    // Opened before a listing, it reports every change after that listing.
    virtual std::unique_ptr<HidNodeWatch> Watch() { return nullptr; }
};

// Process-wide backend choice. With a bus address set (SetHidBusAddress, or
// else the environment variable ZORVEK_HID_BUS) channels use the virtual HID
// bus at that address; otherwise hidraw. Setting an empty address returns to
// the environment's choice. Thread-safe; a channel without a backend of its
// own uses the current choice at each Enumerate and Open.
void SetHidBusAddress(const std::string& address);
std::string HidBusAddress();
std::shared_ptr<HidBackend> DefaultHidBackend();

} // namespace zorvek::link
