/*
 * Runs the virtual HID bus on one server thread that polls an eventfd, the listening socket and
 * every client socket, and does all socket work there. Each client's first packet fixes its mode
 * (listing, watching or channel), and later packets are handled by that mode. Outgoing packets
 * wait in a per-client deque and are sent once the socket can take them. Public calls take
 * m_mutex, change the shared maps or queues, and write the eventfd so that poll returns and the
 * loop rebuilds its descriptor list. Handlers run with the lock released, and m_handlerNode and
 * m_collecting let RemoveNode and SendInput cooperate with a handler that is running.
 */
#include "sim/VhidBusServer.h"

#include "common/HexText.h"
#include "common/JsonFile.h"
#include "common/Log.h"
#include "common/ThreadName.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zorvek::sim {

namespace {

// The largest packet, counting its one type byte. An input report can therefore have at most 65535
// bytes, because the 'I' prefix brings it to 65536.
constexpr size_t kMaxPacket = 65536;
// Connections past this count are accepted only to be closed again at once.
constexpr size_t kMaxClients = 1024;
// Limits the packets read from one client in one loop pass, so a busy client cannot starve the
// others. Packets left over keep the socket readable for the next poll.
constexpr int kPacketsPerRound = 32;

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

// Combines the pid, a process-wide counter and the steady-clock ticks modulo 1000000007. The
// leading '@' tells MakeAddress to make an abstract address.
std::string UniqueAbstractName() {
    static std::atomic<unsigned> counter{0};
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return "@zorvek-vhid-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(static_cast<unsigned long long>(ticks) % 1000000007ULL);
}

// Fills addr for address; false with errno set when it is empty (EINVAL) or
// does not fit (ENAMETOOLONG).
bool MakeAddress(const std::string& address, sockaddr_un& addr, socklen_t& length) {
    // Zeroing supplies the NUL that starts an abstract name and the NUL that ends a path.
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // A bare "@" leaves the name empty, which fails with EINVAL.
    bool abstract = !address.empty() && address[0] == '@';
    std::string name = abstract ? address.substr(1) : address;
    if (name.empty()) {
        errno = EINVAL;
        return false;
    }
    // Both forms need one byte besides the name: the leading NUL of an abstract name or the
    // closing NUL of a path. A name exactly sizeof sun_path long therefore fails.
    if (name.size() + 1 > sizeof addr.sun_path) {
        errno = ENAMETOOLONG;
        return false;
    }
    // For an abstract name the copy starts at offset 1, so sun_path[0] stays NUL.
    std::memcpy(addr.sun_path + (abstract ? 1 : 0), name.data(), name.size());
    // Abstract: the leading NUL and the name; path: the name and its NUL.
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + 1);
    return true;
}

int BindListener(const std::string& address) {
    sockaddr_un addr;
    socklen_t length = 0;
    if (!MakeAddress(address, addr, length))
        return -1;
    // address is not empty here, because MakeAddress rejected empty addresses. Only a stale socket
    // file is removed; any other file makes bind fail instead of being deleted.
    if (address[0] != '@') {
        struct stat st;
        if (stat(address.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
            unlink(address.c_str());
    }
    // Non-blocking, so the accept loop in AcceptLocked ends with EAGAIN once the queue is empty.
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // The socket file gets its mode before listen, so that nobody can
    // connect while the umask's mode applies.
    bool bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), length) == 0;
    // Only path sockets get chmod, since an abstract address has no file mode.
    bool owned = bound && (address[0] == '@' || chmod(address.c_str(), 0600) == 0);
    // Backlog of 64: connections wait here while accepting rests after running out of descriptors.
    if (!owned || listen(fd, 64) != 0) {
        // errno is saved because close and unlink may change it before the caller reads it.
        int saved = errno;
        close(fd);
        if (bound && address[0] != '@')
            unlink(address.c_str());
        errno = saved;
        return -1;
    }
    return fd;
}

} // namespace

bool IsValidNodeName(const std::string& name) {
    if (name.empty() || name.size() > 64)
        return false;
    return std::all_of(name.begin(), name.end(), IsNameChar);
}

VhidBusServer::VhidBusServer() = default;

