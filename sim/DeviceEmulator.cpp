/*
 * Drives one emulated attachment on the virtual bus. Plug registers the node, and a boot node when
 * the model has one, with the server. Output reports reach OnOutputReport, which dispatches them
 * by report id to HandleCommand or HandleLedReport. HandleCommand consults the fault plan and lets
 * Execute run the firmware, and every answer leaves through Send as an input report. m_mutex
 * guards the server pointer, node ids, fault plan and LED colours; Send, Unplug and
 * HandleLedReport copy what they need under it and call the server after releasing it.
 */
#include "sim/DeviceEmulator.h"

#include "common/Log.h"
#include "sim/VhidBusServer.h"

#include <cstdio>

namespace zorvek::sim {

namespace {

// LED reports shorter than this are read as bank 0, so HandleLedReport treats them as malformed.
constexpr size_t kLedReportLength = 17;

// Formats a status byte for the frame log; for example, status 5 gives "status 0x05".
std::string StatusNote(uint8_t status) {
    char text[32];
    std::snprintf(text, sizeof text, "status 0x%02x", status);
    return text;
}

} // namespace

DeviceEmulator::DeviceEmulator(const AttachmentModel& model,
                               std::shared_ptr<FirmwareMemory> firmware,
                               std::shared_ptr<FrameLog> log)
    : m_model(model), m_firmware(std::move(firmware)), m_log(std::move(log)),
      m_boot(model.bootNode.name, m_log) {}

DeviceEmulator::~DeviceEmulator() {
    Unplug();
}

bool DeviceEmulator::Plug(VhidBusServer& server) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A second plug is refused only while the node is still on its server; if the server has
    // dropped the node, plugging again is allowed.
    if (m_server != nullptr && m_server->HasNode(m_node))
        return false;
    uint64_t id = server.AddNode(m_model.node, this);
    // The server returns 0 when it refuses the node, for example for a name it already has.
    if (id == 0)
        return false;
    m_server = &server;
    m_node = id;
    // An empty boot name (pad, headset) means no boot node. A 0 from this AddNode simply leaves
    // m_bootNode at 0.
    m_bootNode = m_model.bootNode.name.empty() ? 0 : server.AddNode(m_model.bootNode, &m_boot);
    return true;
}

bool DeviceEmulator::Unplug() {
    VhidBusServer* server = nullptr;
    uint64_t node = 0;
    uint64_t boot = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        server = m_server;
        node = m_node;
        boot = m_bootNode;
        m_server = nullptr;
        m_node = m_bootNode = 0;
    }
    // Removes the boot node first. The result reflects only the main node, and is false when
    // nothing was plugged.
    if (server != nullptr && boot != 0)
        server->RemoveNode(boot);
    return server != nullptr && server->RemoveNode(node);
}

bool DeviceEmulator::IsPlugged() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_server != nullptr && m_server->HasNode(m_node);
}

size_t DeviceEmulator::ChannelCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_server != nullptr ? m_server->ChannelCount(m_node) : 0;
}

bool DeviceEmulator::SendEvent(uint16_t code) {
    // eventReportId 0 marks a node with no event collection, such as the headset.
    if (m_model.eventReportId == 0 || !IsPlugged())
        return false;
    // A receiver only passes on what the wireless device reports.
    if (m_model.receiver && !m_firmware->WirelessOn())
        return false;
    // The event report is the report id followed by the code little-endian; for example, 0x1003
    // goes out as id, 03, 10.
    const uint8_t report[3] = {m_model.eventReportId, static_cast<uint8_t>(code),
                               static_cast<uint8_t>(code >> 8)};
    char note[32];
    std::snprintf(note, sizeof note, "event 0x%04x", code);
    Send(report, sizeof report, 0, note);
    return true;
}

bool DeviceEmulator::SelectProfile(uint8_t profile, int stage) {
    // The firmware switches even when the event cannot be sent; the return value reports only the
    // event.
    m_firmware->SelectProfile(profile, stage);
    // The pad and the headset ask the host to read their settings again.
    if (m_model.device == SimDevice::Pad || m_model.device == SimDevice::Headset)
        return SendEvent(0x401);
    // The profile goes in the low nibble and the stage in the next nibble, both masked to 4 bits.
    // For example, profile 2 at stage 3 gives 0x1100 | 0x30 | 0x2 = 0x1132, and stage -1 gives
    // 0x1002.
    uint16_t code = stage < 0
                        ? static_cast<uint16_t>(0x1000 | (profile & 0x0F))
                        : static_cast<uint16_t>(0x1100 | (stage & 0x0F) << 4 | (profile & 0x0F));
    return SendEvent(code);
}

