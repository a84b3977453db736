#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorvek::link {

class CHidChannel;

// Kind codes: one per way a device can be attached.
inline constexpr uint16_t kKindKeyboard = 1;
inline constexpr uint16_t kKindMouse = 2;
inline constexpr uint16_t kKindMousePad = 3;
inline constexpr uint16_t kKindMouseReceiver = 6;
inline constexpr uint16_t kKindHeadset = 7;
inline constexpr uint16_t kKindKeyboardReceiver = 9;

// Role codes of an interface.
inline constexpr uint16_t kRoleCommand = 0;
inline constexpr uint16_t kRoleEvent = 255;

// One row of the interface table and of the live list.
struct InterfaceEntry {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t interfaceNumber = 0;
    uint16_t collectionNumber = 0;
    uint16_t kind = 0;
    uint16_t role = 0;
    uint16_t connected = 0; // live list: 1 while present and claimed
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    uint16_t hasPartner = 0;
    uint16_t partnerRow = 0;
    std::string path; // live list: the interface path while connected
};

// One device class shown in the user interface.
struct DevicePageEntry {
    const char* optionLayout;
    const char* tabHeader;
    const char* powerSwitch;
    const char* typeName;
    int defaultDataIndex;
    uint16_t vendorId;
    uint16_t productId;
    uint16_t kind;
    uint16_t role;
};

// Presentation of a device class, parallel to the device page table.
struct DeviceLayoutEntry {
    int ledCount;
    int keyCount;
    int wirelessCapable;
    int mousePreset;
    const char* pageLayout;
    const char* lightingResource;
};

// Updatable items: rows 0-2 parallel to the device page table, row 3 the
// application itself.
struct ModelEntry {
    int typeCode;
    int flag;
    int versionNumber;
    const char* vendor;
    const char* modelCode;
    const char* name;
    const char* displayName;
    const char* versionText;
};

// USB identifiers of an interface path, 0 when absent.
struct PathIds {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t interfaceNumber = 0;
    uint16_t collectionNumber = 0;
};

// Copy of the interface table with a connected flag and a path per row; a
// live index equals the table row index.
using LiveList = std::vector<InterfaceEntry>;

// The fixed knowledge of supported devices: the constant tables, the parsing
// of interface paths and the lookups of a device scan. All members are
// stateless functions; those taking a LiveList are as thread-safe as the
// caller's use of that list.
class DeviceCatalog {
public:
    static constexpr size_t kInterfaceRows = 11;

    static std::span<const InterfaceEntry> InterfaceTable();
    static std::span<const DevicePageEntry> DevicePageTable();
    static std::span<const DeviceLayoutEntry> DeviceLayoutTable();
    static std::span<const ModelEntry> ModelTable();

    // The live list as start-up builds it: every table row, in order.
    static LiveList MakeLiveList();

    // Reads, ignoring case, the hexadecimal numbers after "vid_", "pid_",
    // "&mi_" and "&col" in path.
    static PathIds ParsePathIds(std::string_view path);
    // True when a table row has these four ids and a live entry with them is
    // neither connected nor has a path.
    static bool IsWanted(const PathIds& ids, const LiveList& live);
    // True when some live entry is neither connected nor has a path.
    static bool HasFreeEntry(const LiveList& live);
    // Claims the first free live entry matching ids, usage page and usage:
    // marks it connected, stores path, fills candidate (when given) with the
    // row's values and returns the live index; -1 when no row or no free
    // entry matches.
    static int ClaimInterface(const PathIds& ids, uint16_t usagePage, uint16_t usage,
                              const std::string& path, LiveList& live,
                              InterfaceEntry* candidate = nullptr);
    // Index of the first interface-table row with these values, or -1.
    static int FindInterface(uint16_t vendorId, uint16_t productId, uint16_t kind, uint16_t role);
    // A receiver's interface kinds (their devices are keyed by a cable row).
    static bool IsReceiverKind(uint16_t kind);
    // The row's partner when the two rows name each other, else -1.
    static int MutualPartner(int row);
    // The command row a device object of row is keyed by: the command row of
    // the row's interface, or for a receiver the cable row it partners with;
    // -1 when the interface has no command row.
    static int KeyRow(int row);
    // Index of the first device-page row with these values, or -1. It also
    // selects the device layout row and, for rows 0 to 2, the model row.
    static int FindDevicePage(uint16_t vendorId, uint16_t productId, uint16_t kind, uint16_t role);

    // One claiming pass of the scanning thread: enumerates with probe, opens
    // every wanted path read-only and shared to learn its collection, claims
    // it and closes the probe. Newly claimed live indexes go to claimed, in
    // enumeration order. Paths of wanted interfaces that could not be opened
    // for lack of permission go to denied when given. False when the
    // enumeration failed (nothing claimed).
    static bool ClaimPass(CHidChannel& probe, LiveList& live, std::vector<int>& claimed,
                          std::vector<std::string>* denied = nullptr);
    // Lists the interfaces with lister and checks the path of every connected
    // live entry; an entry whose interface is gone (or when listing fails) is
    // cleared (not connected, empty path) and its index returned.
    static std::vector<int> ReleaseVanished(CHidChannel& lister, LiveList& live);
};

} // namespace zorvek::link