// Stops the thread so it never runs against a destroyed object. Registered nodes and their
// handlers are left as they are.
VhidBusServer::~VhidBusServer() {
    Stop();
}

bool VhidBusServer::Start(const std::string& address) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_running) {
        errno = EBUSY;
        return false;
    }
    std::string chosen = address;
    int fd = -1;
    // Only a generated name is retried, up to 8 fresh names, in case a name is already taken. A
    // given address is tried once.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        if (address.empty())
            chosen = UniqueAbstractName();
        fd = BindListener(chosen);
        if (!address.empty())
            break;
    }
    if (fd < 0) {
        int error = errno;
        ZLOG_ERROR("vhid", "cannot serve on %s: %s", chosen.c_str(), std::strerror(error));
        errno = error;
        return false;
    }
    // Wake writes to this eventfd to end a blocked poll early.
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0) {
        int error = errno;
        close(fd);
        if (chosen[0] != '@')
            unlink(chosen.c_str());
        errno = error;
        return false;
    }
    m_listenFd = fd;
    m_address = chosen;
    m_socketPath = chosen[0] == '@' ? std::string() : chosen;
    m_stop = false;
    m_acceptStarved = false;
    m_acceptResumes = Clock::time_point();
    m_running = true;
    // Start still holds m_mutex here, and Loop locks it first, so m_threadId is set before the
    // loop can compare against it.
    m_thread = std::thread(&VhidBusServer::Loop, this);
    m_threadId = m_thread.get_id();
    ZLOG_INFO("vhid", "serving on %s", chosen.c_str());
    return true;
}

// The thread is moved out under the lock but joined without it, because the loop must lock m_mutex
// to see m_stop. A second Stop made while the first is joining returns at the m_stop check.
void VhidBusServer::Stop() {
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_running || m_stop)
            return;
        m_stop = true;
        thread = std::move(m_thread);
        Wake();
    }
    thread.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    // Clients and descriptors are torn down only after the join, so the server thread no longer
    // touches them.
    for (auto& [fd, client] : m_clients)
        close(fd);
    m_clients.clear();
    m_delayed.clear();
    close(m_listenFd);
    close(m_wakeFd);
    m_listenFd = m_wakeFd = -1;
    if (!m_socketPath.empty())
        unlink(m_socketPath.c_str());
    m_socketPath.clear();
    m_threadId = std::thread::id();
    m_running = false;
}

bool VhidBusServer::IsRunning() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running && !m_stop;
}

std::string VhidBusServer::Address() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_address;
}

// Node ids start at 1 and only grow, so ids are not reused and 0 can mean failure. Duplicate names
// are found by a linear scan.
uint64_t VhidBusServer::AddNode(const VhidNodeInfo& info, VhidNodeHandler* handler) {
    if (!IsValidNodeName(info.name) || handler == nullptr)
        return 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [id, node] : m_nodes) {
        if (node.info.name == info.name)
            return 0;
    }
    uint64_t id = m_nextNode++;
    m_nodes[id] = Node{info, handler};
    ZLOG_DEBUG("vhid", "node %s added", info.name.c_str());
    NotifyWatchersLocked();
    return id;
}

// The node's channels are not closed here: the Wake lets the next loop pass's SweepClientsLocked
// close them. Delayed packets for the node are dropped.
bool VhidBusServer::RemoveNode(uint64_t id) {
    std::unique_lock<std::mutex> lock(m_mutex);
    auto it = m_nodes.find(id);
    if (it == m_nodes.end())
        return false;
    ZLOG_DEBUG("vhid", "node %s removed", it->second.info.name.c_str());
    m_nodes.erase(it);
    std::erase_if(m_delayed, [id](const Delayed& d) { return d.node == id; });
    NotifyWatchersLocked();
    Wake();
    // A handler that removes its own node runs on the server thread with m_handlerNode equal to
    // id, so waiting there would never end.
    if (std::this_thread::get_id() != m_threadId)
        m_handlerDone.wait(lock, [this, id] { return m_handlerNode != id; });
    return true;
}

bool VhidBusServer::HasNode(uint64_t id) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nodes.count(id) != 0;
}

