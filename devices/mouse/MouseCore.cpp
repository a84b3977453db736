/*
 * Reads the mouse's key table and active settings block, loads the profile into working copies,
 * writes the settings block, key table and macro image, and applies value changes and
 * profile-switch event codes. ReadDeviceKeys keeps the raw table and sets m_recoverSlots, and only
 * the next LoadProfile uses that to recover key slots, so the read must come first. Every value
 * setter stores into m_data before writing, because BuildSettings reads the profile data, not the
 * working copies. The settings, active profile and lighting read from the mouse sit under
 * m_deviceLock, since TakeProfileEvent changes them from the event threads.
 */
#include "devices/mouse/MouseCore.h"

#include "common/Log.h"
#include "devices/ConfigExchange.h"
#include "devices/KeyTableRules.h"
#include "devices/MacroDownload.h"
#include "devices/SettingsBlockIo.h"
#include "devices/SettingsBlockRules.h"

#include <algorithm>
#include <climits>

namespace zorvek {

using profiles::DpiStage;
using profiles::KeyAssignment;

namespace {

constexpr const char* kCategory = "mouse";
// Size of the key table buffer that is read and filled; only keys × 3 bytes of it are sent back.
constexpr size_t kKeyTableRoom = 512;
constexpr size_t kMacroUnit = 128; // information block byte 6 counts these

// Stage indexes run 0..kStages-1; the setters return 0 for anything else.
bool ValidStage(int stage) {
    return stage >= 0 && stage < mouse::kStages;
}

} // namespace

// ----------------------------------------------------------------- reading

bool MouseCore::ReadDeviceKeys() {
    ConfigExchange exchange(m_core.Link());
    int keys = m_core.ReadKeyCount(exchange, INT_MAX);
    // A count of zero ends the read with the earlier table and position map left as they were.
    if (keys == 0)
        return false;
    std::vector<uint8_t> table(kKeyTableRoom, 0);
    if (!exchange.Run([&](link::CDeviceLink& l) { return l.ReadKeymap(table.data()); }))
        return false;
    // The table is kept whole so WriteKeyTable can start from the device's own bytes and
    // LoadProfile can recover slots from it.
    m_deviceKeys = table;
    exchange.Close();
    m_core.KeySlots() = mouse::BuildKeyPositionMap(table, keys);
    // Only the next LoadProfile consumes this flag, so slot recovery runs once per table read.
    m_recoverSlots = true;
    return true;
}

int MouseCore::ReadSettings() {
    // The lighting is marked unsynchronised before the read, so a failed read leaves it that way.
    m_core.Lighting().SetSynchronised(false);
    {
        std::lock_guard<std::mutex> lock(m_deviceLock);
        // The previous settings are copied even when the read then fails, in which case both
        // copies stay equal.
        m_previousSettings = m_settings;
    }
    ConfigExchange exchange(m_core.Link(), ConfigExchange::Kind::Plain);
    mouse::SettingsBlock block{};
    uint8_t active = 0;
    // On failure the exchange's own result is returned and nothing read so far is stored.
    if (!m_core.ReadActiveBlock(exchange, kProfileStride, block, active))
        return exchange.Result();
    // Byte 1 arrives as the device's effect code and is turned into the mode index through the
    // mode-code list.
    block[1] = settings::ModeOfEffectCode(m_core.Names().modeCodes, block[1]);
    block[9] = 0;
    // Lighting bytes in order: mode, block[2], the speed step derived from block[3], then
    // block[4..8]; lighting[3] (block[4]) is kept here but not copied into the light record below.
    std::array<uint8_t, 8> lighting = {block[1], block[2], settings::SpeedStepOf(block[3]),
                                       block[4], block[5], block[6],
                                       block[7], block[8]};
    {
        std::lock_guard<std::mutex> lock(m_deviceLock);
        m_settings = block;
        m_activeProfile = active;
        m_deviceLighting = lighting;
    }
    profiles::LightRecord state = m_core.Lighting().Record();
    state.selectItem = lighting[0];
    state.light = lighting[1];
    state.speed = lighting[2];
    state.multiColor = lighting[4];
    state.red = lighting[5];
    state.green = lighting[6];
    state.blue = lighting[7];
    m_core.StoreLightState(state, &m_data);
    // Byte 12 is the active DPI stage, the same byte TakeProfileEvent updates from a 0x11 event.
    m_data.SetDpiStageActive(block[12]);
    m_core.SaveProfile(&m_data);
    return 1;
}

int MouseCore::LoadProfile() {
    m_core.LoadProfileSection(m_data);
    m_keys = m_data.GetKeyList();
    if (m_recoverSlots) {
        m_recoverSlots = false;
        // The key count is the smaller of info byte 5 and the table's three-byte entries, e.g.
        // info[5] = 20 with a 512-byte table gives min(20, 170) = 20.
        int keys = std::min<int>(m_core.Info()[5], static_cast<int>(m_deviceKeys.size() / 3));
        if (int found = keytable::RecoverKeySlots(m_core.KeySlots(), m_deviceKeys, keys, m_keys,
                                                  mouse::kNoSlot))
            ZLOG_INFO(kCategory, "%d keys found by the functions the profile gave them", found);
    }
    m_core.ApplyLightInfo(&m_data);
    m_stages = m_data.GetDpiStages();
    m_system = mouse::ToWords(m_data.GetMouseSystem());
    return 1;
}

mouse::SettingsBlock MouseCore::DeviceSettings() const {
    // The getters return copies, so callers never hold the lock past the call.
    std::lock_guard<std::mutex> lock(m_deviceLock);
    return m_settings;
}

int MouseCore::ActiveDeviceProfile() const {
    std::lock_guard<std::mutex> lock(m_deviceLock);
    return m_activeProfile;
}

std::array<uint8_t, 8> MouseCore::DeviceLighting() const {
    std::lock_guard<std::mutex> lock(m_deviceLock);
    return m_deviceLighting;
}

mouse::DpiRange MouseCore::GetDpiRange() const {
    const InfoBlock& info = m_core.Info();
    return mouse::DpiRangeOf(info.data(), info.size());
}

void MouseCore::SetStages(const std::vector<DpiStage>& stages) {
    // Updates the working copy and the profile data together but does not save the file, unlike
    // StoreStages.
    m_stages = stages;
    m_data.SetDpiStages(stages);
}

void MouseCore::SetSystem(const mouse::SystemWords& words) {
    m_system = words;
    m_data.SetMouseSystem(mouse::FromWords(words.w0, words.w1, words.w2));
}

// ----------------------------------------------------------------- writing

mouse::SettingsBlock MouseCore::BuildSettings(int first) {
    mouse::SettingsInput in;
    in.first = static_cast<uint8_t>(first);
    in.light = m_data.GetLightInfo();
    in.modeCodes = m_core.Names().modeCodes;
    in.reportRate = static_cast<uint8_t>(m_data.GetMouseSystem().reportRate);
    // Stages, active stage and report rate come from m_data, so a change reaches the mouse only
    // after it was stored there.
    in.stages = m_data.GetDpiStages();
    in.activeStage = static_cast<uint8_t>(m_data.GetDpiStageActive());
    in.flag = 1;
    in.width = static_cast<uint16_t>(m_core.Setup().screenWidth);
    in.height = static_cast<uint16_t>(m_core.Setup().screenHeight);
    in.correct = m_data.GetCorrectInfo();
    return mouse::BuildSettingsBlock(in);
}

int MouseCore::WriteParams(int profile, int first) {
    mouse::SettingsBlock block = BuildSettings(first);
    // The block is captured by value so the writer can send it later without touching this object.
    return m_core.Writer().Run([block, profile](link::CDeviceLink& link) {
        int result = settings::WriteBlock(link, profile, kProfileStride, block,
                                          ConfigExchange::Receiver::Ask);
        // The link's OK result is turned into 1; every other result passes through unchanged.
        return result == link::kResultOk ? 1 : result;
    });
}

// Macro numbers in the table follow the order in which the keys first use
// them, the order UsedMacros lists them and WriteMacros stores them.
int MouseCore::WriteKeyTable(int bank, const std::vector<KeyAssignment>& assignments) {
    // What the table is filled from is taken now; the device is read and
    // written when the writer makes the write.
    std::vector<uint8_t> deviceKeys = m_deviceKeys;
    // Key slots, table and macro count are copied now; only the core is captured by reference, and
    // it receives the fresh information block.
    std::map<int, uint8_t> slots = m_core.KeySlots();
    int macroCount = m_core.MacroCount();
    DeviceCore& core = m_core;
    return m_core.Writer().RunHere([=, &core](link::CDeviceLink& link) {
        InfoBlock info{};
        {
            ConfigExchange read(link, ConfigExchange::Kind::Plain);
            // A failed information read ends the write with 0 before anything is sent.
            if (!read.Run([&](link::CDeviceLink& l) { return l.ReadInfo(info.data()); }))
                return 0;
        }
        core.SetInfo(info);
        int keys = std::min<int>(info[5], static_cast<int>(deviceKeys.size() / 3));
        // With no key count or no slot map the write is refused, so a table of zeros is never
        // sent.
        if (keys == 0 || slots.empty()) {
            ZLOG_WARN(kCategory, "no key table read from the mouse; keys not written");
            return 0;
        }
        std::vector<uint8_t> table(kKeyTableRoom, 0);
        // The device's bytes for the present keys are copied first, so keys without an assignment
        // keep what the mouse had; the rest stay zero.
        std::copy_n(deviceKeys.begin(), keys * 3, table.begin());
        keytable::FillKeyTable(table, keys, slots, assignments, macroCount, mouse::MacroKeyRange());
        // The block size is three bytes per key, e.g. 20 keys give 60 bytes.
        if (!link.SetBlockSize(static_cast<uint16_t>(keys * 3)))
            return 0;
        ConfigExchange exchange(link);
        exchange.Run([&](link::CDeviceLink& l) {
            return l.WriteKeymap(static_cast<uint32_t>(bank), table.data());
        });
        // The write's result is the one Close(true) returns.
        return exchange.Close(true);
    });
}

int MouseCore::WriteMacros(const std::vector<int>& macroNumbers) {
    MacroDownload download;
    // Macro memory is info byte 6 times 128 bytes, e.g. 8 gives 1024 bytes.
    download.memoryOf = [](const InfoBlock& info) { return info[6] * kMacroUnit; };
    return m_core.WriteMacros(download, macroNumbers);
}

std::vector<int> MouseCore::UsedMacros() const {
    return m_core.UsedMacros(m_keys, mouse::MacroKeyRange());
}

bool MouseCore::PruneMacroKeys() {
    return m_core.PruneMacroKeys(m_keys, m_data);
}

// ------------------------------------------------------------ value changes

DpiStage& MouseCore::StageAt(int index) {
    // The index is clamped to 0..4 and the list grows with default stages, e.g. index 3 with two
    // stages resizes to four.
    auto at = static_cast<size_t>(std::clamp(index, 0, mouse::kStages - 1));
    if (at >= m_stages.size())
        m_stages.resize(at + 1);
    return m_stages[at];
}

void MouseCore::StoreStages() {
    m_data.SetDpiStages(m_stages);
    m_core.SaveProfile(&m_data);
}

void MouseCore::StoreSystem() {
    m_data.SetMouseSystem(mouse::FromWords(m_system.w0, m_system.w1, m_system.w2));
    m_core.SaveProfile(&m_data);
}

int MouseCore::SetStageDpi(int stage, int sliderValue) {
    if (!ValidStage(stage))
        return 0;
    // The slider value is kept to 16 bits and split into low and high bytes, e.g. 300 gives low
    // 0x2C and high 0x01.
    sliderValue = std::clamp(sliderValue, 0, 0xFFFF);
    DpiStage& s = StageAt(stage);
    s.dpiXLow = static_cast<uint8_t>(sliderValue);
    s.dpiXHigh = static_cast<uint8_t>(sliderValue >> 8);
    StoreStages();
    return WriteParams(0, 0);
}

int MouseCore::SetStageEnabled(int stage, bool on) {
    if (!ValidStage(stage))
        return 0;
    StageAt(stage).enabled = on ? 1 : 0;
    StoreStages();
    return WriteParams(0, 0);
}

int MouseCore::SelectStage(int stage, std::span<const int> values) {
    if (!ValidStage(stage))
        return 0;
    m_data.SetDpiStageActive(stage);
    // Only stages already in the working copy take a value; the list is not grown here.
    for (size_t i = 0; i < m_stages.size() && i < values.size(); ++i) {
        DpiStage& s = m_stages[i];
        int v = values[i];
        s.dpiXLow = static_cast<uint8_t>(v);
        s.dpiXHigh = static_cast<uint8_t>(v >> 8);
    }
    StoreStages();
    return WriteParams(0, 0);
}

int MouseCore::SetReportRate(int stage) {
    if (stage < 0 || stage > 4)
        stage = 0;
    // The report rate lives in bits 16..23 of w2, e.g. stage 3 sets that byte to 3 and leaves the
    // rest.
    m_system.w2 = (m_system.w2 & 0xFF00FFFFu) | static_cast<uint32_t>(stage) << 16;
    StoreSystem();
    return WriteParams(0, 0);
}

int MouseCore::SetStageColour(int stage, uint32_t argb) {
    if (!ValidStage(stage))
        return 0;
    DpiStage& s = StageAt(stage);
    // The alpha byte of argb is dropped; only red, green and blue are stored.
    s.red = static_cast<uint8_t>(argb >> 16);
    s.green = static_cast<uint8_t>(argb >> 8);
    s.blue = static_cast<uint8_t>(argb);
    StoreStages();
    return WriteParams(0, 0);
}

void MouseCore::SetPointerSpeed(int value) {
    // Pointer speed is the high half of w0 and double-click time its low half; these system
    // setters store and save only, with no write to the mouse.
    m_system.w0 = (m_system.w0 & 0xFFFFu) | static_cast<uint32_t>(value & 0xFFFF) << 16;
    StoreSystem();
}

void MouseCore::SetPointerPrecision(bool on) {
    // Pointer precision is the low half of w1, 0 or 1; SetScroll uses bit 16 of w1 and the low
    // half of w2.
    m_system.w1 = (m_system.w1 & 0xFFFF0000u) | (on ? 1u : 0u);
    StoreSystem();
}

void MouseCore::SetScroll(bool byPage, int lines) {
    m_system.w1 = (m_system.w1 & 0xFFFFu) | (byPage ? 1u << 16 : 0u);
    m_system.w2 = (m_system.w2 & 0xFFFF0000u) | static_cast<uint32_t>(lines & 0xFFFF);
    StoreSystem();
}

void MouseCore::SetDoubleClick(int value) {
    m_system.w0 = (m_system.w0 & 0xFFFF0000u) | static_cast<uint32_t>(value & 0xFFFF);
    StoreSystem();
}

// ------------------------------------------------------------------ events

bool MouseCore::IsProfileEvent(int code) {
    int high = code >> 8;
    // Only the high byte counts, e.g. 0x1123 has high byte 0x11.
    return high == 0x10 || high == 0x11;
}

bool MouseCore::TakeProfileEvent(int code) {
    int high = code >> 8;
    // Codes are ignored while the link is closed.
    if (!IsProfileEvent(code) || !m_core.Link().IsOpen())
        return false;
    std::lock_guard<std::mutex> lock(m_deviceLock);
    // The low nibble is the profile; a 0x11 code also carries the stage in bits 4..7, e.g. 0x1123
    // gives profile 3 and stage 2.
    m_activeProfile = code & 0x0F;
    if (high == 0x11)
        m_settings[12] = static_cast<uint8_t>((code >> 4) & 0x0F);
    return true;
}

} // namespace zorvek
