#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zorvek::link::test {

// Just enough of a virtual HID bus server to test the client: listing,
// channel opens with a chosen status, recording of W and S packets, input
// reports to every open channel of a node, and nodes going away.
class MiniBusServer {
public:
    MiniBusServer();
    ~MiniBusServer();
    MiniBusServer(const MiniBusServer&) = delete;
    MiniBusServer& operator=(const MiniBusServer&) = delete;

    const std::string& Address() const { return m_address; }
    void AddNode(const std::string& name, uint16_t vendor, uint16_t product, uint16_t interface,
                 const std::vector<uint8_t>& descriptor, uint8_t openStatus = 0);
    // Closes every channel of the node and drops it from the listing.
    void RemoveNode(const std::string& name);
    void SendInput(const std::string& name, const std::vector<uint8_t>& report);
    void SetControlStatus(uint8_t status) { m_controlStatus = status; }
    // The JSON a listing answers with instead of the nodes' (empty: theirs).
    void SetListing(const std::string& json);
    // Waits (bounded) until count W/S packets arrived; returns them all, each
    // with its type byte first.
    std::vector<std::vector<uint8_t>> WaitForPackets(size_t count);
    // Waits (bounded) until name has count open channels.
    bool WaitForChannels(const std::string& name, size_t count);

private:
    struct Node {
        std::string name;
        uint16_t vendor, product, interface;
        std::vector<uint8_t> descriptor;
        uint8_t openStatus;
    };
    struct Client {
        int fd;
        std::string node; // empty until opened
    };
    void Run();
    void Handle(Client& client, bool& drop);
    std::string Listing();
    size_t Channels(const std::string& name);

    std::string m_address;
    int m_listen = -1;
    int m_wake = -1;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Node> m_nodes;
    std::vector<Client> m_clients;
    std::vector<std::vector<uint8_t>> m_packets;
    uint8_t m_controlStatus = 0;
    std::string m_listing;
    bool m_stop = false;
};

} // namespace zorvek::link::test
