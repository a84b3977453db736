// zorvek-gadget-bridge: makes the devices of a virtual HID bus USB devices of
// the running kernel. Each device (the bus nodes sharing vendor and product
// id) becomes a USB gadget on dummy_hcd, built through configfs: one HID
// function (usb_f_hid) per node with the node's report descriptor, and a
// vendor-specific filler interface (Loopback) for every lower interface
// number without a node, so every node gets its own USB interface number.
// The kernel's usbhid then makes hidraw nodes with USB interface and device
// parents, as for a plugged device. Serves the emulator (zorvek-sim) to the
// program's hidraw back-end in the kernel lane (tests/kernel/).
//
//   zorvek-gadget-bridge ADDRESS [CONTROL_NODE...]
//
// CONTROL_NODE: a bus node whose interface has no interrupt OUT endpoint;
// the host sends its output reports as SET_REPORT requests, which go to the
// bus as control-path reports. Needs root, configfs at /sys/kernel/config
// and the modules libcomposite, usb_f_hid, usb_f_ss_lb and dummy_hcd (num=
// at least the number of devices).
//
// Follows the bus: a device whose nodes are gone is unbound from its
// controller (unplugged) and bound again when they come back. Output
// reports read from a node's /dev/hidgN go to its bus channel, the
// channel's input reports are written there. Lines on standard input:
//   stall NODE    stop reading the node's /dev/hidgN: the host's output
//                 reports pile up until its writes block in the kernel, as
//                 with a device that stops taking them
//   resume NODE   read it again
// Prints one line per node created and destroyed, with CLOCK_MONOTONIC
// microseconds, as zorvek-uhid-bridge does. Ends on SIGTERM or SIGINT,
// unplugging its devices and taking them out of configfs.
#include "BusNodePump.h"
#include "LaneIo.h"
#include "link/HidReportDescriptor.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <poll.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace zorvek::link;
using zorvek::lane::Say;

constexpr const char* kGadgets = "/sys/kernel/config/usb_gadget";
constexpr const char* kControllers = "/sys/class/udc";
constexpr int kBusTimeoutMs = 1000;

std::atomic<bool> g_stop{false};

bool WriteFile(const std::string& path, const void* data, size_t size) {
    int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(path.c_str());
        return false;
    }
    bool done = write(fd, data, size) == static_cast<ssize_t>(size);
    if (!done)
        std::perror(path.c_str());
    close(fd);
    return done;
}

bool WriteFile(const std::string& path, const std::string& text) {
    return WriteFile(path, text.data(), text.size());
}

std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04x", value & 0xFFFFu);
    return text;
}

bool MakeDir(const std::string& path) {
    if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST)
        return true;
    std::perror(path.c_str());
    return false;
}

std::string NodeName(const HidNodeInfo& node) {
    return node.node.substr(std::strlen(HidBusBackend::kNodePrefix));
}

// The first USB device controller of dummy_hcd that no gadget uses.
std::string FreeController(const std::set<std::string>& used) {
    for (int i = 0; i < 32; ++i) {
        std::string name = "dummy_udc." + std::to_string(i);
        if (!used.count(name) &&
            access((std::string(kControllers) + "/" + name).c_str(), F_OK) == 0)
            return name;
    }
    return "";
}

