#pragma once

// What the device benchmarks share: emulated attachments on an in-process
// bus, a scratch data folder, and a device object's command link opened on
// one of the attachments.

#include "common/Paths.h"
#include "devices/CVanterUSBDevice.h"
#include "link/DeviceCatalog.h"
#include "link/HidBackend.h"
#include "sim/Simulator.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

namespace zorvek::bench {

struct EmulatedDesk {
    sim::Simulator simulator;
    std::filesystem::path data;

    ~EmulatedDesk() {
        link::SetHidBusAddress("");
        paths::SetUserDataDir("");
        if (!data.empty())
            std::filesystem::remove_all(data);
    }

    // Plugs the attachments and points the program's bus and data folder at
    // them.
    bool Start(const std::string& name, std::initializer_list<sim::SimAttachment> plugs) {
        data = std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()));
        std::filesystem::create_directories(data);
        paths::SetUserDataDir(data.string());
        if (!simulator.Start())
            return false;
        for (sim::SimAttachment attachment : plugs)
            if (!simulator.Plug(attachment))
                return false;
        link::SetHidBusAddress(simulator.Address());
        return true;
    }

    // Opens the command interface of catalog row on device's link.
    static bool Open(CVanterUSBDevice& device, int row, bool receiver) {
        link::CHidChannel probe;
        link::LiveList live = link::DeviceCatalog::MakeLiveList();
        std::vector<int> claimed;
        if (!link::DeviceCatalog::ClaimPass(probe, live, claimed) || !live[row].connected)
            return false;
        link::CDeviceLink& l = device.Link();
        link::CHidChannel& channel = receiver ? l.ReceiverChannel() : l.WiredChannel();
        if (!channel.Open(live[row].path, true, true))
            return false;
        l.SetOpen(true);
        l.SetMode(receiver ? link::kModeReceiver : link::kModeWired);
        return true;
    }
};

// Iterations of state as a rate counter.
inline void Rate(benchmark::State& state, const char* name) {
    state.counters[name] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace zorvek::bench
