/*
 * Holds one device's firmware memories and carries out protocol commands against them. Execute
 * handles begin, end, light control and the wireless query as counters and flags. Every other id
 * goes through RegionOf to a memory vector, is bounds-checked, and is copied in or out. Each
 * member locks m_mutex. The change listener is copied out under the lock and called only after the
 * lock is released, so a listener may call back into this object. Key tables and settings live
 * inside the FirmwareModel copy; the other memories are separate vectors sized from the model.
 */
#include "sim/FirmwareMemory.h"

#include "sim/CommandFrame.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace zorvek::sim {

// Linear search of a fixed table. Returning std::string copies the formatted text before the local
// buffer goes away; id 0x42, for example, gives "command 0x42".
std::string CommandName(uint8_t id) {
    static const std::pair<uint8_t, const char*> kNames[] = {
        {command::kBegin, "CMD_BEGIN"},
        {command::kEnd, "CMD_END"},
        {command::kReadInfo, "CMD_READ_INFO"},
        {command::kReadParams, "CMD_READ_PARAMS"},
        {command::kWriteParams, "CMD_WRITE_PARAMS"},
        {command::kReadKeymap, "CMD_READ_KEYMAP"},
        {command::kWriteKeymap, "CMD_WRITE_KEYMAP"},
        {command::kReadLightBank, "CMD_READ_LIGHT_BANK"},
        {command::kWriteLightBank, "CMD_WRITE_LIGHT_BANK"},
        {command::kStreamLight, "CMD_STREAM_LIGHT"},
        {command::kWriteMacros, "CMD_WRITE_MACROS"},
        {command::kWriteShoot, "CMD_WRITE_SHOOT"},
        {command::kReadPower, "CMD_READ_POWER"},
        {command::kReadKeymapExtra, "CMD_READ_KEYMAP_EXTRA"},
        {command::kLightControl, "CMD_LIGHT_CONTROL"},
        {command::kWriteKeymap2, "CMD_WRITE_KEYMAP2"},
        {command::kQueryWireless, "CMD_QUERY_WIRELESS"},
    };
    for (const auto& [code, name] : kNames) {
        if (code == id)
            return name;
    }
    char text[16];
    std::snprintf(text, sizeof text, "command 0x%02x", id);
    return text;
}

// Relies on m_model being declared before the vectors built from it, so it is initialised first. A
// model size of 0 gives an empty vector, and ExecuteLocked rejects any command routed to an empty
// memory.
FirmwareMemory::FirmwareMemory(SimDevice device)
    : m_device(device), m_model(MakeFirmwareModel(device)),
      m_info(m_model.info.begin(), m_model.info.end()), m_macros(m_model.macroSize, 0),
      m_shoot(m_model.shootSize, 0), m_lightBanks(m_model.lightBankSize, 0),
      m_liveFrame(m_model.liveFrameSize, 0), m_power(m_model.power.begin(), m_model.power.end()) {}

// Key tables and settings are the model's own vectors; the other regions are members of this
// object. The final return covers a value outside the enumerators.
std::vector<uint8_t>& FirmwareMemory::Memory(Region region) {
    switch (region) {
    case Region::Info:
        return m_info;
    case Region::KeyTable:
        return m_model.keyTable;
    case Region::KeyTable2:
        return m_model.keyTable2;
    case Region::KeyExtra:
        return m_model.keyExtra;
    case Region::Settings:
        return m_model.settings;
    case Region::Macros:
        return m_macros;
    case Region::Shoot:
        return m_shoot;
    case Region::LightBanks:
        return m_lightBanks;
    case Region::LiveFrame:
        return m_liveFrame;
    case Region::Power:
        return m_power;
    }
    return m_info;
}

// Reuses the non-const overload; that overload only picks a reference and changes nothing.
const std::vector<uint8_t>& FirmwareMemory::Memory(Region region) const {
    return const_cast<FirmwareMemory*>(this)->Memory(region);
}

// Both keymap commands share KeyTable. KeyTable2 is only written and KeyExtra only read. An id
// with no route, unknown or handled earlier, gives nullptr.
std::vector<uint8_t>* FirmwareMemory::RegionOf(uint8_t id, bool& write) {
    struct Route {
        uint8_t id;
        Region region;
        bool write;
    };
    static const Route kRoutes[] = {
        {command::kReadInfo, Region::Info, false},
        {command::kReadParams, Region::Settings, false},
        {command::kWriteParams, Region::Settings, true},
        {command::kReadKeymap, Region::KeyTable, false},
        {command::kWriteKeymap, Region::KeyTable, true},
        {command::kReadLightBank, Region::LightBanks, false},
        {command::kWriteLightBank, Region::LightBanks, true},
        {command::kStreamLight, Region::LiveFrame, true},
        {command::kWriteMacros, Region::Macros, true},
        {command::kWriteShoot, Region::Shoot, true},
        {command::kReadPower, Region::Power, false},
        {command::kReadKeymapExtra, Region::KeyExtra, false},
        {command::kWriteKeymap2, Region::KeyTable2, true},
    };
    for (const Route& route : kRoutes) {
        if (route.id == id) {
            write = route.write;
            return &Memory(route.region);
        }
    }
    return nullptr;
}

