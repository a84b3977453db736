/*
 * A test bus server on an abstract-namespace Unix seqpacket socket, served by one background
 * thread that polls an eventfd, the listening socket and every accepted client. The test thread's
 * calls share the node list, the clients and the recorded packets with that thread under m_mutex.
 * After each poll round the thread notifies m_changed, so the bounded waits can check their
 * condition again. The first byte of each packet picks the request: L answers a listing and drops
 * the connection, O binds the connection to a node, and W and S are recorded, with S also answered
 * with the control status. The destructor sets m_stop and wakes the thread through the eventfd
 * before it joins.
 */
#include "tests/link/MiniBusServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zorvek::link::test {

namespace {
// Upper bound for both waits: after ten seconds they return whatever state they reach, so a test
// that gets too few packets fails instead of hanging.
constexpr auto kBound = std::chrono::seconds(10);
// Together with the pid, this makes each server's address distinct, both between processes and
// between servers in one process.
std::atomic<int> g_serial{0};
} // namespace

MiniBusServer::MiniBusServer() {
    // The leading '@' marks an abstract address. Only the characters after it are copied, behind
    // the zero that addr{} leaves in sun_path[0]. The length covers that zero plus those
    // characters and no terminator, because an abstract name is exactly as long as the length
    // given.
    m_address = "@zorvek-link-test-" + std::to_string(getpid()) + "-" + std::to_string(++g_serial);
    m_listen = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path + 1, m_address.data() + 1, m_address.size() - 1);
    socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + m_address.size());
    // A failed bind or listen is only printed; the server still starts, and a test then fails when
    // its client cannot connect.
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&addr), length) != 0 ||
        listen(m_listen, 16) != 0)
        std::perror("MiniBusServer");
    // The eventfd only exists to wake poll; it is never read, since a wake is sent only at
    // shutdown.
    m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_thread = std::thread([this] { Run(); });
}

// m_stop is set under the lock before the wake, so the thread sees it whether it is blocked in
// poll or about to build its poll list. Client sockets are closed only after join, once the thread
// no longer touches them.
MiniBusServer::~MiniBusServer() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    uint64_t one = 1;
    ssize_t n = write(m_wake, &one, sizeof one);
    (void)n;
    m_thread.join();
    for (Client& c : m_clients)
        close(c.fd);
    close(m_listen);
    close(m_wake);
}

void MiniBusServer::AddNode(const std::string& name, uint16_t vendor, uint16_t product,
                            uint16_t interface, const std::vector<uint8_t>& descriptor,
                            uint8_t openStatus) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nodes.push_back({name, vendor, product, interface, descriptor, openStatus});
}

// The client sockets are shut down, not closed, and stay in m_clients. The thread then sees them
// readable, recv returns 0, and Handle's drop closes and erases them on that thread, while each
// client sees end of file.
void MiniBusServer::RemoveNode(const std::string& name) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::erase_if(m_nodes, [&](const Node& n) { return n.name == name; });
    for (Client& c : m_clients) {
        if (c.node == name)
            shutdown(c.fd, SHUT_RDWR);
    }
}

// MSG_NOSIGNAL turns a send to a peer that has gone into an error instead of SIGPIPE; such errors
// are ignored.
void MiniBusServer::SendInput(const std::string& name, const std::vector<uint8_t>& report) {
    std::vector<uint8_t> packet{'I'};
    packet.insert(packet.end(), report.begin(), report.end());
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Client& c : m_clients) {
        if (c.node == name)
            send(c.fd, packet.data(), packet.size(), MSG_NOSIGNAL);
    }
}

// Returns every packet recorded so far, which can be fewer than count once the bound expires, so
// callers check the size.
std::vector<std::vector<uint8_t>> MiniBusServer::WaitForPackets(size_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, kBound, [&] { return m_packets.size() >= count; });
    return m_packets;
}

// Takes no lock of its own: WaitForChannels calls it from its predicate while holding m_mutex.
size_t MiniBusServer::Channels(const std::string& name) {
    size_t n = 0;
    for (const Client& c : m_clients)
        n += c.node == name ? 1 : 0;
    return n;
}

