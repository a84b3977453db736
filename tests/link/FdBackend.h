#pragma once

#include "link/HidBackend.h"

#include <mutex>
#include <string>
#include <vector>

namespace zorvek::link::test {

// A backend whose nodes are described by the test and whose opens hand out
// hidraw connections on SOCK_SEQPACKET socket pairs: the channel's side runs
// the real hidraw I/O code, the test plays the device on the other side.
class FdBackend : public HidBackend {
public:
    ~FdBackend() override;

    void AddNode(const HidNodeInfo& node);
    void SetListingFails(bool fails) { m_listingFails = fails; }
    void SetOpenError(int error) { m_openError = error; }
    // Device side of the last open of node, -1 when none.
    int DeviceFd(const std::string& node);

    bool Enumerate(std::vector<HidNodeInfo>& nodes) override;
    std::unique_ptr<HidConnection> Open(const std::string& node, bool read, bool write,
                                        HidNodeInfo& info, int& error) override;

private:
    std::mutex m_mutex;
    std::vector<HidNodeInfo> m_nodes;
    std::vector<std::pair<std::string, int>> m_deviceFds;
    bool m_listingFails = false;
    int m_openError = 0;
};

// A node named name with the device descriptor and the given ids.
HidNodeInfo MakeNode(const std::string& name, uint16_t vendor, uint16_t product, uint16_t interface,
                     const std::vector<uint8_t>& descriptor);

} // namespace zorvek::link::test