std::vector<VhidNodeInfo> VhidBusServer::Nodes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<VhidNodeInfo> nodes;
    for (const auto& [id, node] : m_nodes)
        nodes.push_back(node.info);
    return nodes;
}

// There are three routes. A delayed report is inserted in due order. A report sent by a handler on
// the server thread is collected until its control answer has been queued. Any other report is
// queued on the channels at once.
bool VhidBusServer::SendInput(uint64_t id, const uint8_t* report, size_t length, unsigned delayMs) {
    // For example, length 65535 passes (65536 bytes with the 'I'), but 65536 fails.
    if (report == nullptr || length == 0 || length + 1 > kMaxPacket)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_nodes.count(id) == 0)
        return false;
    Packet packet(length + 1);
    packet[0] = 'I';
    std::memcpy(packet.data() + 1, report, length);
    if (delayMs > 0) {
        Delayed item{Clock::now() + std::chrono::milliseconds(delayMs), id, std::move(packet)};
        auto pos =
            std::upper_bound(m_delayed.begin(), m_delayed.end(), item.due,
                             [](Clock::time_point due, const Delayed& d) { return due < d.due; });
        m_delayed.insert(pos, std::move(item));
    } else if (m_collecting && std::this_thread::get_id() == m_threadId) {
        m_handlerInputs.push_back(std::move(packet));
        // No Wake is needed, because HandleReport sends the collected reports and the loop flushes
        // right after it.
        return true;
    } else {
        FanOutLocked(id, packet);
    }
    Wake();
    return true;
}

size_t VhidBusServer::ChannelCount(uint64_t id) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<size_t>(
        std::count_if(m_clients.begin(), m_clients.end(), [id](const auto& c) {
            return c.second.mode == Client::Mode::Channel && c.second.node == id && !c.second.dead;
        }));
}

// HandlePacket releases m_mutex before calling this, because the function locks the same
// non-recursive mutex itself.
std::string VhidBusServer::ListingJson() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    Json::Value root(Json::objectValue);
    root["version"] = 1;
    Json::Value& nodes = root["nodes"] = Json::Value(Json::arrayValue);
    for (const auto& [id, node] : m_nodes) {
        Json::Value entry(Json::objectValue);
        entry["name"] = node.info.name;
        entry["bus"] = node.info.bus;
        entry["vendor"] = node.info.vendor;
        entry["product"] = node.info.product;
        entry["version"] = node.info.version;
        entry["interface"] = node.info.interfaceNumber;
        entry["descriptor"] = hex::Encode(node.info.descriptor);
        nodes.append(entry);
    }
    return json::CompactJsonText(root);
}

// A failed write is ignored: Wake only uses the eventfd's readiness to end poll early. Before
// Start and after Stop the call does nothing.
void VhidBusServer::Wake() const {
    if (m_wakeFd >= 0) {
        uint64_t one = 1;
        ssize_t written = write(m_wakeFd, &one, sizeof one);
        (void)written;
    }
}

// Returns the time until the first delayed packet, which is at the front of the sorted m_delayed,
// or until accepting resumes if that is sooner. The result is rounded up, so 2.3 ms becomes 3 and
// poll never returns early. It returns 0 when that time is past and -1 (wait without limit) when
// there is nothing to wait for.
int VhidBusServer::PollTimeoutLocked() const {
    std::optional<Clock::time_point> next;
    if (!m_delayed.empty())
        next = m_delayed.front().due;
    if (m_acceptStarved && (!next || m_acceptResumes < *next))
        next = m_acceptResumes;
    if (!next)
        return -1;
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now());
    return static_cast<int>(std::max<int64_t>(0, wait.count()));
}

