/*
 * Builds the emulated setup: one FirmwareMemory per device, one DeviceEmulator per attachment
 * sharing its device's memory and a common FrameLog, a server that plugged emulators join, and an
 * optional SimStateFile keeping the memories. Plugging, listing and wireless commands go through
 * Emulator and Firmware, which index the arrays by enum value.
 */
#include "sim/Simulator.h"

#include <sstream>

namespace zorvek::sim {

Simulator::Simulator() : m_log(std::make_shared<FrameLog>()) {
    for (int d = 0; d < kSimDevices; ++d)
        m_firmware[d] = std::make_shared<FirmwareMemory>(static_cast<SimDevice>(d));
    for (int a = 0; a < kSimAttachments; ++a) {
        AttachmentModel model = MakeAttachmentModel(static_cast<SimAttachment>(a));
        // Each emulator gets the memory of the device its model names, so attachments of the same
        // device share one memory.
        auto firmware = m_firmware[static_cast<int>(model.device)];
        m_emulators[a] = std::make_unique<DeviceEmulator>(model, firmware, m_log);
    }
}

Simulator::~Simulator() {
    // The server stops first, then the keeper's destructor writes pending changes, and only then
    // are the emulators destroyed.
    m_server.Stop();
    m_state.reset();
    for (auto& emulator : m_emulators)
        emulator.reset();
}

bool Simulator::Start(const std::string& address) {
    return m_server.Start(address);
}

void Simulator::Stop() {
    m_server.Stop();
    // Writes pending changes but keeps watching, so later changes are still saved.
    if (m_state)
        m_state->Flush();
}

SimStateFile::Opened Simulator::KeepMemoriesIn(const std::string& path, std::string& message) {
    // A second call replaces the keeper; destroying the old one writes its pending changes.
    m_state = std::make_unique<SimStateFile>(path, m_firmware);
    SimStateFile::Opened opened = m_state->Open(message);
    // No keeper is kept for an unusable file, so Stop and the destructor write nothing.
    if (opened == SimStateFile::Opened::Unusable)
        m_state.reset();
    return opened;
}

bool Simulator::Plug(SimAttachment attachment) {
    return Emulator(attachment).Plug(m_server);
}

bool Simulator::Unplug(SimAttachment attachment) {
    return Emulator(attachment).Unplug();
}

bool Simulator::IsPlugged(SimAttachment attachment) const {
    return m_emulators[static_cast<int>(attachment)]->IsPlugged();
}

void Simulator::PlugCableDevices() {
    for (SimAttachment a : {SimAttachment::Mouse, SimAttachment::Keyboard, SimAttachment::Pad,
                            SimAttachment::Headset})
        Plug(a);
}

// Besides the keywords, a comma list such as "mouse,pad" plugs in order; an unknown name stops
// there, sets unknown, and leaves earlier ones plugged. Plug results are ignored.
bool Simulator::PlugList(const std::string& list, std::string& unknown) {
    if (list == "none")
        return true;
    if (list == "cable") {
        PlugCableDevices();
        return true;
    }
    if (list == "all") {
        for (int a = 0; a < kSimAttachments; ++a)
            Plug(static_cast<SimAttachment>(a));
        return true;
    }
    std::stringstream stream(list);
    std::string name;
    while (std::getline(stream, name, ',')) {
        SimAttachment attachment;
        if (!ParseAttachment(name, attachment)) {
            unknown = name;
            return false;
        }
        Plug(attachment);
    }
    return true;
}

bool Simulator::SetWireless(SimDevice device, bool on) {
    // Only the mouse and keyboard take a wireless setting; any other device gets false and no
    // change.
    if (device != SimDevice::Mouse && device != SimDevice::Keyboard)
        return false;
    Firmware(device).SetWirelessOn(on);
    return true;
}

DeviceEmulator& Simulator::Emulator(SimAttachment attachment) {
    return *m_emulators[static_cast<int>(attachment)];
}

FirmwareMemory& Simulator::Firmware(SimDevice device) {
    return *m_firmware[static_cast<int>(device)];
}

} // namespace zorvek::sim
