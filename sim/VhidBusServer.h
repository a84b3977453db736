#pragma once

#include "sim/VhidNodeHandler.h"
#include "sim/VhidNodeInfo.h"

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zorvek::sim {

// Server of the virtual HID bus (AF_UNIX, SOCK_SEQPACKET): offers nodes to
// clients, answers listing connections with the JSON node list, and runs
// channel connections: output reports go to the node's handler, input
// reports fan out to every open channel of the node in order and are never
// dropped while the channel is open. Removing a node closes its channels.
// A watching connection (first packet 'N') gets 'n' at once and again after
// each change of the node set, at most one unsent 'n' at a time, so that a
// client lists only when something changed.
//
// Only the user the server runs as (and root) is served: a connection of
// another user is closed at once (its credentials come with the socket), and
// a path socket is made readable and writable by its owner only. When the
// process runs out of file descriptors, new connections wait in the listen
// queue and accepting is tried again every kAcceptPause while the open
// connections go on being served.
//
// One thread serves all connections. Every public member is thread-safe;
// handlers run on the server thread without any server lock held.
class VhidBusServer {
public:
    // Packets a channel may have waiting before the server gives up on a
    // client that does not read (the channel is then closed).
    static constexpr size_t kMaxQueuedPackets = 65536;
    // How long accepting rests after running out of file descriptors.
    static constexpr std::chrono::milliseconds kAcceptPause{100};

    VhidBusServer();
    ~VhidBusServer();
    VhidBusServer(const VhidBusServer&) = delete;
    VhidBusServer& operator=(const VhidBusServer&) = delete;

    // Binds address ("@name" abstract, else a file-system path; an existing
    // socket file at the path is replaced, the new one gets mode 0600) and
    // starts the server thread. An empty address picks a unique abstract
    // name. False when the socket cannot be bound (errno tells why:
    // ENAMETOOLONG for an address longer than a socket address holds,
    // EADDRINUSE, EACCES, ...) or the server already runs (EBUSY).
    bool Start(const std::string& address = {});
    // Closes every connection, stops the thread and removes a path socket.
    // Nodes stay registered (a later Start offers them again). Safe to call
    // more than once; not from inside a node handler (it waits for the
    // server thread).
    void Stop();
    bool IsRunning() const;
    // The address clients use (the value for ZORVEK_HID_BUS).
    std::string Address() const;

    // Offers a node. handler must stay valid until RemoveNode returned (or
    // the server is destroyed). Returns the node's id (never 0), or 0 when
    // the name is invalid or already present.
    uint64_t AddNode(const VhidNodeInfo& info, VhidNodeHandler* handler);
    // Withdraws a node and closes its channels. Called from another thread
    // it waits until a running handler call of the node has returned, so the
    // handler may be destroyed afterwards. False for an unknown id.
    bool RemoveNode(uint64_t id);
    bool HasNode(uint64_t id) const;
    std::vector<VhidNodeInfo> Nodes() const;

    // Queues one input report for every open channel of the node, after
    // delayMs milliseconds when that is non-zero. False for an unknown node or
    // an empty or oversized report.
    bool SendInput(uint64_t id, const uint8_t* report, size_t length, unsigned delayMs = 0);
    // Called by a handler from inside OnOutputReport for a report of the
    // control path: its status goes out delayMs late, or never with
    // kWithheld (the client's wait runs out), instead of at once.
    static constexpr unsigned kWithheld = UINT_MAX;
    void DelayControlAnswer(unsigned delayMs);
    // Answers every later open with "refused", as a node the user may not
    // open (the client sees EACCES); false answers them again.
    void RefuseOpens(bool refuse);
    // Open channels of a node (tests wait for a client to have opened).
    size_t ChannelCount(uint64_t id) const;

    // The JSON document a listing connection receives (without the 'l').
    std::string ListingJson() const;

private:
    using Clock = std::chrono::steady_clock;
    using Packet = std::vector<uint8_t>;

    struct Node {
        VhidNodeInfo info;
        VhidNodeHandler* handler = nullptr;
    };
    struct Client {
        int fd = -1;
        enum class Mode { New, Channel, Watch, Closing } mode = Mode::New;
        uint64_t node = 0;
        bool dead = false; // failed or hung up: closed at the next sweep
        std::deque<Packet> out;
    };
    struct Delayed {
        Clock::time_point due;
        uint64_t node = 0;
        Packet packet;
        int client = -1; // the one connection it goes to; -1: every channel of node
    };

    void Loop();
    int PollTimeoutLocked() const;
    void AcceptLocked();
    // True when the peer of a new connection is the server's user or root.
    static bool PeerAllowed(int fd);
    void ReadClient(Client& client, std::unique_lock<std::mutex>& lock);
    void HandlePacket(Client& client, const uint8_t* data, size_t size,
                      std::unique_lock<std::mutex>& lock);
    void HandleOpen(Client& client, const uint8_t* name, size_t size);
    void HandleReport(Client& client, const uint8_t* data, size_t size, bool control,
                      std::unique_lock<std::mutex>& lock);
    void FanOutLocked(uint64_t node, const Packet& packet);
    // The status of a control-path report, as the handler asked for it.
    void AnswerControlLocked(Client& client, uint64_t node, int status);
    // Tells every watching connection that the node set changed.
    void NotifyWatchersLocked();
    void ReleaseDueLocked();
    void FlushLocked(Client& client);
    // After a failed recv or send: true to try again at once (EINTR);
    // otherwise marks the client dead unless the socket only would block.
    static bool RetryAfterError(Client& client);
    void SweepClientsLocked();
    void Wake() const;

    mutable std::mutex m_mutex;
    std::condition_variable m_handlerDone;
    std::map<uint64_t, Node> m_nodes;
    std::map<int, Client> m_clients;
    std::vector<Delayed> m_delayed;
    std::vector<uint8_t> m_readBuffer; // server thread only
    uint64_t m_nextNode = 1;
    // While a handler runs on the server thread: its node and the input
    // reports it sent, which go out after the control status answer.
    uint64_t m_handlerNode = 0;
    unsigned m_controlDelayMs = 0; // DelayControlAnswer of the running handler
    std::vector<Packet> m_handlerInputs;
    bool m_collecting = false;
    bool m_refuseOpens = false;

    std::string m_address;
    std::string m_socketPath; // file-system path to unlink at Stop, or empty
    int m_listenFd = -1;
    // While the process has no file descriptor to spare: no accepting before.
    Clock::time_point m_acceptResumes{};
    bool m_acceptStarved = false;
    int m_wakeFd = -1;
    bool m_stop = false;    // asked to stop; the thread is ending
    bool m_running = false; // from Start until Stop has cleaned up
    std::thread m_thread;
    std::thread::id m_threadId;
};

} // namespace zorvek::sim