void VhidBusServer::Loop() {
    NameThisThread("vhid-server");
    std::unique_lock<std::mutex> lock(m_mutex);
    std::vector<pollfd> fds;
    while (!m_stop) {
        fds.clear();
        // Slot 0 holds the wake fd, slot 1 the listener, and the clients follow in map order, so
        // the slots after the first two line up with m_clients.
        fds.push_back({m_wakeFd, POLLIN, 0});
        // Out of descriptors: the listen socket stays ready, so it is left
        // out of the poll until accepting is due again.
        bool accepting = !m_acceptStarved || Clock::now() >= m_acceptResumes;
        // The listener keeps its slot even with no events, so the client slots still start at
        // index 2.
        fds.push_back({m_listenFd, static_cast<short>(accepting ? POLLIN : 0), 0});
        for (const auto& [fd, client] : m_clients) {
            short events = POLLIN;
            if (!client.out.empty())
                events |= POLLOUT;
            fds.push_back({fd, events, 0});
        }
        int timeout = PollTimeoutLocked();
        // Unlocked during poll so public calls can proceed. Their Wake ends the poll.
        lock.unlock();
        int ready = poll(fds.data(), fds.size(), timeout);
        lock.lock();
        if (m_stop)
            break;
        // After EINTR the pass continues. Every revents is still zero, so only the delayed, flush
        // and sweep steps do anything.
        if (ready < 0 && errno != EINTR) {
            ZLOG_ERROR("vhid", "poll failed: %s", std::strerror(errno));
            break;
        }
        // Drains the eventfd counter; without this read it would stay readable and poll would
        // spin.
        if (fds[0].revents & POLLIN) {
            uint64_t value = 0;
            ssize_t got = read(m_wakeFd, &value, sizeof value);
            (void)got;
        }
        if (fds[1].revents & POLLIN)
            AcceptLocked();
        for (size_t i = 2; i < fds.size(); ++i) {
            // POLLHUP and POLLERR lead to a read too, where recv returns 0 or an error and marks
            // the client dead.
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            auto it = m_clients.find(fds[i].fd);
            if (it != m_clients.end() && !it->second.dead)
                ReadClient(it->second, lock);
        }
        // Flushing comes before sweeping, so a listing connection whose 'l' has just been sent is
        // closed in the same pass.
        ReleaseDueLocked();
        for (auto& [fd, client] : m_clients)
            FlushLocked(client);
        SweepClientsLocked();
    }
}

// SO_PEERCRED gives the credentials of the process that connected.
bool VhidBusServer::PeerAllowed(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    if (peer.uid == geteuid() || peer.uid == 0)
        return true;
    ZLOG_WARN("vhid", "refused a connection of user %u", static_cast<unsigned>(peer.uid));
    return false;
}

void VhidBusServer::AcceptLocked() {
    for (;;) {
        int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            // Out of descriptors or memory: accepting pauses for kAcceptPause and the listener
            // leaves the poll, because it would stay readable and make the loop spin. Other
            // errors, EAGAIN among them, end this round.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                if (!m_acceptStarved)
                    ZLOG_WARN("vhid", "cannot accept a connection (%s); serving the %zu open ones",
                              std::strerror(errno), m_clients.size());
                m_acceptStarved = true;
                m_acceptResumes = Clock::now() + kAcceptPause;
            }
            return;
        }
        // A successful accept ends the pause.
        if (m_acceptStarved)
            ZLOG_INFO("vhid", "accepting connections again");
        m_acceptStarved = false;
        if (!PeerAllowed(fd)) {
            close(fd);
            continue;
        }
        if (m_clients.size() >= kMaxClients) {
            ZLOG_WARN("vhid", "too many connections; refusing one");
            close(fd);
            continue;
        }
        Client client;
        client.fd = fd;
        m_clients.emplace(fd, std::move(client));
    }
}

bool VhidBusServer::RetryAfterError(Client& client) {
    if (errno == EINTR)
        return true;
    if (errno != EAGAIN && errno != EWOULDBLOCK)
        client.dead = true;
    return false;
}

// The buffer is one byte larger than kMaxPacket, and with MSG_TRUNC recv returns the packet's real
// length, so a longer packet shows up as got > kMaxPacket and is skipped. SOCK_SEQPACKET keeps
// packet boundaries, so each recv returns one packet.
void VhidBusServer::ReadClient(Client& client, std::unique_lock<std::mutex>& lock) {
    std::vector<uint8_t>& buffer = m_readBuffer;
    buffer.resize(kMaxPacket + 1);
    for (int round = 0; round < kPacketsPerRound && !client.dead; ++round) {
        ssize_t got = recv(client.fd, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC);
        if (got < 0) {
            if (RetryAfterError(client))
                continue;
            return;
        }
        if (got == 0) {
            client.dead = true;
            return;
        }
        if (static_cast<size_t>(got) > kMaxPacket) {
            ZLOG_WARN("vhid", "packet of %zd bytes ignored", got);
            continue;
        }
        HandlePacket(client, buffer.data(), static_cast<size_t>(got), lock);
    }
}

