#pragma once

#include "sim/BootInterface.h"
#include "sim/CommandFrame.h"
#include "sim/DeviceModels.h"
#include "sim/FaultPlan.h"
#include "sim/FirmwareMemory.h"
#include "sim/FrameLog.h"
#include "sim/VhidNodeHandler.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

namespace zorvek::sim {

class VhidBusServer;

// One attachment of an emulated device as it behaves on the wire: a node of
// the bus that answers command frames from its firmware (through a receiver:
// 0xAA answers while the wireless device is off, 24-byte chunks at most),
// sends event reports, takes the headset's LED output reports, and lets
// tests inject faults. Every report in and out goes to the frame log. A
// mouse or keyboard attachment also plugs its interface 0 (boot device).
// Thread-safe; the output-report handler runs on the bus server's thread.
class DeviceEmulator : public VhidNodeHandler {
public:
    // Colours of the headset's LEDs from its LED output reports: for each of
    // the two banks (0x22, 0x44) red, green and blue of 13 LEDs.
    using LedColours = std::array<std::array<std::array<uint8_t, 13>, 3>, 2>;

    DeviceEmulator(const AttachmentModel& model, std::shared_ptr<FirmwareMemory> firmware,
                   std::shared_ptr<FrameLog> log);
    ~DeviceEmulator() override;
    DeviceEmulator(const DeviceEmulator&) = delete;
    DeviceEmulator& operator=(const DeviceEmulator&) = delete;

    const AttachmentModel& Model() const { return m_model; }
    const std::string& Name() const { return m_model.node.name; }
    FirmwareMemory& Firmware() { return *m_firmware; }

    // Offers the node on server (false when already plugged or the server
    // refuses the name); Unplug withdraws it and closes its channels. The
    // server must outlive the plug: unplug (or destroy the emulator) first.
    bool Plug(VhidBusServer& server);
    bool Unplug();
    bool IsPlugged() const;
    // Open channels of the node (0 when unplugged).
    size_t ChannelCount() const;

    // Sends one event report carrying code (0x401 re-read, 0x5xx key press,
    // 0x10xx profile change, ...). False when the node has no event
    // collection, is not plugged, or is a receiver whose device is off.
    bool SendEvent(uint16_t code);
    // The user switched the on-device profile on the device: the firmware
    // follows and the event 0x10pp (0x11sp with a DPI stage) is reported; the
    // pad and the headset report 0x401 (read the settings again).
    bool SelectProfile(uint8_t profile, int stage);

    void AddFault(const FaultRule& rule);
    void ClearFaults();
    std::vector<FaultRule> Faults() const;

    LedColours Leds() const;

    int OnOutputReport(const uint8_t* report, size_t length, bool control) override;

private:
    int HandleCommand(const uint8_t* report, size_t length, char path);
    int HandleLedReport(const uint8_t* report, size_t length, char path);
    CommandFrame::Bytes Execute(const CommandFrame::Request& request, std::string& note);
    void Send(const uint8_t* report, size_t length, unsigned delayMs, std::string note);
    void SendStale(const CommandFrame::Request& request, unsigned count);

    const AttachmentModel m_model;
    const std::shared_ptr<FirmwareMemory> m_firmware;
    const std::shared_ptr<FrameLog> m_log;

    mutable std::mutex m_mutex;
    VhidBusServer* m_server = nullptr;
    uint64_t m_node = 0;
    uint64_t m_bootNode = 0;
    BootInterface m_boot;
    FaultPlan m_faults;
    LedColours m_leds{};
};

} // namespace zorvek::sim
