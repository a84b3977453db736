/*
 * Holds the constant tables of supported devices and the lookups a device scan runs against them.
 * MakeLiveList copies the interface table so that a live index equals a table row. ParsePathIds
 * turns an enumerated path into ids, IsWanted and ClaimInterface match those ids against the table
 * and mark a live entry connected with its path, and ReleaseVanished clears entries whose path is
 * no longer listed. ClaimPass ties these steps together for one enumeration, while KeyRow and
 * MutualPartner follow the partnerRow links between rows.
 */
#include "link/DeviceCatalog.h"

#include "link/CHidChannel.h"
#include "link/PathMarkers.h"

#include <array>
#include <cerrno>

namespace zorvek::link {

namespace {

// Sets every field except connected and path, which stay 0 and empty, so each row is free when
// copied into a live list.
InterfaceEntry Row(uint16_t vendor, uint16_t product, uint16_t interface, uint16_t collection,
                   uint16_t kind, uint16_t role, uint16_t usagePage, uint16_t usage,
                   uint16_t hasPartner, uint16_t partnerRow) {
    InterfaceEntry entry;
    entry.vendorId = vendor;
    entry.productId = product;
    entry.interfaceNumber = interface;
    entry.collectionNumber = collection;
    entry.kind = kind;
    entry.role = role;
    entry.usagePage = usagePage;
    entry.usage = usage;
    entry.hasPartner = hasPartner;
    entry.partnerRow = partnerRow;
    return entry;
}

// Built once on first use and shared by every caller; its row order fixes the live indexes and the
// partnerRow values, so moving a row means updating every partnerRow that names it.
const std::array<InterfaceEntry, DeviceCatalog::kInterfaceRows>& Interfaces() {
    static const std::array<InterfaceEntry, DeviceCatalog::kInterfaceRows> table = {
        Row(0x320F, 0x5080, 1, 4, kKindKeyboard, kRoleCommand, 0xFF1C, 0x92, 1, 2),
        Row(0x320F, 0x5080, 1, 3, kKindKeyboard, kRoleEvent, 0x000C, 0x01, 1, 3),
        Row(0x320F, 0x5088, 1, 4, kKindKeyboardReceiver, kRoleCommand, 0xFF1C, 0x92, 1, 0),
        Row(0x320F, 0x5088, 1, 3, kKindKeyboardReceiver, kRoleEvent, 0x000C, 0x01, 1, 1),
        Row(0x320F, 0x7074, 1, 4, kKindMouse, kRoleCommand, 0xFF1C, 0x92, 1, 6),
        Row(0x320F, 0x7074, 1, 3, kKindMouse, kRoleEvent, 0x000C, 0x01, 1, 7),
        Row(0x320F, 0x221D, 1, 4, kKindMouseReceiver, kRoleCommand, 0xFF1C, 0x92, 1, 4),
        Row(0x320F, 0x221D, 1, 3, kKindMouseReceiver, kRoleEvent, 0x000C, 0x01, 1, 5),
        Row(0x320F, 0x1004, 1, 4, kKindMousePad, kRoleCommand, 0xFF1C, 0x92, 0, 0),
        Row(0x320F, 0x1004, 1, 3, kKindMousePad, kRoleEvent, 0x000C, 0x01, 0, 0),
        Row(0x0C76, 0x1630, 3, 0, kKindHeadset, kRoleCommand, 0x000C, 0x01, 0, 0),
    };
    return table;
}

constexpr const char* kOptionLayout = "XML\\CustomControlXML\\DeviceOption.xml";

// Each page row's vendor, product, kind and role name the command row of one interface-table
// entry.
constexpr DevicePageEntry kDevicePages[] = {
    {kOptionLayout, "tab_header_device", "device_power_switch", "mouse", 1, 0x320F, 0x7074,
     kKindMouse, kRoleCommand},
    {kOptionLayout, "tab_header_device", "device_power_switch", "keyboard", 0, 0x320F, 0x5080,
     kKindKeyboard, kRoleCommand},
    {kOptionLayout, "tab_header_device", "device_power_switch", "MousePad", 2, 0x320F, 0x1004,
     kKindMousePad, kRoleCommand},
    {kOptionLayout, "tab_header_device", "device_power_switch", "HD", 3, 0x0C76, 0x1630,
     kKindHeadset, kRoleCommand},
};

constexpr DeviceLayoutEntry kDeviceLayouts[] = {
    {15, 11, 1, -1, "XML\\DeviceXml\\mousedevice.xml", "noviq_light"},
    {170, 170, 0, -1, "XML\\DeviceXml\\keyboarddevice.xml", "noviq_light"},
    {15, 0, 0, -1, "XML\\DeviceXml\\mousepaddevice.xml", "noviq_light"},
    {13, 0, 0, -1, "XML\\DeviceXml\\hs6533device.xml", "noviq_light"},
};

constexpr ModelEntry kModels[] = {
    {1, 1, 0, "NOVIQ", "VX11M17A", "MS", "MS", ""},
    {1, 1, 0, "NOVIQ", "VX11M16A", "ZORVEK Z8 PRO", "ZORVEK Z8 PRO", ""},
    {2, 1, 0, "NOVIQ", "VX11M09A_1", "KX95", "KX95", ""},
    {0, 1, 0, "NOVIQ", "ALL", "ZORVEK_Z8_PRO", "AP", "V0105"},
};

bool SameIds(const InterfaceEntry& entry, const PathIds& ids) {
    return entry.vendorId == ids.vendorId && entry.productId == ids.productId &&
           entry.collectionNumber == ids.collectionNumber &&
           entry.interfaceNumber == ids.interfaceNumber;
}

// Free needs both no connected flag and no path; an entry with either set is passed over by
// IsWanted, HasFreeEntry and ClaimInterface.
bool IsFree(const InterfaceEntry& entry) {
    return entry.connected == 0 && entry.path.empty();
}

} // namespace

std::span<const InterfaceEntry> DeviceCatalog::InterfaceTable() {
    return Interfaces();
}
std::span<const DevicePageEntry> DeviceCatalog::DevicePageTable() {
    return kDevicePages;
}
std::span<const DeviceLayoutEntry> DeviceCatalog::DeviceLayoutTable() {
    return kDeviceLayouts;
}
std::span<const ModelEntry> DeviceCatalog::ModelTable() {
    return kModels;
}

// Both calls return the same static array, so the iterator pair spans one range.
LiveList DeviceCatalog::MakeLiveList() {
    return LiveList(Interfaces().begin(), Interfaces().end());
}

// A marker missing from the path leaves its value at 0; the casts keep only the low 16 bits of
// each parsed number.
PathIds DeviceCatalog::ParsePathIds(std::string_view path) {
    uint32_t vendor = 0, product = 0, interface = 0, collection = 0;
    HexAfterMarker(path, "vid_", vendor);
    HexAfterMarker(path, "pid_", product);
    HexAfterMarker(path, "&mi_", interface);
    HexAfterMarker(path, "&col", collection);
    return {static_cast<uint16_t>(vendor), static_cast<uint16_t>(product),
            static_cast<uint16_t>(interface), static_cast<uint16_t>(collection)};
}

bool DeviceCatalog::IsWanted(const PathIds& ids, const LiveList& live) {
    bool known = false;
    for (const InterfaceEntry& row : Interfaces())
        known = known || SameIds(row, ids);
    if (!known)
        return false;
    for (const InterfaceEntry& entry : live) {
        if (SameIds(entry, ids) && IsFree(entry))
            return true;
    }
    return false;
}

bool DeviceCatalog::HasFreeEntry(const LiveList& live) {
    for (const InterfaceEntry& entry : live) {
        if (IsFree(entry))
            return true;
    }
    return false;
}

// candidate is filled whenever a table row matches, even when no live entry is free and -1 is
// returned, so callers must test the return value rather than the candidate.
int DeviceCatalog::ClaimInterface(const PathIds& ids, uint16_t usagePage, uint16_t usage,
                                  const std::string& path, LiveList& live,
                                  InterfaceEntry* candidate) {
    auto matches = [&](const InterfaceEntry& entry) {
        return SameIds(entry, ids) && entry.usagePage == usagePage && entry.usage == usage;
    };
    const InterfaceEntry* row = nullptr;
    // Only the first matching row is kept; later matches are passed over.
    for (const InterfaceEntry& r : Interfaces()) {
        if (!row && matches(r))
            row = &r;
    }
    if (!row)
        return -1;
    if (candidate) {
        *candidate = *row;
        candidate->path = path;
    }
    for (size_t i = 0; i < live.size(); ++i) {
        InterfaceEntry& entry = live[i];
        if (matches(entry) && IsFree(entry)) {
            entry.connected = 1;
            entry.path = path;
            return static_cast<int>(i);
        }
    }
    return -1;
}

int DeviceCatalog::FindInterface(uint16_t vendorId, uint16_t productId, uint16_t kind,
                                 uint16_t role) {
    const auto& table = Interfaces();
    for (size_t i = 0; i < table.size(); ++i) {
        const InterfaceEntry& r = table[i];
        if (r.vendorId == vendorId && r.productId == productId && r.kind == kind && r.role == role)
            return static_cast<int>(i);
    }
    return -1;
}

bool DeviceCatalog::IsReceiverKind(uint16_t kind) {
    return kind == kKindMouseReceiver || kind == kKindKeyboardReceiver;
}

// Example: row 0 names row 2 and row 2 names row 0, so MutualPartner(0) is 2; row 8 has hasPartner
// 0 and gives -1, as does a one-way link.
int DeviceCatalog::MutualPartner(int row) {
    const auto table = InterfaceTable();
    if (row < 0 || row >= static_cast<int>(table.size()))
        return -1;
    const InterfaceEntry& e = table[static_cast<size_t>(row)];
    if (!e.hasPartner || e.partnerRow >= table.size())
        return -1;
    return table[e.partnerRow].partnerRow == row ? e.partnerRow : -1;
}

// Example: row 3 is an event row, so FindInterface gives its command row 2; that is a receiver
// kind and MutualPartner(2) is 0, so KeyRow(3) is 0. Row 5 gives command row 4, not a receiver,
// and stays 4.
int DeviceCatalog::KeyRow(int row) {
    const auto table = InterfaceTable();
    if (row < 0 || row >= static_cast<int>(table.size()))
        return -1;
    const InterfaceEntry& e = table[static_cast<size_t>(row)];
    int command = row;
    if (e.role != kRoleCommand)
        command = FindInterface(e.vendorId, e.productId, e.kind, kRoleCommand);
    if (command < 0)
        return -1;
    // A receiver command row without a mutual partner falls back to itself.
    if (IsReceiverKind(table[static_cast<size_t>(command)].kind)) {
        int partner = MutualPartner(command);
        if (partner >= 0)
            return partner;
    }
    return command;
}

int DeviceCatalog::FindDevicePage(uint16_t vendorId, uint16_t productId, uint16_t kind,
                                  uint16_t role) {
    for (size_t i = 0; i < std::size(kDevicePages); ++i) {
        const DevicePageEntry& r = kDevicePages[i];
        if (r.vendorId == vendorId && r.productId == productId && r.kind == kind && r.role == role)
            return static_cast<int>(i);
    }
    return -1;
}

bool DeviceCatalog::ClaimPass(CHidChannel& probe, LiveList& live, std::vector<int>& claimed,
                              std::vector<std::string>* denied) {
    // Clearing first means claimed holds only this pass's indexes and stays empty when enumeration
    // fails.
    claimed.clear();
    if (!probe.Enumerate())
        return false;
    while (const char* next = probe.NextPath()) {
        // The path list is rebuilt by nothing below, but the probe's Open
        // replaces its own path: keep a copy.
        std::string path = next;
        PathIds ids = ParsePathIds(path);
        if (!IsWanted(ids, live))
            continue;
        // A path that fails to open stays free, so a later pass tries it again; only EACCES
        // failures are reported.
        if (!probe.Open(path, true, false, true, false)) {
            if (denied && probe.LastError() == EACCES)
                denied->push_back(path);
            continue;
        }
        // Vendor, product, usage page and usage come from the opened device rather than the path;
        // interface and collection numbers still come from the path.
        ids.vendorId = probe.Attributes().vendorId;
        ids.productId = probe.Attributes().productId;
        int index = ClaimInterface(ids, probe.Caps().usagePage, probe.Caps().usage, path, live);
        // A wanted path whose usage page or usage matches no row claims nothing and is left out of
        // claimed.
        if (index >= 0)
            claimed.push_back(index);
        probe.Close();
    }
    probe.FreePaths();
    return true;
}

std::vector<int> DeviceCatalog::ReleaseVanished(CHidChannel& lister, LiveList& live) {
    std::vector<int> gone;
    // The result is kept rather than returned early: when listing fails, listed is false and every
    // connected entry below is cleared.
    bool listed = lister.Enumerate();
    std::vector<std::string> present;
    while (const char* path = lister.NextPath())
        present.emplace_back(path);
    for (size_t i = 0; i < live.size(); ++i) {
        InterfaceEntry& entry = live[i];
        // Free entries are never reported as gone.
        if (entry.connected == 0 || entry.path.empty())
            continue;
        bool found = false;
        for (const std::string& path : present)
            found = found || path == entry.path;
        if (listed && found)
            continue;
        entry.connected = 0;
        entry.path.clear();
        gone.push_back(static_cast<int>(i));
    }
    lister.FreePaths();
    return gone;
}

} // namespace zorvek::link