// size is at least 1 here, so data[0] exists. A first packet of another type is ignored, and the
// client stays New. Watch and Closing connections ignore every packet.
void VhidBusServer::HandlePacket(Client& client, const uint8_t* data, size_t size,
                                 std::unique_lock<std::mutex>& lock) {
    char type = static_cast<char>(data[0]);
    if (client.mode == Client::Mode::New) {
        if (type == 'L') {
            std::string json;
            // Clients are added and erased only on this thread, so client stays valid while the
            // lock is released.
            lock.unlock();
            json = ListingJson();
            lock.lock();
            Packet packet(json.size() + 1);
            packet[0] = 'l';
            std::memcpy(packet.data() + 1, json.data(), json.size());
            client.out.push_back(std::move(packet));
            client.mode = Client::Mode::Closing;
        } else if (type == 'O') {
            HandleOpen(client, data + 1, size - 1);
        } else if (type == 'N') {
            client.mode = Client::Mode::Watch;
            client.out.push_back(Packet{'n'});
        } else if (type == 'S') {
            // A control report before any open gets the failed status.
            client.out.push_back(Packet{'s', 1});
        }
        return;
    }
    if (client.mode != Client::Mode::Channel)
        return;
    if (type == 'W' || type == 'S')
        HandleReport(client, data + 1, size - 1, type == 'S', lock);
    else if (type == 'O')
        client.out.push_back(Packet{'o', 2});
}

void VhidBusServer::RefuseOpens(bool refuse) {
    std::lock_guard lock(m_mutex);
    m_refuseOpens = refuse;
}

// Answers: 0 opened, 1 no node of that name, 2 refused. The name bytes are not validated, so an
// invalid name simply finds no node.
void VhidBusServer::HandleOpen(Client& client, const uint8_t* name, size_t size) {
    if (m_refuseOpens) {
        client.out.push_back(Packet{'o', 2});
        return;
    }
    std::string wanted(reinterpret_cast<const char*>(name), size);
    for (const auto& [id, node] : m_nodes) {
        if (node.info.name == wanted) {
            client.mode = Client::Mode::Channel;
            client.node = id;
            client.out.push_back(Packet{'o', 0});
            return;
        }
    }
    client.out.push_back(Packet{'o', 1});
}

// An empty report, or one for a node that is gone, is dropped; a control report still gets status
// 1. m_handlerNode keeps a RemoveNode on another thread waiting, and m_collecting holds back the
// handler's SendInput calls. The lock is released so the handler can call back into the server.
// The answer goes into the queue before the collected inputs, so the client sees the status before
// those reports.
void VhidBusServer::HandleReport(Client& client, const uint8_t* report, size_t size, bool control,
                                 std::unique_lock<std::mutex>& lock) {
    auto it = m_nodes.find(client.node);
    if (it == m_nodes.end() || size == 0) {
        if (control)
            client.out.push_back(Packet{'s', 1});
        return;
    }
    uint64_t id = it->first;
    VhidNodeHandler* handler = it->second.handler;
    m_handlerNode = id;
    m_collecting = true;
    // Reset for each call, so a delay asked for by one handler call never carries over to the
    // next.
    m_controlDelayMs = 0;
    m_handlerInputs.clear();
    lock.unlock();
    int status = handler->OnOutputReport(report, size, control);
    lock.lock();
    m_handlerNode = 0;
    m_collecting = false;
    m_handlerDone.notify_all();
    if (control)
        AnswerControlLocked(client, id, status);
    std::vector<Packet> inputs;
    inputs.swap(m_handlerInputs);
    for (const Packet& packet : inputs)
        FanOutLocked(id, packet);
}

void VhidBusServer::DelayControlAnswer(unsigned delayMs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_controlDelayMs = delayMs;
}

