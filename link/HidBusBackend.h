#pragma once

#include "link/HidBackend.h"

#include <string>

namespace zorvek::link {

// Client of the virtual HID bus: lists the server's nodes over a listing
// connection and opens channel connections (AF_UNIX SOCK_SEQPACKET; an address
// starting with '@' is an abstract socket name). Node names in paths carry the
// prefix "vhid:". Its watch is a watching connection: 'N' sent, then one 'n'
// answer when the server watches and one per change of the node set; a
// server that does not know 'N' ignores it and the watch stays unconfirmed.
class HidBusBackend : public HidBackend {
public:
    static constexpr const char* kNodePrefix = "vhid:";

    explicit HidBusBackend(std::string address);
    const std::string& Address() const { return m_address; }

    bool Enumerate(std::vector<HidNodeInfo>& nodes) override;
    std::unique_ptr<HidConnection> Open(const std::string& node, bool read, bool write,
                                        HidNodeInfo& info, int& error) override;
    std::unique_ptr<HidNodeWatch> Watch() override;

    // Connects a SOCK_SEQPACKET socket to address; -1 with errno on failure.
    static int Connect(const std::string& address);

private:
    std::string m_address;
};

} // namespace zorvek::link