// One bus node as a HID function of a gadget: a thread forwards the host's
// output reports from /dev/hidgN to the bus, another the bus's input
// reports to the host.
class NodeLink {
public:
    NodeLink(HidBusBackend& bus, const std::string& node, bool control, const std::string& hidg)
        : m_control(control) {
        HidNodeInfo info;
        if (!m_pump.Open(bus, node, info))
            return;
        for (int i = 0; i < 100 && m_hidg < 0; ++i) {
            m_hidg = open(hidg.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (m_hidg < 0)
                usleep(10000); // the node appears once the gadget is bound
        }
        if (m_hidg < 0) {
            std::perror(hidg.c_str());
            return;
        }
        m_pump.Start([this] { HostToBus(); }, [this] { BusToHost(); });
    }

    ~NodeLink() {
        m_pump.Stop();
        if (m_hidg >= 0)
            close(m_hidg);
    }

    bool Running() const { return m_hidg >= 0 && !m_pump.Gone(); }
    void Stall(bool stalled) { m_stalled = stalled; }

private:
    void HostToBus() {
        uint8_t report[1 + 4096];
        const bool ids = m_pump.UsesReportIds();
        while (!m_pump.Ending()) {
            pollfd fd{m_hidg, POLLIN, 0};
            if (m_stalled || poll(&fd, 1, 50) <= 0) {
                if (m_stalled)
                    usleep(20000);
                continue;
            }
            // Without report ids the bus wants a 0 byte in front.
            uint8_t* target = ids ? report : report + 1;
            ssize_t n = read(m_hidg, target, sizeof report - 1);
            if (n <= 0)
                continue;
            report[0] = ids ? report[0] : 0;
            size_t length = static_cast<size_t>(n) + (ids ? 0 : 1);
            if (m_control)
                m_pump.Channel().SetOutput(report, length, kBusTimeoutMs);
            else
                m_pump.Channel().Write(report, length, kBusTimeoutMs);
        }
    }

    void BusToHost() {
        uint8_t report[1 + 4096];
        const uint8_t* data = nullptr;
        size_t size = 0;
        while (m_pump.NextInput(report, sizeof report, data, size)) {
            // One report in flight: a write waits for the host to take the
            // last one. A gadget the host has not configured drops it.
            while (!m_pump.Ending()) {
                if (write(m_hidg, data, size) >= 0 || (errno != EAGAIN && errno != EINTR))
                    break;
                pollfd fd{m_hidg, POLLOUT, 0};
                poll(&fd, 1, 50);
            }
        }
    }

    bool m_control = false;
    int m_hidg = -1;
    std::atomic<bool> m_stalled{false};
    zorvek::lane::BusNodePump m_pump; // first to stop: its threads use the rest
};

// One device of the bus as a gadget, built once and then bound to a
// controller while its nodes are on the bus.
class GadgetDevice {
public:
    GadgetDevice(const std::vector<HidNodeInfo>& nodes, const std::set<std::string>& control)
        : m_nodes(nodes) {
        std::sort(m_nodes.begin(), m_nodes.end(), [](const HidNodeInfo& a, const HidNodeInfo& b) {
            return a.interfaceNumber < b.interfaceNumber;
        });
        for (const HidNodeInfo& node : m_nodes)
            m_control.push_back(control.count(NodeName(node)) > 0);
        char name[32];
        std::snprintf(name, sizeof name, "zorvek-%04x-%04x", m_nodes[0].vendorId,
                      m_nodes[0].productId);
        m_dir = std::string(kGadgets) + "/" + name;
        m_built = Build();
    }

    // Takes the gadget out of configfs, which frees its HID functions'
    // device numbers (usb_f_hid has only a few).
    ~GadgetDevice() {
        if (Plugged())
            Unplug();
        for (const std::string& function : m_functions) {
            unlink((m_dir + "/configs/c.1/" + function).c_str());
            rmdir((m_dir + "/functions/" + function).c_str());
        }
        for (const char* dir : {"/configs/c.1", "/strings/0x409", ""})
            rmdir((m_dir + dir).c_str());
    }

    bool Built() const { return m_built; }
    bool Plugged() const { return !m_controller.empty(); }
    const std::string& Controller() const { return m_controller; }

    // Present when every node it was built with is listed.
    bool Listed(const std::vector<HidNodeInfo>& listing) const {
        return std::all_of(m_nodes.begin(), m_nodes.end(), [&](const HidNodeInfo& node) {
            return std::any_of(listing.begin(), listing.end(),
                               [&](const HidNodeInfo& listed) { return listed.node == node.node; });
        });
    }

    bool Running() const {
        return std::all_of(m_links.begin(), m_links.end(),
                           [](const std::unique_ptr<NodeLink>& link) { return link->Running(); });
    }

    void Plug(HidBusBackend& bus, const std::string& controller) {
        if (!WriteFile(m_dir + "/UDC", controller))
            return;
        m_controller = controller;
        for (size_t i = 0; i < m_nodes.size(); ++i) {
            m_links.push_back(
                std::make_unique<NodeLink>(bus, m_nodes[i].node, m_control[i], m_hidg[i]));
            Say("created", m_nodes[i].node);
        }
    }

    void Unplug() {
        m_links.clear();
        WriteFile(m_dir + "/UDC", "\n");
        m_controller.clear();
        for (const HidNodeInfo& node : m_nodes)
            Say("destroyed", node.node);
    }

    void Stall(const std::string& name, bool stalled) {
        for (size_t i = 0; i < m_nodes.size() && i < m_links.size(); ++i) {
            if (NodeName(m_nodes[i]) == name)
                m_links[i]->Stall(stalled);
        }
    }

private:
    bool Build() {
        const HidNodeInfo& first = m_nodes[0];
        if (!MakeDir(m_dir) || !WriteFile(m_dir + "/idVendor", Hex4(first.vendorId)) ||
            !WriteFile(m_dir + "/idProduct", Hex4(first.productId)) ||
            !WriteFile(m_dir + "/bcdDevice", Hex4(first.version)) ||
            !WriteFile(m_dir + "/bcdUSB", "0x0200") || !MakeDir(m_dir + "/strings/0x409") ||
            !WriteFile(m_dir + "/strings/0x409/manufacturer", "zorvek kernel lane") ||
            !WriteFile(m_dir + "/strings/0x409/product", NodeName(first)) ||
            !WriteFile(m_dir + "/strings/0x409/serialnumber", NodeName(first)) ||
            !MakeDir(m_dir + "/configs/c.1") || !WriteFile(m_dir + "/configs/c.1/MaxPower", "100"))
            return false;
        // Functions take interface numbers in the order they are linked
        // into the configuration.
        size_t next = 0;
        unsigned last = m_nodes.back().interfaceNumber;
        for (unsigned number = 0; number <= last; ++number) {
            const bool hid = next < m_nodes.size() && m_nodes[next].interfaceNumber == number;
            std::string function =
                hid ? "hid." + NodeName(m_nodes[next]) : "Loopback.filler" + std::to_string(number);
            m_functions.push_back(function);
            const bool made = hid ? BuildHid(function, m_nodes[next], m_control[next])
                                  : MakeDir(m_dir + "/functions/" + function);
            next += hid ? 1 : 0;
            if (!made)
                return false;
            std::string link = m_dir + "/configs/c.1/" + function;
            if (symlink((m_dir + "/functions/" + function).c_str(), link.c_str()) != 0 &&
                errno != EEXIST) {
                std::perror(link.c_str());
                return false;
            }
        }
        if (next != m_nodes.size()) {
            std::fprintf(stderr, "%s: two nodes share an interface number\n", m_dir.c_str());
            return false;
        }
        return true;
    }

