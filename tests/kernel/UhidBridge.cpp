// zorvek-uhid-bridge: makes the nodes of a virtual HID bus real HID devices
// of the running kernel through /dev/uhid, so that the kernel gives them
// hidraw nodes with sysfs attributes. Serves the emulator (zorvek-sim) to the
// program's hidraw back-end in the kernel lane (tests/kernel/).
//
//   zorvek-uhid-bridge ADDRESS
//
// Follows the bus: a node that appears becomes a uhid device (bus USB, the
// node's ids and descriptor, physical path "zorvek-uhid-NAME/inputN" with N
// the node's USB interface number), output reports written to its hidraw
// node go to the bus channel, the channel's input reports come back through
// the kernel, and a node that goes away is destroyed. Prints one line per
// device created and destroyed, with CLOCK_MONOTONIC microseconds:
//   created 123456789 vhid:mouse
//   destroyed 123499999 vhid:mouse
// A line "replug NAME" on standard input destroys the node's device and
// creates it again at once, which gives it the same hidraw node: a device
// unplugged and plugged again faster than a listing looks. Ends on SIGTERM
// or SIGINT, destroying its devices.
#include "BusNodePump.h"
#include "LaneIo.h"

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/uhid.h>
#include <map>
#include <memory>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace zorvek::link;

using zorvek::lane::Say;

std::atomic<bool> g_stop{false};

bool SendEvent(int fd, const uhid_event& event) {
    return write(fd, &event, sizeof event) == static_cast<ssize_t>(sizeof event);
}

// One bus node as a uhid device: a thread forwards the kernel's requests to
// the bus, another the bus's input reports to the kernel.
class BridgedNode {
public:
    BridgedNode(HidBusBackend& bus, const HidNodeInfo& listed) : m_node(listed.node) {
        if (!m_pump.Open(bus, listed.node, m_info))
            return;
        m_uhid = open("/dev/uhid", O_RDWR | O_CLOEXEC);
        if (m_uhid < 0) {
            std::perror("/dev/uhid");
            return;
        }
        uhid_event& event = m_create;
        event.type = UHID_CREATE2;
        auto& create = event.u.create2;
        std::string name = "zorvek-uhid " + m_node.substr(std::strlen(HidBusBackend::kNodePrefix));
        std::snprintf(reinterpret_cast<char*>(create.name), sizeof create.name, "%s", name.c_str());
        std::snprintf(
            reinterpret_cast<char*>(create.phys), sizeof create.phys, "zorvek-uhid-%s/input%u",
            m_node.substr(std::strlen(HidBusBackend::kNodePrefix)).c_str(), m_info.interfaceNumber);
        create.bus = 0x03; // BUS_USB
        create.vendor = m_info.vendorId;
        create.product = m_info.productId;
        create.version = m_info.version;
        create.rd_size =
            static_cast<uint16_t>(std::min(m_info.descriptor.size(), sizeof create.rd_data));
        std::memcpy(create.rd_data, m_info.descriptor.data(), create.rd_size);
        if (!SendEvent(m_uhid, event)) {
            std::perror("UHID_CREATE2");
            close(m_uhid);
            m_uhid = -1;
            return;
        }
        Say("created", m_node);
        m_pump.Start([this] { KernelToBus(); }, [this] { BusToKernel(); });
    }

    ~BridgedNode() {
        m_pump.Stop();
        if (m_uhid >= 0) {
            uhid_event event{};
            event.type = UHID_DESTROY;
            SendEvent(m_uhid, event);
            Say("destroyed", m_node);
            close(m_uhid);
        }
    }

    bool Running() const { return m_uhid >= 0 && !m_pump.Gone(); }

    // Destroys the device and creates it again at once.
    void Replug() {
        if (m_uhid < 0)
            return;
        uhid_event event{};
        event.type = UHID_DESTROY;
        SendEvent(m_uhid, event);
        Say("destroyed", m_node);
        if (SendEvent(m_uhid, m_create))
            Say("created", m_node);
    }

private:
    // Output reports (hidraw write and HIDIOCSOUTPUT) to the bus; GET and
    // SET_REPORT requests are answered as unsupported, as the devices'
    // command interfaces do not use them.
    void KernelToBus() {
        uhid_event event{};
        while (!m_pump.Ending()) {
            pollfd fd{m_uhid, POLLIN, 0};
            if (poll(&fd, 1, 50) <= 0)
                continue;
            if (read(m_uhid, &event, sizeof event) <= 0)
                continue;
            if (event.type == UHID_OUTPUT) {
                m_pump.Channel().Write(event.u.output.data, event.u.output.size, 1000);
            } else if (event.type == UHID_GET_REPORT) {
                Refuse(UHID_GET_REPORT_REPLY, event.u.get_report.id);
            } else if (event.type == UHID_SET_REPORT) {
                Refuse(UHID_SET_REPORT_REPLY, event.u.set_report.id);
            }
        }
    }

    // Answers a GET or SET_REPORT request with an error (the two replies
    // begin alike: id, then err).
    void Refuse(uint32_t type, uint32_t id) {
        static_assert(offsetof(uhid_get_report_reply_req, err) ==
                      offsetof(uhid_set_report_reply_req, err));
        uhid_event reply{};
        reply.type = type;
        reply.u.set_report_reply.id = id;
        reply.u.set_report_reply.err = EIO;
        SendEvent(m_uhid, reply);
    }

    // Input reports of the bus channel into the kernel.
    void BusToKernel() {
        uint8_t report[UHID_DATA_MAX + 1];
        const uint8_t* data = nullptr;
        size_t size = 0;
        while (m_pump.NextInput(report, sizeof report, data, size)) {
            uhid_event event{};
            event.type = UHID_INPUT2;
            event.u.input2.size = static_cast<uint16_t>(size);
            std::memcpy(event.u.input2.data, data, size);
            SendEvent(m_uhid, event);
        }
    }

    std::string m_node;
    HidNodeInfo m_info;
    uhid_event m_create{};
    int m_uhid = -1;
    zorvek::lane::BusNodePump m_pump; // first to stop: its threads use the rest
};

void OnSignal(int) {
    g_stop = true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorvek-uhid-bridge ADDRESS\n");
        return 2;
    }
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    HidBusBackend bus(argv[1]);
    std::unique_ptr<HidNodeWatch> watch = bus.Watch();
    std::map<std::string, std::unique_ptr<BridgedNode>> bridged;
    zorvek::lane::InputLines input;
    while (!g_stop) {
        std::vector<HidNodeInfo> nodes;
        if (bus.Enumerate(nodes)) {
            // Gone from the listing, or its channel ended: destroyed.
            for (auto it = bridged.begin(); it != bridged.end();) {
                bool listed = false;
                for (const HidNodeInfo& node : nodes)
                    listed = listed || node.node == it->first;
                it = listed && it->second->Running() ? std::next(it) : bridged.erase(it);
            }
            for (const HidNodeInfo& node : nodes) {
                if (!bridged.count(node.node))
                    bridged[node.node] = std::make_unique<BridgedNode>(bus, node);
            }
        }
        // The bus's watch or a line of input wakes the next listing at once.
        for (const std::string& line : zorvek::lane::WaitForBusOrInput(watch, input)) {
            auto it = bridged.find(HidBusBackend::kNodePrefix + line.substr(line.find(' ') + 1));
            if (line.rfind("replug ", 0) == 0 && it != bridged.end())
                it->second->Replug();
        }
    }
    bridged.clear();
    return 0;
}
