#pragma once

#include "sim/DeviceEmulator.h"
#include "sim/DeviceModels.h"
#include "sim/FirmwareMemory.h"
#include "sim/FrameLog.h"
#include "sim/SimStateFile.h"
#include "sim/VhidBusServer.h"

#include <array>
#include <memory>
#include <string>

namespace zorvek::sim {

// The four emulated devices and their six attachments on one virtual HID
// bus: what zorvek-sim serves, what the tests and the program's demo mode run
// in-process. The mouse and the keyboard keep one firmware each, shared by
// their cable and receiver attachments. Thread-safe.
class Simulator {
public:
    Simulator();
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Keeps the devices' memories in the file at path across runs, as real
    // devices keep theirs (see SimStateFile): reads it now (call before
    // Start); changes are written to it as they settle and at Stop. message
    // says what the user should hear of a file that was not used. Once only.
    SimStateFile::Opened KeepMemoriesIn(const std::string& path, std::string& message);

    // Serves the bus on address (empty: a unique abstract address). Plugged
    // attachments stay plugged across Stop and Start.
    bool Start(const std::string& address = {});
    // Stops serving and writes the kept memories' last changes.
    void Stop();
    std::string Address() const { return m_server.Address(); }

    bool Plug(SimAttachment attachment);
    bool Unplug(SimAttachment attachment);
    bool IsPlugged(SimAttachment attachment) const;
    // Plugs the cable attachments and the headset (the usual desk).
    void PlugCableDevices();
    // Plugs a list of attachments: "none", "cable" (PlugCableDevices), "all",
    // or attachment names separated by commas. On an unknown name, returns
    // false with the name in unknown (the names before it stay plugged).
    bool PlugList(const std::string& list, std::string& unknown);

    // Switches the wireless mouse or keyboard on or off (what its receiver
    // sees); false for a device without a receiver.
    bool SetWireless(SimDevice device, bool on);

    DeviceEmulator& Emulator(SimAttachment attachment);
    FirmwareMemory& Firmware(SimDevice device);
    FrameLog& Log() { return *m_log; }
    VhidBusServer& Server() { return m_server; }

private:
    VhidBusServer m_server;
    std::shared_ptr<FrameLog> m_log;
    std::array<std::shared_ptr<FirmwareMemory>, kSimDevices> m_firmware;
    std::array<std::unique_ptr<DeviceEmulator>, kSimAttachments> m_emulators;
    std::unique_ptr<SimStateFile> m_state;
};

} // namespace zorvek::sim
