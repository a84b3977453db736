/*
 * Wraps one HID top-level collection reached through a backend. Enumerate asks the backend for
 * nodes, parses each report descriptor and lists one path per collection; Open turns such a path
 * back into a connection, checks the identifiers written in the path against the node's, and loads
 * attributes, caps, report buffers and data items before publishing the connection. The connection
 * sits in a shared pointer guarded by m_mutex; each transfer takes its own reference, so Close can
 * clear and abort it from another thread while the transfer finishes on its copy. Reads pass on
 * only input reports whose id belongs to the opened collection.
 */
#include "link/CHidChannel.h"

#include "common/Log.h"
#include "link/Deadline.h"
#include "link/PathMarkers.h"
#include "link/ScopedCount.h"

#include <cerrno>
#include <cstdio>

namespace zorvek::link {

namespace {

// Timeout of the SetOutputReport overload that takes none.
constexpr int kControlTimeoutMs = 5000;

} // namespace

CHidChannel::CHidChannel() = default;

CHidChannel::CHidChannel(std::shared_ptr<HidBackend> backend) : m_backend(std::move(backend)) {}

CHidChannel::~CHidChannel() {
    Close();
}

std::shared_ptr<HidBackend> CHidChannel::Backend() const {
    // A null member falls back to the process-wide backend, looked up again on each call.
    return m_backend ? m_backend : DefaultHidBackend();
}

// Identifiers are zero-padded lower-case hex, e.g. vendor 0x1 gives "vid_0001"; collection 0 adds
// no "&col" part.
std::string CHidChannel::MakePath(const HidNodeInfo& node, uint16_t collection) {
    char ids[64];
    std::snprintf(ids, sizeof ids, "&vid_%04x&pid_%04x&mi_%02x", node.vendorId, node.productId,
                  node.interfaceNumber);
    std::string path = node.node + ids;
    if (collection != 0) {
        std::snprintf(ids, sizeof ids, "&col%02x", collection);
        path += ids;
    }
    return path;
}

bool CHidChannel::Enumerate() {
    // Freed first so a failed listing leaves an empty list and the cursor at 0.
    FreePaths();
    std::vector<HidNodeInfo> nodes;
    if (!Backend()->Enumerate(nodes))
        return false;
    HidReportDescriptor descriptor;
    for (const HidNodeInfo& node : nodes) {
        // A node whose descriptor fails to parse is logged and skipped; the listing still
        // succeeds.
        if (!descriptor.Parse(node.descriptor)) {
            ZLOG_DEBUG("link", "%s: report descriptor refused: %s", node.node.c_str(),
                       descriptor.Error().c_str());
            continue;
        }
        size_t count = descriptor.Collections().size();
        // One collection gives one path without "&col"; three give "&col01" to "&col03"; none
        // gives no path.
        if (count == 1)
            m_paths.push_back(MakePath(node, 0));
        for (size_t c = 1; count > 1 && c <= count; ++c)
            m_paths.push_back(MakePath(node, static_cast<uint16_t>(c)));
    }
    return true;
}

const char* CHidChannel::NextPath() {
    if (m_cursor >= m_paths.size())
        return nullptr;
    // Returns a pointer into the stored string and advances the cursor, so each path comes out
    // once per listing.
    return m_paths[m_cursor++].c_str();
}

void CHidChannel::FreePaths() {
    m_paths.clear();
    m_paths.shrink_to_fit();
    m_cursor = 0;
}

bool CHidChannel::Exists(const std::string& path) {
    // The temporary lister uses the default backend, not this channel's, and the path must equal a
    // listed path exactly.
    CHidChannel lister;
    if (!lister.Enumerate())
        return false;
    for (const std::string& present : lister.m_paths) {
        if (present == path)
            return true;
    }
    return false;
}

bool CHidChannel::IsOpen() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connection != nullptr;
}

std::shared_ptr<HidConnection> CHidChannel::TakeConnection() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Hands out a reference under the mutex so the caller's transfer keeps the connection alive
    // after Close clears the member.
    return m_connection;
}

void CHidChannel::Close() {
    std::shared_ptr<HidConnection> connection;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only the member is cleared under the mutex; Abort runs after it is released, so IsOpen
        // and TakeConnection on other threads do not wait for it.
        connection.swap(m_connection);
    }
    // Wakes a waiting reader or writer; the connection itself goes when the
    // last transfer holding it returns.
    if (connection)
        connection->Abort();
}

// Clears the description only; the connection is changed by Open and Close alone.
void CHidChannel::ResetDescription() {
    m_path.clear();
    m_attributes = HidAttributes{};
    m_caps = HidCaps{};
    m_descriptor.Parse(nullptr, 0);
    m_interfaceNumber = m_collectionNumber = 0;
    m_collection = 0;
    m_ownInputIds.fill(false);
    for (size_t kind = 0; kind < kHidReportKinds; ++kind) {
        m_buffers[kind].clear();
        m_items[kind].clear();
    }
}

