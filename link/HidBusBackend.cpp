/*
 * Talks to the virtual HID bus server over AF_UNIX sequenced-packet sockets, one short-lived
 * connection per request. Enumerate sends 'L' and parses the JSON after the 'l' byte into nodes,
 * skipping malformed ones. Open lists again to confirm the node and take its descriptor, then
 * sends 'O' plus the name on a fresh connection; on 'o' with status 0 it hands that connection to
 * HidBusConnection. Watch keeps one connection open after 'N', and BusWatch counts the 'n' packets
 * arriving on it.
 */
#include "link/HidBusBackend.h"

#include "common/HexText.h"
#include "common/JsonAccess.h"
#include "common/JsonFile.h"
#include "common/Log.h"
#include "link/HidBusConnection.h"
#include "link/HidReportDescriptor.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zorvek::link {

namespace {

constexpr int kAnswerTimeoutMs = 3000;

// Waits for one packet on socket; its length, or -1 on timeout or error. A
// packet longer than the bus allows is refused (-1, errno EMSGSIZE) rather
// than read cut short.
ssize_t ReceivePacket(int socket, std::vector<uint8_t>& packet) {
    // Sizing the buffer to the bus maximum lets recv take any allowed packet whole; with MSG_TRUNC
    // recv returns the real packet length, so a larger packet shows up as n above the buffer size.
    packet.resize(HidBusConnection::kMaxPacket);
    pollfd fd = {socket, POLLIN, 0};
    int ready;
    // Each retry after a signal waits the full timeout again.
    do {
        ready = poll(&fd, 1, kAnswerTimeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return -1;
    ssize_t n = recv(socket, packet.data(), packet.size(), MSG_DONTWAIT | MSG_TRUNC);
    if (n > static_cast<ssize_t>(packet.size())) {
        errno = EMSGSIZE;
        return -1;
    }
    // A zero-length result leaves the buffer at full size, so callers test the return value before
    // the buffer.
    if (n > 0)
        packet.resize(static_cast<size_t>(n));
    return n;
}

// The name is appended to the node prefix and sent in the 'O' request; only ASCII letters, digits,
// '-', '_' and '.' are accepted, 1 to 64 characters.
bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

// A 16-bit field of a node: missing (when optional) reads as 0; anything but
// a whole number from 0 to 0xFFFF makes the node malformed.
bool ReadWord(const Json::Value& node, const char* key, bool optional, uint16_t& out) {
    const Json::Value& value = json::Member(node, key);
    if (optional && value.isNull()) {
        out = 0;
        return true;
    }
    std::optional<long long> word = json::IntegerIn(value, 0, 0xFFFF);
    if (!word)
        return false;
    out = static_cast<uint16_t>(*word);
    return true;
}

// Reads one node of a listing; the reason it is malformed otherwise. Never
// throws, whatever the peer sent.
const char* ParseNode(const Json::Value& value, HidNodeInfo& info) {
    // Checks run in a fixed order and report the first failure; info may be partly filled when a
    // reason is returned, and Enumerate then drops it.
    std::string name = json::AsString(json::Member(value, "name"));
    if (!ValidName(name))
        return "no valid name";
    info.node = std::string(HidBusBackend::kNodePrefix) + name;
    if (!ReadWord(value, "vendor", false, info.vendorId) ||
        !ReadWord(value, "product", false, info.productId))
        return "vendor and product must be numbers from 0 to 65535";
    if (!ReadWord(value, "version", true, info.version) ||
        !ReadWord(value, "interface", true, info.interfaceNumber))
        return "version and interface must be numbers from 0 to 65535";
    const Json::Value& descriptor = json::Member(value, "descriptor");
    if (!descriptor.isString() || !hex::Decode(descriptor.asString(), info.descriptor))
        return "the descriptor must be a string of hexadecimal digit pairs";
    return nullptr;
}

// The watching connection: every 'n' is a change notice (the first one the
// server's answer to 'N'); other packets are ignored, as the protocol wants.
class BusWatch : public HidNodeWatch {
public:
    // Packets read per Drain at most, so that a flooding peer cannot hold
    // the lister; the rest waits for the next Drain.
    static constexpr int kPacketsPerDrain = 64;

    explicit BusWatch(int fd) : m_fd(fd) {}
    ~BusWatch() override { close(m_fd); }
    BusWatch(const BusWatch&) = delete;
    BusWatch& operator=(const BusWatch&) = delete;

    int Fd() const override { return m_fd; }
    bool Confirmed() const override { return m_confirmed; }
    int Drain() override {
        int notices = 0;
        for (int round = 0; round < kPacketsPerDrain; ++round) {
            uint8_t type = 0;
            // A one-byte receive with MSG_TRUNC consumes the whole packet on a sequenced-packet
            // socket, so only the type byte is read and the body is discarded; an EINTR retry uses
            // up a round.
            ssize_t got = recv(m_fd, &type, 1, MSG_DONTWAIT | MSG_TRUNC);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            if (got <= 0)
                return -1; // the server closed the connection, or it failed
            if (type == 'n')
                ++notices;
        }
        // Once the first notice arrives, confirmation stays set; normally that notice is the
        // server's answer to 'N'.
        if (notices > 0)
            m_confirmed = true;
        return notices;
    }

private:
    int m_fd;
    bool m_confirmed = false;
};

} // namespace

HidBusBackend::HidBusBackend(std::string address) : m_address(std::move(address)) {}

int HidBusBackend::Connect(const std::string& address) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Example: "@bus" gives name "bus", copied after the zeroed first byte of sun_path, and length
    // is offsetof plus 4; a plain path is copied from the start, and its extra byte is the 0 left
    // by the zero-initialised addr.
    bool abstract = !address.empty() && address[0] == '@';
    std::string name = abstract ? address.substr(1) : address;
    // Either way the name and one 0 byte fill at most the whole sun_path.
    if (name.empty() || name.size() + 1 > sizeof addr.sun_path) {
        errno = name.empty() ? EINVAL : ENAMETOOLONG;
        return -1;
    }
    std::memcpy(addr.sun_path + (abstract ? 1 : 0), name.data(), name.size());
    // An abstract name starts with a 0 byte; a path ends with one.
    socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + 1);
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), length) < 0) {
        // close may change errno, so the connect error is saved and restored for the caller.
        int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool HidBusBackend::Enumerate(std::vector<HidNodeInfo>& nodes) {
    nodes.clear();
    int fd = Connect(m_address);
    if (fd < 0) {
        ZLOG_DEBUG("link", "bus %s: %s", m_address.c_str(), std::strerror(errno));
        return false;
    }
    std::vector<uint8_t> packet;
    ssize_t got = send(fd, "L", 1, MSG_NOSIGNAL) == 1 ? ReceivePacket(fd, packet) : -1;
    // errno is read before close so that an EMSGSIZE set by ReceivePacket survives.
    int error = errno;
    close(fd);
    if (got < 0 && error == EMSGSIZE) {
        ZLOG_WARN("link", "bus listing refused: longer than %zu bytes",
                  HidBusConnection::kMaxPacket);
        return false;
    }
    // got is tested first, so packet[0] is read only when at least one byte arrived.
    if (got <= 0 || packet[0] != 'l') {
        ZLOG_DEBUG("link", "bus %s gave no listing", m_address.c_str());
        return false;
    }
    Json::Value root = json::ParseJsonText(std::string(packet.begin() + 1, packet.end()));
    const Json::Value& list = json::Member(root, "nodes");
    if (!list.isArray()) {
        ZLOG_WARN("link", "bus listing is malformed: not a JSON object with a \"nodes\" array");
        return false;
    }
    // A malformed node is logged and skipped; the listing still succeeds with the rest.
    for (unsigned i = 0; i < json::Size(list); ++i) {
        HidNodeInfo info;
        const char* problem = ParseNode(json::Element(list, i), info);
        if (problem == nullptr)
            nodes.push_back(std::move(info));
        else
            ZLOG_WARN("link", "bus listing: node %u is skipped: %s", i, problem);
    }
    return true;
}

std::unique_ptr<HidNodeWatch> HidBusBackend::Watch() {
    int fd = Connect(m_address);
    if (fd < 0)
        return nullptr;
    // Only the request is sent here; the server's first 'n' is read later by Drain and confirms
    // the watch.
    if (send(fd, "N", 1, MSG_NOSIGNAL) != 1) {
        close(fd);
        return nullptr;
    }
    return std::make_unique<BusWatch>(fd);
}

std::unique_ptr<HidConnection> HidBusBackend::Open(const std::string& node, bool, bool,
                                                   HidNodeInfo& info, int& error) {
    // error starts as ENOENT, so a node without the prefix, or one no longer listed, fails with
    // it.
    error = ENOENT;
    std::string prefix = kNodePrefix;
    if (node.compare(0, prefix.size(), prefix) != 0)
        return nullptr;
    std::vector<HidNodeInfo> nodes;
    if (!Enumerate(nodes)) {
        error = EIO;
        return nullptr;
    }
    const HidNodeInfo* found = nullptr;
    // If the server repeats a name, the last listed node wins.
    for (const HidNodeInfo& candidate : nodes) {
        if (candidate.node == node)
            found = &candidate;
    }
    if (!found)
        return nullptr;
    int fd = Connect(m_address);
    if (fd < 0) {
        error = EIO;
        return nullptr;
    }
    std::string request = "O" + node.substr(prefix.size());
    std::vector<uint8_t> packet;
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(request.size()) ||
        ReceivePacket(fd, packet) != 2 || packet[0] != 'o' || packet[1] != 0) {
        // An 'o' status of 2 maps to EACCES and 1 to ENOENT; a send failure, a timeout or any
        // other answer gives EIO.
        error = packet.size() == 2 && packet[0] == 'o' && packet[1] == 2   ? EACCES
                : packet.size() == 2 && packet[0] == 'o' && packet[1] == 1 ? ENOENT
                                                                           : EIO;
        close(fd);
        return nullptr;
    }
    info = *found;
    HidReportDescriptor descriptor;
    // A descriptor that fails to parse counts as using no report ids; the largest input report
    // length is still asked of the parser.
    bool ids = descriptor.Parse(info.descriptor) && descriptor.UsesReportIds();
    size_t largest = descriptor.MaxReportByteLength(HidReportKind::Input);
    error = 0;
    return std::make_unique<HidBusConnection>(fd, ids, largest);
}

} // namespace zorvek::link