void DeviceEmulator::AddFault(const FaultRule& rule) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.Add(rule);
}

void DeviceEmulator::ClearFaults() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.Clear();
}

std::vector<FaultRule> DeviceEmulator::Faults() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_faults.Rules();
}

DeviceEmulator::LedColours DeviceEmulator::Leds() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_leds;
}

int DeviceEmulator::OnOutputReport(const uint8_t* report, size_t length, bool control) {
    // The path is recorded in the log as 'S' for a control transfer and 'W' otherwise.
    char path = control ? 'S' : 'W';
    // The command id is tested first, so it wins if it ever equals the LED id. An ledReportId of 0
    // means the node takes no LED reports. The return is 0 when the report is handled and 1 when
    // it is ignored or dropped.
    if (length > 0 && report[0] == m_model.commandReportId)
        return HandleCommand(report, length, path);
    if (length > 0 && m_model.ledReportId != 0 && report[0] == m_model.ledReportId)
        return HandleLedReport(report, length, path);
    m_log->Add(Name(), FrameLog::Direction::ToDevice, path, report, length,
               "ignored: unknown report id");
    return 1;
}

int DeviceEmulator::HandleCommand(const uint8_t* report, size_t length, char path) {
    CommandFrame::Request request;
    CommandFrame::Error error =
        CommandFrame::Parse(report, length, m_model.commandReportId, request);
    // Length and report-id errors get no answer at all. A checksum error is answered with
    // kStatusRejected, echoing the header bytes straight from the raw report, because Parse left
    // request unset.
    if (error == CommandFrame::Error::Length || error == CommandFrame::Error::ReportId) {
        m_log->Add(Name(), FrameLog::Direction::ToDevice, path, report, length,
                   std::string("ignored: ") + CommandFrame::ErrorText(error));
        ZLOG_WARN("sim", "%s: %s", Name().c_str(), CommandFrame::ErrorText(error));
        return 1;
    }
    if (error == CommandFrame::Error::Checksum) {
        m_log->Add(Name(), FrameLog::Direction::ToDevice, path, report, length,
                   "rejected: checksum mismatch");
        auto answer = CommandFrame::Answer(m_model.commandReportId, report[3], report[4],
                                           static_cast<uint16_t>(report[5] | report[6] << 8),
                                           kStatusRejected, nullptr, 0);
        Send(answer.data(), answer.size(), 0, StatusNote(kStatusRejected));
        return 0;
    }
    std::optional<FaultRule> fault;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Consults the fault plan under the lock, keyed by the command byte of the parsed request.
        fault = m_faults.Next(request.command);
    }
    std::string note = CommandName(request.command);
    if (fault)
        note += ", fault: " + FaultPlan::Describe(*fault);
    m_log->Add(Name(), FrameLog::Direction::ToDevice, path, report, length, note);
    // NoAnswer: the request is logged, but no reply of any kind is sent.
    if (fault && fault->kind == FaultKind::NoAnswer)
        return 0;
    if (fault && fault->kind == FaultKind::Unplug) {
        // Unplug removes the node before any answer and reports the frame as dropped.
        Unplug();
        return 1;
    }
    // The Status fault replies with the injected status and an empty payload, without running the
    // firmware.
    if (fault && fault->kind == FaultKind::Status) {
        auto answer = CommandFrame::Answer(m_model.commandReportId, request.command, request.length,
                                           request.offset, fault->status, nullptr, 0);
        Send(answer.data(), answer.size(), 0, StatusNote(fault->status));
        return 0;
    }
    if (fault && fault->kind == FaultKind::Stale)
        SendStale(request, fault->staleCount);
    // The note is reset because Execute writes the status text into it; the fault description was
    // already logged with the request.
    note.clear();
    CommandFrame::Bytes answer = Execute(request, note);
    // The delay is handed to the server together with the answer, and noted in the log.
    unsigned delay = fault && fault->kind == FaultKind::Delay ? fault->delayMs : 0;
    if (delay > 0)
        note += " (delayed " + std::to_string(delay) + " ms)";
    Send(answer.data(), answer.size(), delay, note);
    return 0;
}