bool CHidChannel::LoadDescription(const HidNodeInfo& info) {
    uint32_t vendor = 0, product = 0, interface = 0, collection = 0;
    // Each identifier is checked only when its marker is in the path, so a path without "vid_"
    // accepts any vendor.
    bool hasVendor = HexAfterMarker(m_path, "vid_", vendor);
    bool hasProduct = HexAfterMarker(m_path, "pid_", product);
    bool hasInterface = HexAfterMarker(m_path, "&mi_", interface);
    bool hasCollection = HexAfterMarker(m_path, "&col", collection);
    // A node number reused by another device no longer answers to the path.
    if ((hasVendor && vendor != info.vendorId) || (hasProduct && product != info.productId) ||
        (hasInterface && interface != info.interfaceNumber)) {
        m_lastError = ENOENT;
        return false;
    }
    if (!m_descriptor.Parse(info.descriptor)) {
        ZLOG_DEBUG("link", "%s: report descriptor refused: %s", m_path.c_str(),
                   m_descriptor.Error().c_str());
        m_lastError = EINVAL;
        return false;
    }
    size_t count = m_descriptor.Collections().size();
    // With "&col" the number must lie in 1..count; without it the node must have exactly one
    // collection. Example: a node with 3 collections opens "&col02" as collection 2 but refuses a
    // path without "&col".
    if (hasCollection ? (collection == 0 || collection > count) : count != 1) {
        m_lastError = ENOENT;
        return false;
    }
    // A single-collection path gets m_collection 1 while m_collectionNumber keeps the 0 read from
    // the path.
    m_collection = static_cast<uint16_t>(hasCollection ? collection : 1);
    m_interfaceNumber = interface;
    m_collectionNumber = collection;
    m_attributes = {info.vendorId, info.productId, info.version};
    m_caps = m_descriptor.Caps(m_collection);
    // Marks the input report ids (kind index 0) declared by this collection; ReadReport passes on
    // only these.
    for (uint8_t id : m_descriptor.Collections()[m_collection - 1].reportIds[0])
        m_ownInputIds[id] = true;
    const uint16_t lengths[kHidReportKinds] = {m_caps.inputReportByteLength,
                                               m_caps.outputReportByteLength,
                                               m_caps.featureReportByteLength};
    for (size_t kind = 0; kind < kHidReportKinds; ++kind) {
        m_buffers[kind].assign(lengths[kind], 0);
        m_items[kind] = m_descriptor.BuildDataItems(m_collection, static_cast<HidReportKind>(kind));
    }
    return true;
}

bool CHidChannel::Open(const std::string& path, bool read, bool write, bool, bool) {
    // Closing and clearing first means a failed open leaves no earlier interface open or
    // described.
    Close();
    ResetDescription();
    m_lastError = 0;
    m_openRead = read;
    m_openWrite = write;
    // Set before LoadDescription, which parses the identifiers from m_path.
    m_path = path;
    HidNodeInfo info;
    int error = 0;
    std::unique_ptr<HidConnection> connection =
        Backend()->Open(std::string(NodeOfPath(path)), read, write, info, error);
    if (!connection) {
        // A backend failure without an error number is recorded as EIO.
        m_lastError = error != 0 ? error : EIO;
        ResetDescription();
        return false;
    }
    // On failure the unpublished connection is destroyed with the unique_ptr on return.
    if (!LoadDescription(info)) {
        ResetDescription();
        return false;
    }
    // Published last, under the mutex, so no transfer gets a connection whose description is still
    // loading.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connection = std::move(connection);
    return true;
}

bool CHidChannel::ReadReport(uint8_t* buffer, size_t length, size_t& received, int timeoutMs) {
    received = 0;
    std::shared_ptr<HidConnection> connection = TakeConnection();
    if (!connection || buffer == nullptr || length == 0)
        return false;
    ScopedCount waiting(m_reading);
    // Created once before the loop, so each read gets what remains of the same limit and foreign
    // reports never extend the wait.
    const Deadline deadline(timeoutMs);
    for (;;) {
        size_t got = 0;
        HidIo result = connection->Read(buffer, length, got, deadline.RemainingMs());
        if (result != HidIo::Ok)
            return false;
        // Reports of the node's other collections are not ours.
        if (got != 0 && m_ownInputIds[buffer[0]]) {
            received = got;
            return true;
        }
    }
}

bool CHidChannel::WriteReport(const uint8_t* buffer, size_t length, size_t& sent, int timeoutMs) {
    sent = 0;
    std::shared_ptr<HidConnection> connection = TakeConnection();
    if (!connection || buffer == nullptr || length == 0)
        return false;
    ScopedCount waiting(m_writing);
    if (connection->Write(buffer, length, timeoutMs) != HidIo::Ok)
        return false;
    // sent becomes the whole length only when the backend write succeeded; otherwise it stays 0.
    sent = length;
    return true;
}

bool CHidChannel::SetOutputReport(const uint8_t* buffer, size_t length) {
    return SetOutputReport(buffer, length, kControlTimeoutMs);
}

bool CHidChannel::SetOutputReport(const uint8_t* buffer, size_t length, int timeoutMs) {
    std::shared_ptr<HidConnection> connection = TakeConnection();
    if (!connection || buffer == nullptr || length == 0)
        return false;
    ScopedCount waiting(m_writing);
    return connection->SetOutput(buffer, length, timeoutMs) == HidIo::Ok;
}

bool CHidChannel::UnpackReport(const uint8_t* report, size_t length, HidReportKind kind,
                               HidDataItem* items, size_t count,
                               const HidReportDescriptor& descriptor) {
    return descriptor.Unpack(report, length, kind, items, count);
}

bool CHidChannel::UnpackInput(const uint8_t* report, size_t length) {
    // Decodes into this channel's own input items with the descriptor loaded at Open.
    return UnpackReport(report, length, HidReportKind::Input, DataItems(HidReportKind::Input),
                        DataItemCount(HidReportKind::Input), m_descriptor);
}

} // namespace zorvek::link
