#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace zorvek::sim {
class Simulator;
}

namespace zorvek::window {

// The emulated devices of "--demo": the emulator runs in this process and
// serves the virtual HID bus, and the program's device scan uses that bus
// instead of hidraw until the demo bus is destroyed. Not thread-safe.
class CDemoBus {
public:
    CDemoBus();
    // Sends the program back to its own choice of devices, then stops the
    // emulator.
    ~CDemoBus();
    CDemoBus(const CDemoBus&) = delete;
    CDemoBus& operator=(const CDemoBus&) = delete;

    // Where the demo devices keep their memories across runs: a file in the
    // user's data folder.
    static std::string MemoryPath();
    // Keeps the devices' memories in the file at path, as real devices keep
    // theirs across runs (call before Start). Returns what the user should
    // hear of a file that was not used (damaged, foreign, unreadable), or "".
    std::string KeepMemoriesIn(const std::string& path);

    // Plugs the attachments of list ("cable", "all", "none" or names
    // separated by commas, as zorvek-sim's --devices) and serves the bus on
    // address (empty: an address of its own). Returns 0, or an exit status
    // with the reason in error: 2 for an unknown attachment name, 1 when the
    // bus cannot be served. Nothing is left running on failure.
    int Start(const std::string& list, std::string& error, const std::string& address = {});
    bool Running() const { return m_running; }
    // The devices shown (a device on its cable and its receiver is one).
    size_t DeviceCount() const;

private:
    std::unique_ptr<sim::Simulator> m_simulator;
    bool m_running = false;
};

} // namespace zorvek::window