CommandFrame::Bytes DeviceEmulator::Execute(const CommandFrame::Request& request,
                                            std::string& note) {
    // A receiver whose wireless device is off answers every command as a wireless query with
    // status OK and a zero payload, without touching the firmware.
    if (m_model.receiver && !m_firmware->WirelessOn()) {
        note = "wireless device off";
        return CommandFrame::Answer(m_model.commandReportId, command::kQueryWireless,
                                    request.length, request.offset, kStatusOk, nullptr, 0);
    }
    // Zeroed, so any bytes the firmware does not fill go out as zero.
    uint8_t payload[CommandFrame::kPayload] = {};
    // Through a receiver maxChunk is 24. A 32-byte read is rejected there but accepted wired (56),
    // while a 56-byte kWriteShoot passes either way.
    uint8_t status;
    // Recoil images always travel in 56-byte chunks, even through the receiver.
    if (request.length > m_model.maxChunk && request.command != command::kWriteShoot)
        status = kStatusRejected;
    else
        status = m_firmware->Execute(request.command, request.offset, request.length,
                                     request.payload, payload);
    note = StatusNote(status);
    // A wireless query answers one payload byte; every other answer carries request.length bytes,
    // which Answer caps at 56.
    size_t payloadLength = request.command == command::kQueryWireless ? 1 : request.length;
    return CommandFrame::Answer(m_model.commandReportId, request.command, request.length,
                                request.offset, status, payload, payloadLength);
}

void DeviceEmulator::SendStale(const CommandFrame::Request& request, unsigned count) {
    // The stale frame carries kBegin, or kEnd when the request is itself kBegin, so its command
    // never matches the pending request. It has status OK and zero length and offset.
    uint8_t other = request.command == command::kBegin ? command::kEnd : command::kBegin;
    auto stale = CommandFrame::Answer(m_model.commandReportId, other, 0, 0, kStatusOk, nullptr, 0);
    for (unsigned i = 0; i < count; ++i)
        Send(stale.data(), stale.size(), 0, "stale answer");
}

int DeviceEmulator::HandleLedReport(const uint8_t* report, size_t length, char path) {
    uint8_t bank = length >= kLedReportLength ? report[1] : 0;
    uint8_t sub = length >= kLedReportLength ? report[2] : 0;
    // Only banks 0x22 and 0x44 with sub-commands 0xAA..0xAF are applied to the colour table.
    bool valid = (bank == 0x22 || bank == 0x44) && sub >= 0xAA && sub <= 0xAF;
    std::optional<FaultRule> fault;
    VhidBusServer* server = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // LED reports draw from the same fault plan under the FaultRule::kLedReports key.
        fault = m_faults.Next(FaultRule::kLedReports);
        server = m_server;
    }
    std::string note = valid ? "LED colours" : "ignored: malformed LED report";
    if (fault)
        note += ", fault: " + FaultPlan::Describe(*fault);
    m_log->Add(Name(), FrameLog::Direction::ToDevice, path, report, length, note);
    if (fault && fault->kind == FaultKind::Unplug) {
        Unplug();
        return 1;
    }
    // LED reports get no answer frame, so a Status fault just drops the report.
    if (fault && fault->kind == FaultKind::Status)
        return 1;
    // NoAnswer and Delay act through the server on the control transfer's completion, and they
    // apply even to malformed reports.
    if (fault && server && fault->kind == FaultKind::NoAnswer)
        server->DelayControlAnswer(VhidBusServer::kWithheld);
    if (fault && server && fault->kind == FaultKind::Delay)
        server->DelayControlAnswer(fault->delayMs);
    if (!valid)
        return 1;
    // 0xAA..0xAC: red, green, blue of LEDs 0-6; 0xAD..0xAF: the same of LEDs 7-12.
    int colour = (sub - 0xAA) % 3;
    // For example, sub 0xAE gives colour (0xAE - 0xAA) % 3 = 1, green, for LEDs 7..12 taken from
    // report bytes 4..9.
    size_t first = sub >= 0xAD ? 7 : 0;
    size_t count = sub >= 0xAD ? 6 : 7;
    // The lock is taken again only for the write, after all fault handling is done.
    std::lock_guard<std::mutex> lock(m_mutex);
    // Bank 0x22 selects table 0 and bank 0x44 selects table 1.
    auto& target = m_leds[bank == 0x22 ? 0 : 1][static_cast<size_t>(colour)];
    for (size_t i = 0; i < count; ++i)
        target[first + i] = report[4 + i];
    return 0;
}

void DeviceEmulator::Send(const uint8_t* report, size_t length, unsigned delayMs,
                          std::string note) {
    VhidBusServer* server = nullptr;
    uint64_t node = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        server = m_server;
        node = m_node;
    }
    // An answer is still logged when it could not be sent, with a note saying so.
    if (server == nullptr || !server->SendInput(node, report, length, delayMs))
        note += " (not sent: unplugged)";
    m_log->Add(Name(), FrameLog::Direction::FromDevice, 'I', report, length, std::move(note));
}

} // namespace zorvek::sim