    bool BuildHid(const std::string& function, const HidNodeInfo& node, bool control) {
        std::string dir = m_dir + "/functions/" + function;
        HidReportDescriptor descriptor;
        descriptor.Parse(node.descriptor);
        unsigned length =
            std::max<unsigned>({descriptor.MaxReportByteLength(HidReportKind::Input),
                                descriptor.MaxReportByteLength(HidReportKind::Output), 8u});
        if (!MakeDir(dir) || !WriteFile(dir + "/protocol", "0") ||
            !WriteFile(dir + "/subclass", "0") ||
            !WriteFile(dir + "/report_length", std::to_string(length)) ||
            !WriteFile(dir + "/no_out_endpoint", control ? "1" : "0") ||
            !WriteFile(dir + "/report_desc", node.descriptor.data(), node.descriptor.size()))
            return false;
        // "major:minor" of the function's /dev/hidgN.
        std::ifstream dev(dir + "/dev");
        std::string numbers;
        dev >> numbers;
        size_t colon = numbers.find(':');
        if (colon == std::string::npos)
            return false;
        m_hidg.push_back("/dev/hidg" + numbers.substr(colon + 1));
        return true;
    }

    std::vector<HidNodeInfo> m_nodes;
    std::vector<bool> m_control;
    std::vector<std::string> m_hidg;
    std::vector<std::string> m_functions; // made, in interface order
    std::string m_dir;
    bool m_built = false;
    std::string m_controller;
    std::vector<std::unique_ptr<NodeLink>> m_links;
};

void OnSignal(int) {
    g_stop = true;
}

// Applies one line of standard input ("stall NODE", "resume NODE").
void Command(const std::string& line, std::map<uint32_t, std::unique_ptr<GadgetDevice>>& devices) {
    size_t space = line.find(' ');
    std::string verb = line.substr(0, space);
    std::string name = space == std::string::npos ? "" : line.substr(space + 1);
    if (verb != "stall" && verb != "resume")
        return;
    for (auto& [key, device] : devices)
        device->Stall(name, verb == "stall");
    Say(verb == "stall" ? "stalled" : "resumed", name);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zorvek-gadget-bridge ADDRESS [CONTROL_NODE...]\n");
        return 2;
    }
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    const std::set<std::string> control(argv + 2, argv + argc);
    HidBusBackend bus(argv[1]);
    std::unique_ptr<HidNodeWatch> watch = bus.Watch();
    std::map<uint32_t, std::unique_ptr<GadgetDevice>> devices; // by vendor << 16 | product
    zorvek::lane::InputLines input;
    while (!g_stop) {
        std::vector<HidNodeInfo> nodes;
        if (bus.Enumerate(nodes)) {
            std::map<uint32_t, std::vector<HidNodeInfo>> listed;
            for (const HidNodeInfo& node : nodes)
                listed[static_cast<uint32_t>(node.vendorId) << 16 | node.productId].push_back(node);
            std::set<std::string> used;
            for (auto& [key, device] : devices) {
                if (device->Plugged() && (!device->Listed(nodes) || !device->Running()))
                    device->Unplug();
                if (device->Plugged())
                    used.insert(device->Controller());
            }
            for (auto& [key, group] : listed) {
                auto& device = devices[key];
                if (!device)
                    device = std::make_unique<GadgetDevice>(group, control);
                if (!device->Built() || device->Plugged() || !device->Listed(nodes))
                    continue;
                std::string controller = FreeController(used);
                if (controller.empty()) {
                    std::fprintf(stderr, "no free dummy_udc controller\n");
                    continue;
                }
                device->Plug(bus, controller);
                used.insert(controller);
            }
        }
        // The bus's watch or a line of input wakes the next listing at once.
        for (const std::string& line : zorvek::lane::WaitForBusOrInput(watch, input))
            Command(line, devices);
    }
    devices.clear();
    return 0;
}