void FirmwareMemory::SetChangeListener(std::function<void()> listener) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_changed = std::move(listener);
}

// The listener is run here, after ExecuteLocked has returned and released the lock, so the
// listener may call Read or Write without deadlocking.
uint8_t FirmwareMemory::Execute(uint8_t id, uint16_t offset, uint8_t length, const uint8_t* payload,
                                uint8_t* answer) {
    std::function<void()> tell;
    uint8_t status = ExecuteLocked(id, offset, length, payload, answer, tell);
    if (tell)
        tell();
    return status;
}

uint8_t FirmwareMemory::ExecuteLocked(uint8_t id, uint16_t offset, uint8_t length,
                                      const uint8_t* payload, uint8_t* answer,
                                      std::function<void()>& tell) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // These four commands take no offset or length and never reach the bounds checks. The wireless
    // query always fills exactly one answer byte.
    switch (id) {
    case command::kBegin:
        ++m_begins;
        return kStatusOk;
    case command::kEnd:
        ++m_ends;
        return kStatusOk;
    case command::kLightControl:
        m_hostLighting = true;
        return kStatusOk;
    case command::kQueryWireless:
        answer[0] = m_wirelessOn ? 0xFF : 0x00;
        return kStatusOk;
    default:
        break;
    }
    bool write = false;
    std::vector<uint8_t>* memory = RegionOf(id, write);
    // The sum is formed in size_t, so offset 0xFFFF plus length 56 cannot wrap. In a 100-byte
    // memory, offset 90 with length 20 reaches 110 and is rejected, leaving the memory untouched.
    if (memory == nullptr || memory->empty() || length > CommandFrame::kPayload ||
        size_t{offset} + length > memory->size())
        return kStatusRejected;
    if (write) {
        uint8_t* at = memory->data() + offset;
        // Comparing before copying means rewriting identical bytes notifies no one. Live lighting
        // frames never notify, even when they differ.
        if (id != command::kStreamLight && std::memcmp(at, payload, length) != 0)
            tell = m_changed;
        std::memcpy(at, payload, length);
    } else {
        std::memcpy(answer, memory->data() + offset, length);
    }
    return kStatusOk;
}

// The copy is taken under the lock, so the caller never sees a half-done write.
std::vector<uint8_t> FirmwareMemory::Read(Region region) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return Memory(region);
}

bool FirmwareMemory::Write(Region region, size_t offset, const std::vector<uint8_t>& bytes) {
    std::function<void()> tell;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<uint8_t>& memory = Memory(region);
        // Written without adding offset and size, so a huge offset cannot overflow. In a 34-byte
        // memory, offset 30 with 5 bytes fails because 5 > 4. An empty write at offset == size is
        // accepted.
        if (offset > memory.size() || bytes.size() > memory.size() - offset)
            return false;
        // A zero-length write succeeds and never notifies.
        if (!bytes.empty() && std::memcmp(memory.data() + offset, bytes.data(), bytes.size()) != 0)
            tell = m_changed;
        std::memcpy(memory.data() + offset, bytes.data(), bytes.size());
    }
    if (tell)
        tell();
    return true;
}

bool FirmwareMemory::WirelessOn() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_wirelessOn;
}

void FirmwareMemory::SetWirelessOn(bool on) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wirelessOn = on;
}

// Byte 0 of settings holds the active profile. The stage goes to profile * stride + stageByte;
// with stride 64 and stageByte 5, profile 2 writes byte 133. The stage is skipped when stageByte
// is 0, the stage is negative, or the index is past the end. The profile byte is written either
// way.
void FirmwareMemory::SelectProfile(uint8_t profile, int stage) {
    std::function<void()> tell;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<uint8_t>& settings = m_model.settings;
        if (settings.empty())
            return;
        bool changed = settings[0] != profile;
        settings[0] = profile;
        size_t at = profile * m_model.settingsStride + m_model.stageByte;
        if (stage >= 0 && m_model.stageByte != 0 && at < settings.size()) {
            changed = changed || settings[at] != static_cast<uint8_t>(stage);
            settings[at] = static_cast<uint8_t>(stage);
        }
        if (changed)
            tell = m_changed;
    }
    if (tell)
        tell();
}

// Replaces the whole power memory with exactly six bytes and does not call the change listener.
void FirmwareMemory::SetPower(const std::array<uint8_t, 6>& power) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_power.assign(power.begin(), power.end());
}

// The counters only grow; nothing here resets them.
unsigned FirmwareMemory::Begins() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_begins;
}

unsigned FirmwareMemory::Ends() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ends;
}

bool FirmwareMemory::HostLighting() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hostLighting;
}

} // namespace zorvek::sim
