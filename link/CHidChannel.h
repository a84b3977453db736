#pragma once

#include "link/HidBackend.h"
#include "link/HidReportDescriptor.h"
#include "link/HidTypes.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zorvek::link {

// The program's handle on one HID interface: one top-level collection of one
// USB HID interface node. It lists the interfaces present, opens one by path,
// learns its identity and report layout, reads and writes reports with a
// millisecond timeout that Close from another thread aborts at once, and
// decodes input reports into pressed usages and values.
//
// Interface paths name the node and carry the identifiers the catalog parses:
//   /dev/hidraw3&vid_320f&pid_7074&mi_01&col04
//   vhid:mouse-1&vid_320f&pid_7074&mi_01&col04
// "&colNN" (collections numbered from 1 in descriptor order) is left out when
// the node has a single top-level collection. A channel opened on a
// collection passes on only the input reports whose report id belongs to it.
//
// Reports follow one layout on every backend: byte 0 is the report id (0 when
// the interface declares none), report byte lengths count that byte.
//
// Thread safety: one thread reads and one thread writes at a time; Close (and
// IsOpen) may be called from any thread and wakes a waiting reader or writer
// at once. Enumerate, NextPath, FreePaths and Open belong to one thread.
class CHidChannel {
public:
    // Uses the process-wide backend choice (DefaultHidBackend).
    CHidChannel();
    // Uses backend for everything (tests, the in-process emulator).
    explicit CHidChannel(std::shared_ptr<HidBackend> backend);
    ~CHidChannel();
    CHidChannel(const CHidChannel&) = delete;
    CHidChannel& operator=(const CHidChannel&) = delete;

    // Lists the interface paths present now and resets the cursor; false
    // when listing failed (the list is then empty).
    bool Enumerate();
    // The next path of the list, or null when the list is empty or
    // exhausted. Valid until the list is freed or rebuilt.
    const char* NextPath();
    // Releases the path list.
    void FreePaths();
    size_t PathCount() const { return m_paths.size(); }

    // Closes whatever is open, then opens path and loads its description.
    // overlapped and exclusive are accepted for the callers' sake; every open
    // is shared and waits with timeouts. False leaves the channel closed
    // (LastError tells why).
    bool Open(const std::string& path, bool read, bool write, bool overlapped = true,
              bool exclusive = false);
    // Aborts a pending read or write and closes the interface (the node is
    // released when the last waiting transfer has returned). Safe on a closed
    // channel and from any thread. The description stays readable until the
    // next Open, so a reader woken by Close never sees it change.
    void Close();
    bool IsOpen() const;
    // errno value of the last failed Open (EACCES: permission missing,
    // ENOENT: no such interface, EINVAL: malformed path or descriptor).
    int LastError() const { return m_lastError; }

    // Waits at most timeoutMs (kInfiniteTimeout or any negative: no limit)
    // for one input report of this collection; true when one arrived and
    // received holds its length. Allocates nothing.
    bool ReadReport(uint8_t* buffer, size_t length, size_t& received, int timeoutMs);
    // Writes one output report (byte 0 the report id); true when written.
    bool WriteReport(const uint8_t* buffer, size_t length, size_t& sent, int timeoutMs);
    // Writes one output report through the control path (SET_REPORT),
    // waiting up to 5 s for the device, or timeoutMs (on hidraw the kernel
    // keeps its own limit).
    bool SetOutputReport(const uint8_t* buffer, size_t length);
    bool SetOutputReport(const uint8_t* buffer, size_t length, int timeoutMs);

    // Decodes one report of kind into items using descriptor; false only
    // when a value item fails to decode. Allocates nothing.
    static bool UnpackReport(const uint8_t* report, size_t length, HidReportKind kind,
                             HidDataItem* items, size_t count,
                             const HidReportDescriptor& descriptor);
    // Decodes an input report into this channel's input data items.
    bool UnpackInput(const uint8_t* report, size_t length);

    // Description of the open interface (empty when closed).
    const std::string& Path() const { return m_path; }
    const HidAttributes& Attributes() const { return m_attributes; }
    const HidCaps& Caps() const { return m_caps; }
    const HidReportDescriptor& Descriptor() const { return m_descriptor; }
    // Hexadecimal numbers after "&mi_" and "&col" in the path, 0 if absent.
    uint32_t InterfaceNumber() const { return m_interfaceNumber; }
    uint32_t CollectionNumber() const { return m_collectionNumber; }
    // Report buffer of kind (report byte length long, zeroed at open).
    uint8_t* ReportBuffer(HidReportKind kind) { return m_buffers[Index(kind)].data(); }
    size_t ReportBufferLength(HidReportKind kind) const { return m_buffers[Index(kind)].size(); }
    // Data items of kind: button items first, then value items.
    HidDataItem* DataItems(HidReportKind kind) { return m_items[Index(kind)].data(); }
    size_t DataItemCount(HidReportKind kind) const { return m_items[Index(kind)].size(); }

    // True while the interface at path can still be opened: a probe used to
    // notice interfaces that went away. Opens nothing for longer than the
    // check itself.
    static bool Exists(const std::string& path);
    // Builds the path of collection (0: single collection) of node.
    static std::string MakePath(const HidNodeInfo& node, uint16_t collection);

private:
    static size_t Index(HidReportKind kind) { return static_cast<size_t>(kind); }
    std::shared_ptr<HidBackend> Backend() const;
    std::shared_ptr<HidConnection> TakeConnection() const;
    bool LoadDescription(const HidNodeInfo& info);
    void ResetDescription();

    std::shared_ptr<HidBackend> m_backend; // null: the process-wide choice
    std::vector<std::string> m_paths;
    size_t m_cursor = 0;

    mutable std::mutex m_mutex; // guards m_connection
    std::shared_ptr<HidConnection> m_connection;
    std::atomic<int> m_reading{0};
    std::atomic<int> m_writing{0};
    int m_lastError = 0;
    bool m_openRead = false;
    bool m_openWrite = false;

    std::string m_path;
    HidAttributes m_attributes;
    HidCaps m_caps;
    HidReportDescriptor m_descriptor;
    uint32_t m_interfaceNumber = 0;
    uint32_t m_collectionNumber = 0;
    uint16_t m_collection = 0; // top-level collection read from the node
    std::array<bool, 256> m_ownInputIds{};
    std::array<std::vector<uint8_t>, kHidReportKinds> m_buffers;
    std::array<std::vector<HidDataItem>, kHidReportKinds> m_items;
};

} // namespace zorvek::link
