/*
 * Owns one in-process simulator for the demo: Start plugs the listed attachments, starts the
 * simulator and points the program's HID scan at its address, and the destructor points the scan
 * back with an empty address only if Start got that far, then stops the simulator. DeviceCount
 * counts the distinct devices behind the plugged attachments.
 */
#include "app/window/CDemoBus.h"

#include "common/Paths.h"
#include "link/HidBackend.h"
#include "sim/Simulator.h"

#include <algorithm>
#include <array>

namespace zorvek::window {

// Nobody reads the frames of the demo's devices: a log of them would only
// grow for as long as the program runs.
CDemoBus::CDemoBus() : m_simulator(std::make_unique<sim::Simulator>()) {
    m_simulator->Log().SetCapacity(0);
}

CDemoBus::~CDemoBus() {
    if (m_running)
        link::SetHidBusAddress("");
    m_simulator->Stop();
}

std::string CDemoBus::MemoryPath() {
    return paths::Join(paths::UserDataDir(), "demo-devices.json");
}

std::string CDemoBus::KeepMemoriesIn(const std::string& path) {
    std::string message;
    m_simulator->KeepMemoriesIn(path, message);
    return message;
}

int CDemoBus::Start(const std::string& list, std::string& error, const std::string& address) {
    std::string unknown;
    // The names are checked before anything starts, so an unknown name returns 2 with nothing
    // running.
    if (!m_simulator->PlugList(list, unknown)) {
        error = "unknown demo attachment '" + unknown +
                "' (mouse, mouse-receiver, keyboard, keyboard-receiver, pad, headset, cable, "
                "all, none)";
        return 2;
    }
    if (!m_simulator->Start(address)) {
        error = "the demo devices could not start";
        return 1;
    }
    // Set only after a successful start, so a failed Start leaves the program's own device choice
    // in place.
    link::SetHidBusAddress(m_simulator->Address());
    m_running = true;
    return 0;
}

size_t CDemoBus::DeviceCount() const {
    // One flag per device, so two attachments of the same device count once.
    std::array<bool, sim::kSimDevices> present{};
    for (int a = 0; a < sim::kSimAttachments; ++a) {
        auto attachment = static_cast<sim::SimAttachment>(a);
        if (m_simulator->IsPlugged(attachment))
            present[static_cast<size_t>(sim::DeviceOf(attachment))] = true;
    }
    return static_cast<size_t>(std::count(present.begin(), present.end(), true));
}

} // namespace zorvek::window