// Waits for an exact count, so it also serves to wait until channels have closed. It returns false
// if that count is not reached within the bound.
bool MiniBusServer::WaitForChannels(const std::string& name, size_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, kBound, [&] { return Channels(name) == count; });
}

void MiniBusServer::SetListing(const std::string& json) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listing = json;
}

// Called by Handle with m_mutex held. Unless SetListing gave a JSON text, it builds one from the
// nodes, writing each descriptor byte as two lowercase hex digits: {0x05, 0x01} becomes "0501".
std::string MiniBusServer::Listing() {
    if (!m_listing.empty())
        return m_listing;
    std::string json = "{\"version\": 1, \"nodes\": [";
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        const Node& n = m_nodes[i];
        char head[200];
        std::snprintf(head, sizeof head,
                      "%s{\"name\": \"%s\", \"bus\": 3, \"vendor\": %u, \"product\": %u, "
                      "\"version\": 256, \"interface\": %u, \"descriptor\": \"",
                      i ? ", " : "", n.name.c_str(), n.vendor, n.product, n.interface);
        json += head;
        for (uint8_t b : n.descriptor) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", b);
            json += hex;
        }
        json += "\"}";
    }
    return json + "]}";
}

// The nonblocking recv leaves the client alone when n < 0. When n == 0 the peer has closed, and
// the caller drops the client. An empty packet therefore never reaches the switch on packet[0].
void MiniBusServer::Handle(Client& client, bool& drop) {
    uint8_t packet[65536];
    ssize_t n = recv(client.fd, packet, sizeof packet, MSG_DONTWAIT);
    if (n < 0)
        return;
    if (n == 0) {
        drop = true;
        return;
    }
    std::string answer;
    switch (packet[0]) {
    // A listing ends the connection, so each listing needs a new connection.
    case 'L':
        answer = "l" + Listing();
        send(client.fd, answer.data(), answer.size(), MSG_NOSIGNAL);
        drop = true;
        return;
    // The node name is the rest of the packet, with no terminator. A name that matches no node is
    // refused with status 1. Only status 0 binds the client to the node, and only bound clients
    // count as channels and get input reports.
    case 'O': {
        std::string name(reinterpret_cast<char*>(packet) + 1, static_cast<size_t>(n) - 1);
        uint8_t status = 1;
        for (const Node& node : m_nodes) {
            if (node.name == name)
                status = node.openStatus;
        }
        if (status == 0)
            client.node = name;
        uint8_t reply[2] = {'o', status};
        send(client.fd, reply, 2, MSG_NOSIGNAL);
        return;
    }
    // The packet is stored whole, type byte first. A W gets no reply; an S is answered with 's'
    // and the current control status.
    case 'W':
    case 'S':
        m_packets.emplace_back(packet, packet + n);
        if (packet[0] == 'S') {
            uint8_t reply[2] = {'s', m_controlStatus};
            send(client.fd, reply, 2, MSG_NOSIGNAL);
        }
        return;
    default:
        return;
    }
}

// The poll list is rebuilt each round from the current clients. Index 0 is the wake eventfd, index
// 1 the listener, and clients start at index 2. A failed poll, such as one interrupted by a
// signal, just starts the round again.
void MiniBusServer::Run() {
    for (;;) {
        std::vector<pollfd> fds = {{m_wake, POLLIN, 0}, {m_listen, POLLIN, 0}};
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop)
                return;
            for (const Client& c : m_clients)
                fds.push_back({c.fd, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), -1) < 0)
            continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop)
            return;
        if (fds[1].revents & POLLIN) {
            int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                m_clients.push_back({fd, ""});
        }
        for (size_t i = 2; i < fds.size(); ++i) {
            if (fds[i].revents == 0)
                continue;
            // Clients are looked up by descriptor rather than by position, because the accept
            // above and the erase below change the positions in m_clients.
            auto it = std::find_if(m_clients.begin(), m_clients.end(),
                                   [&](const Client& c) { return c.fd == fds[i].fd; });
            if (it == m_clients.end())
                continue;
            bool drop = false;
            Handle(*it, drop);
            if (drop) {
                close(it->fd);
                m_clients.erase(it);
            }
        }
        // Notifies after every round, even one where nothing changed; the waiters' predicates
        // decide.
        m_changed.notify_all();
    }
}

} // namespace zorvek::link::test