void VhidBusServer::AnswerControlLocked(Client& client, uint64_t node, int status) {
    // Any non-zero handler status is answered as 1.
    Packet answer{'s', static_cast<uint8_t>(status == 0 ? 0 : 1)};
    if (m_controlDelayMs == kWithheld)
        return;
    if (m_controlDelayMs == 0) {
        client.out.push_back(std::move(answer));
        return;
    }
    // Aimed at this one connection by fd. ReleaseDueLocked checks that it is still a channel of
    // the same node, because a closed fd number can be reused by a newer connection.
    Delayed item{Clock::now() + std::chrono::milliseconds(m_controlDelayMs), node,
                 std::move(answer), client.fd};
    auto pos =
        std::upper_bound(m_delayed.begin(), m_delayed.end(), item.due,
                         [](Clock::time_point due, const Delayed& d) { return due < d.due; });
    m_delayed.insert(pos, std::move(item));
}

// Each channel gets its own copy, appended behind what it already has queued, so the order holds
// per channel.
void VhidBusServer::FanOutLocked(uint64_t node, const Packet& packet) {
    for (auto& [fd, client] : m_clients) {
        if (client.mode == Client::Mode::Channel && client.node == node && !client.dead)
            client.out.push_back(packet);
    }
}

// A watcher that has not been sent its last 'n' yet learns nothing more from
// a second one: it lists after the first anyway.
void VhidBusServer::NotifyWatchersLocked() {
    // A watcher receives nothing but 'n', so a non-empty queue means an 'n' is still unsent and
    // another would add nothing.
    bool any = false;
    for (auto& [fd, client] : m_clients) {
        if (client.mode == Client::Mode::Watch && !client.dead && client.out.empty()) {
            client.out.push_back(Packet{'n'});
            any = true;
        }
    }
    if (any)
        Wake();
}

// m_delayed is sorted by due time, so the due packets form a prefix that is counted first and
// erased in one step.
void VhidBusServer::ReleaseDueLocked() {
    auto now = Clock::now();
    size_t due = 0;
    while (due < m_delayed.size() && m_delayed[due].due <= now)
        ++due;
    for (size_t i = 0; i < due; ++i) {
        const Delayed& d = m_delayed[i];
        // A handler that removed its own node can still queue a delayed answer after RemoveNode
        // has cleared the list; this check drops such packets.
        if (m_nodes.count(d.node) == 0)
            continue;
        if (d.client < 0) {
            FanOutLocked(d.node, d.packet);
            continue;
        }
        auto it = m_clients.find(d.client);
        if (it != m_clients.end() && it->second.mode == Client::Mode::Channel &&
            it->second.node == d.node && !it->second.dead)
            it->second.out.push_back(d.packet);
    }
    m_delayed.erase(m_delayed.begin(), m_delayed.begin() + static_cast<std::ptrdiff_t>(due));
}

// Sends in order and stops at EAGAIN, leaving the rest until poll reports POLLOUT. MSG_NOSIGNAL
// turns a closed peer into an EPIPE error, which marks the client dead, instead of a SIGPIPE. A
// seqpacket send takes a whole packet, so there is no partial send to resume.
void VhidBusServer::FlushLocked(Client& client) {
    while (!client.out.empty() && !client.dead) {
        const Packet& packet = client.out.front();
        ssize_t sent = send(client.fd, packet.data(), packet.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (RetryAfterError(client))
                continue;
            return;
        }
        client.out.pop_front();
    }
}

// Closes clients that are dead, channels whose node was removed, and listing connections whose
// answer has been sent.
void VhidBusServer::SweepClientsLocked() {
    for (auto it = m_clients.begin(); it != m_clients.end();) {
        Client& client = it->second;
        bool nodeGone = client.mode == Client::Mode::Channel && m_nodes.count(client.node) == 0;
        bool listed = client.mode == Client::Mode::Closing && client.out.empty();
        // For example, a channel with 65537 packets queued is closed here.
        if (client.out.size() > kMaxQueuedPackets) {
            ZLOG_WARN("vhid", "a client stopped reading; closing its channel");
            client.dead = true;
        }
        if (client.dead || nodeGone || listed) {
            close(client.fd);
            it = m_clients.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace zorvek::sim
