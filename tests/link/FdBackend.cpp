/*
 * Stands in for the hidraw device list in tests. The test registers node descriptions, and a
 * successful open makes a SOCK_SEQPACKET socket pair: one end goes to a HidrawConnection, and the
 * test keeps the other to play the device. Adding, listing, opening and fd lookups share one
 * mutex, so a test thread can feed a device while a channel reads on another thread.
 */
#include "tests/link/FdBackend.h"

#include "link/HidReportDescriptor.h"
#include "link/HidrawConnection.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace zorvek::link::test {

HidNodeInfo MakeNode(const std::string& name, uint16_t vendor, uint16_t product, uint16_t interface,
                     const std::vector<uint8_t>& descriptor) {
    HidNodeInfo node;
    node.node = name;
    node.vendorId = vendor;
    node.productId = product;
    node.interfaceNumber = interface;
    node.descriptor = descriptor;
    return node;
}

// Closes only the device ends recorded by Open; the channel ends were handed to the connections.
FdBackend::~FdBackend() {
    for (auto& [name, fd] : m_deviceFds)
        close(fd);
}

void FdBackend::AddNode(const HidNodeInfo& node) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nodes.push_back(node);
}

int FdBackend::DeviceFd(const std::string& node) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Searches from the back, so after repeated opens of one node the latest device end is
    // returned.
    for (auto it = m_deviceFds.rbegin(); it != m_deviceFds.rend(); ++it) {
        if (it->first == node)
            return it->second;
    }
    return -1;
}

bool FdBackend::Enumerate(std::vector<HidNodeInfo>& nodes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The output list is emptied even when listing is set to fail, so callers never keep stale
    // nodes.
    nodes.clear();
    if (m_listingFails)
        return false;
    nodes = m_nodes;
    return true;
}

std::unique_ptr<HidConnection> FdBackend::Open(const std::string& node, bool, bool,
                                               HidNodeInfo& info, int& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A preset error fails every open before any node is looked at; the read and write flags are
    // ignored.
    error = m_openError;
    if (error != 0)
        return nullptr;
    for (const HidNodeInfo& candidate : m_nodes) {
        if (candidate.node != node)
            continue;
        int fds[2];
        // Sequenced packets keep each send a separate message, the way a hidraw node delivers one
        // report per read.
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) {
            error = errno;
            return nullptr;
        }
        m_deviceFds.emplace_back(node, fds[1]);
        info = candidate;
        HidReportDescriptor descriptor;
        // A descriptor that fails to parse is treated as one without report ids.
        bool ids = descriptor.Parse(candidate.descriptor) && descriptor.UsesReportIds();
        return std::make_unique<HidrawConnection>(fds[0], ids);
    }
    error = ENOENT;
    return nullptr;
}

} // namespace zorvek::link::test
