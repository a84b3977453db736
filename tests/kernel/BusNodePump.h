#pragma once

// What the kernel lane's bridges share for one node of the virtual HID bus:
// its channel, whether its reports carry report ids, and the two threads
// that carry its reports, one towards the bus and one from it, ended
// together.
#include "LaneIo.h"
#include "link/HidBusBackend.h"
#include "link/HidReportDescriptor.h"

#include <atomic>
#include <functional>
#include <memory>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

namespace zorvek::lane {

class BusNodePump {
public:
    BusNodePump() = default;
    ~BusNodePump() { Stop(); }
    BusNodePump(const BusNodePump&) = delete;
    BusNodePump& operator=(const BusNodePump&) = delete;

    // Opens the node's channel; false when the bus refused.
    bool Open(link::HidBusBackend& bus, const std::string& node, link::HidNodeInfo& info) {
        int error = 0;
        m_channel = bus.Open(node, true, true, info, error);
        link::HidReportDescriptor descriptor;
        m_ids = descriptor.Parse(info.descriptor) && descriptor.UsesReportIds();
        return m_channel != nullptr;
    }

    // Starts the threads; each loops while !Ending().
    void Start(std::function<void()> toBus, std::function<void()> fromBus) {
        m_toBus = std::thread(std::move(toBus));
        m_fromBus = std::thread(std::move(fromBus));
    }

    void Stop() {
        m_ending = true;
        if (m_channel)
            m_channel->Abort();
        if (m_toBus.joinable())
            m_toBus.join();
        if (m_fromBus.joinable())
            m_fromBus.join();
    }

    bool Ending() const { return m_ending; }
    // The bus closed the channel (the node went away).
    bool Gone() const { return m_gone; }
    bool UsesReportIds() const { return m_ids; }
    link::HidConnection& Channel() { return *m_channel; }

    // Waits for the next input report of the channel and gives it as the
    // kernel takes it: without the 0 byte the channel puts in front of the
    // reports of a node without report ids. False once the channel ended.
    bool NextInput(uint8_t* buffer, size_t capacity, const uint8_t*& data, size_t& size) {
        size_t received = 0;
        link::HidIo io = m_channel->Read(buffer, capacity, received, link::kInfiniteTimeout);
        if (io != link::HidIo::Ok) {
            m_gone = io == link::HidIo::Failed;
            return false;
        }
        data = m_ids ? buffer : buffer + 1;
        size = m_ids ? received : received - 1;
        return true;
    }

private:
    std::unique_ptr<link::HidConnection> m_channel;
    bool m_ids = false;
    std::atomic<bool> m_ending{false};
    std::atomic<bool> m_gone{false};
    std::thread m_toBus, m_fromBus;
};

// A bridge's wait between two listings of the bus: until the bus's watch
// or a line of input wakes it, at most 20 ms. Returns the lines read; a
// watch that ended is dropped.
inline std::vector<std::string> WaitForBusOrInput(std::unique_ptr<link::HidNodeWatch>& watch,
                                                  InputLines& input) {
    pollfd fds[2] = {{watch ? watch->Fd() : -1, POLLIN, 0}, {input.Fd(), POLLIN, 0}};
    if (poll(fds, 2, 20) <= 0)
        return {};
    if (watch && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) && watch->Drain() < 0)
        watch.reset();
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR))
        return input.Read();
    return {};
}

} // namespace zorvek::lane
