/*
 * Implements a test client that talks to the simulator's bus over a Unix SOCK_SEQPACKET socket;
 * each packet is one type byte followed by a payload. Open, Command and List are request/answer
 * pairs built on Send and Receive, each checked by the answer's type byte ('o', 'I', 'l'). Request
 * builds the 64-byte command frame that Command carries. If connecting fails, m_fd stays -1, and
 * Send and Receive then return false.
 */
#include "BusTestClient.h"

#include <cstddef>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zorvek::sim::test {

BusTestClient::BusTestClient(const std::string& address) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // A leading '@' names a socket in the Linux abstract namespace: sun_path[0] stays zero from
    // the value-initialisation, and the name follows it.
    bool abstract = !address.empty() && address[0] == '@';
    std::string name = abstract ? address.substr(1) : address;
    // The +1 leaves room for the leading zero byte or the terminating one; a name that would not
    // fit leaves the client unconnected.
    if (name.empty() || name.size() + 1 > sizeof addr.sun_path)
        return;
    std::memcpy(addr.sun_path + (abstract ? 1 : 0), name.data(), name.size());
    // The length covers the name plus that one zero byte rather than all of sun_path, because for
    // abstract names any trailing zeros would count as part of the name.
    auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + 1);
    m_fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (m_fd >= 0 && connect(m_fd, reinterpret_cast<sockaddr*>(&addr), length) != 0) {
        close(m_fd);
        m_fd = -1;
    }
}

BusTestClient::~BusTestClient() {
    if (m_fd >= 0)
        close(m_fd);
}

bool BusTestClient::Send(char type, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> packet;
    packet.push_back(static_cast<uint8_t>(type));
    packet.insert(packet.end(), payload.begin(), payload.end());
    // MSG_NOSIGNAL makes a closed peer fail the send instead of raising SIGPIPE; a partial send
    // also counts as failure.
    return m_fd >= 0 && send(m_fd, packet.data(), packet.size(), MSG_NOSIGNAL) ==
                            static_cast<ssize_t>(packet.size());
}

bool BusTestClient::Send(char type, const std::string& payload) {
    return Send(type, std::vector<uint8_t>(payload.begin(), payload.end()));
}

bool BusTestClient::Receive(std::vector<uint8_t>& packet, int timeoutMs) {
    if (m_fd < 0)
        return false;
    pollfd fd{m_fd, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0)
        return false;
    // Room for a type byte and 65536 payload bytes, since a sequenced packet is taken whole by one
    // recv.
    packet.resize(65537);
    ssize_t got = recv(m_fd, packet.data(), packet.size(), 0);
    if (got <= 0) {
        packet.clear();
        return false;
    }
    packet.resize(static_cast<size_t>(got));
    return true;
}

// Drains queued packets until recv reports end of stream (true) or nothing arrives within
// timeoutMs (false).
bool BusTestClient::WaitClosed(int timeoutMs) {
    std::vector<uint8_t> packet;
    for (;;) {
        pollfd fd{m_fd, POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) <= 0)
            return false;
        packet.resize(65537);
        if (recv(m_fd, packet.data(), packet.size(), 0) <= 0)
            return true;
    }
}

int BusTestClient::Open(const std::string& name) {
    std::vector<uint8_t> answer;
    // The answer must be exactly 'o' and one status byte.
    if (!Send('O', name) || !Receive(answer) || answer.size() != 2 || answer[0] != 'o')
        return -1;
    return answer[1];
}

std::vector<uint8_t> BusTestClient::Command(const std::vector<uint8_t>& frame) {
    std::vector<uint8_t> packet;
    if (!Send('W', frame) || !Receive(packet) || packet.empty() || packet[0] != 'I')
        return {};
    // Drops the 'I' type byte, so the result is the report itself.
    return std::vector<uint8_t>(packet.begin() + 1, packet.end());
}

std::string BusTestClient::List(const std::string& address) {
    // Listing uses its own short-lived connection.
    BusTestClient client(address);
    std::vector<uint8_t> packet;
    if (!client.Send('L') || !client.Receive(packet) || packet.empty() || packet[0] != 'l')
        return {};
    return std::string(packet.begin() + 1, packet.end());
}

std::vector<uint8_t> BusTestClient::Request(uint8_t command, uint8_t length, uint16_t offset,
                                            const std::vector<uint8_t>& payload) {
    // Layout: byte 0 is report id 4; bytes 1-2 are the checksum, low byte first; byte 3 is the
    // command; byte 4 the length; bytes 5-6 the offset, low byte first; byte 7 stays zero. From
    // byte 8 come up to 56 payload bytes, and longer payloads are cut.
    std::vector<uint8_t> frame(64, 0);
    frame[0] = 4;
    frame[3] = command;
    frame[4] = length;
    frame[5] = static_cast<uint8_t>(offset);
    frame[6] = static_cast<uint8_t>(offset >> 8);
    for (size_t i = 0; i < payload.size() && i < 56; ++i)
        frame[8 + i] = payload[i];
    // The checksum is the sum of bytes 3 to 63, taken after the payload is in place. For
    // Request(0x03, 10, 24) the sum is 37, so byte 1 is 37 and byte 2 is 0.
    unsigned sum = 0;
    for (size_t i = 3; i < 64; ++i)
        sum += frame[i];
    frame[1] = static_cast<uint8_t>(sum);
    frame[2] = static_cast<uint8_t>(sum >> 8);
    return frame;
}

} // namespace zorvek::sim::test
