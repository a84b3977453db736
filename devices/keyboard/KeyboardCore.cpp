/*
 * Keeps the keyboard's state between its profile file and the device, and performs every wire
 * operation on it. ReadDeviceKeys and ReadSettings pull the key table, the LED slots and the
 * active settings block through ConfigExchange. LoadProfile fills the working key lists and system
 * words from m_data. The write methods snapshot that state and hand a lambda to DeviceCore's
 * writer, so the transfer runs later on the writer's side. m_deviceLock guards the settings, key
 * count, LED slots and slot-to-key index that event and lighting threads read. A read sets
 * m_recoverSlots, so the next LoadProfile matches moved keys against the profile. Key-table writes
 * need a table read from the keyboard first.
 */
#include "devices/keyboard/KeyboardCore.h"

#include "common/JsonAccess.h"
#include "common/JsonFile.h"
#include "common/Log.h"
#include "devices/ConfigExchange.h"
#include "devices/DeviceLighting.h"
#include "devices/KeyTableRules.h"
#include "devices/MacroDownload.h"
#include "devices/SettingsBlockIo.h"

#include <algorithm>
#include <cstring>

namespace zorvek {

using profiles::KeyAssignment;
namespace kb = keyboard;

namespace {

// Log category for every message written here.
constexpr const char* kCategory = "keyboard";
// How long live frames pause after one failed.
constexpr uint32_t kFrameHoldMs = 200;

// Maps the link's success code to 1, the success value callers of this class expect; any other
// result passes through unchanged.
int Result(int exchangeResult) {
    return exchangeResult == link::kResultOk ? 1 : exchangeResult;
}

} // namespace

// Until a read fills them, every LED lookup finds no slot and every slot lookup finds no key.
KeyboardCore::KeyboardCore(DeviceCore& core) : m_core(core) {
    m_ledSlots.fill(kb::kNoSlot);
    m_keyOfSlot.fill(-1);
}

// ----------------------------------------------------------------- reading

bool KeyboardCore::ReadDeviceKeys() {
    // The key count is capped at the 170 slots a table has room for.
    ConfigExchange exchange(m_core.Link());
    // Zero means no key count could be read; returning here leaves the previous table and maps as
    // they were.
    int keys = m_core.ReadKeyCount(exchange, kb::kMaxKeys);
    if (keys == 0)
        return false;
    // The key table always gets the full table room, zero-filled. Each key's LED entry starts as
    // kNoSlot, so an entry the device does not fill reads as having no LED.
    std::vector<uint8_t> table(kb::kTableRoom, 0);
    std::vector<uint8_t> leds(static_cast<size_t>(keys), kb::kNoSlot);
    // Both reads must succeed before any member changes, so a half-read keyboard never replaces
    // the old table.
    if (!exchange.Run([&](link::CDeviceLink& l) { return l.ReadKeymap(table.data()); }) ||
        !exchange.Run([&](link::CDeviceLink& l) { return l.ReadKeymapExtra(leds.data()); }))
        return false;
    exchange.Close();
    kb::KeyMaps maps = kb::BuildKeyMaps(table, leds, keys);
    // The table and maps are stored without the lock. The flag makes the next LoadProfile run
    // RecoverKeySlots once against this table.
    m_deviceKeys = table;
    m_core.KeySlots() = maps.keySlots;
    m_core.LedSlots() = maps.ledSlots;
    m_recoverSlots = true;
    // Only the values the event and lighting threads read are swapped under the lock.
    std::lock_guard<std::mutex> lock(m_deviceLock);
    m_keyCount = keys;
    m_ledSlots = kb::SlotArray(maps.ledSlots);
    FillKeyOfSlot();
    return true;
}

// Under the device lock.
void KeyboardCore::FillKeyOfSlot() {
    // Rebuilds the reverse index from the current key-slot map; any slot no key maps to stays -1.
    m_keyOfSlot.fill(-1);
    for (const auto& [key, slot] : m_core.KeySlots())
        if (slot != kb::kNoSlot)
            m_keyOfSlot[slot] = static_cast<int16_t>(key);
}

// A key the keyboard holds with another function than its factory one is
// not in the map built from the factory codes: the first load after a
// read finds it by the function the profile gave it.
void KeyboardCore::RecoverKeySlots() {
    if (!m_recoverSlots)
        return;
    // The flag is cleared before the work, so the recovery runs once per read even when it finds
    // nothing.
    m_recoverSlots = false;
    std::lock_guard<std::mutex> lock(m_deviceLock);
    // Uses no more keys than the stored table holds at three bytes each. For example, 104 keys
    // with a 512-byte table gives min(104, 170) = 104.
    int keys = std::min(m_keyCount, static_cast<int>(m_deviceKeys.size() / 3));
    // Returns how many keys were matched; the reverse index is rebuilt only when that count is
    // non-zero.
    if (int found =
            keytable::RecoverKeySlots(m_core.KeySlots(), m_deviceKeys, keys, m_keys, kb::kNoSlot)) {
        ZLOG_INFO(kCategory, "%d keys found by the functions the profile gave them", found);
        FillKeyOfSlot();
    }
}

int KeyboardCore::ReadSettings() {
    // The lighting is marked unsynchronised before the read, so this holds even when the read
    // fails.
    m_core.Lighting().SetSynchronised(false);
    kb::SettingsBlock block{};
    uint8_t active = 0;
    // A failed read changes nothing: lock flags of zero would be saved over
    // the profile's.
    ConfigExchange exchange(m_core.Link(), ConfigExchange::Kind::Plain);
    // Fills block and active from the keyboard's active on-device profile. On failure it returns
    // before anything is stored or saved.
    if (!m_core.ReadActiveBlock(exchange, kb::kProfileStride, block, active))
        return exchange.Result();
    // This byte is kept as zero in the stored block, which BuildSettings later receives as the
    // last settings.
    block[kb::kByteZeroed] = 0;
    profiles::LightRecord light =
        kb::LightingOfBlock(block, m_core.Names().modeCodes, m_core.Lighting().Record());
    // Unless the keyboard's lighting is host-driven, the stored mode byte is replaced with the
    // lighting's select item derived from the block.
    if (block[kb::kByteMode] != kb::kHostDriven)
        block[kb::kByteMode] = light.selectItem;
    {
        std::lock_guard<std::mutex> lock(m_deviceLock);
        m_settings = block;
        m_activeProfile = active;
    }
    // Only the three lock flags come from the block; every other system stage keeps its working
    // value before the profile is saved.
    m_core.StoreLightState(light, &m_data);
    profiles::KeyboardSystemRecord system = kb::FromWords(m_system);
    system.key6Flag = block[kb::kByteKey6Flag];
    system.wFlag = block[kb::kByteWFlag];
    system.winFlag = block[kb::kByteWinFlag];
    m_system = kb::ToWords(system);
    m_data.SetKeyboardSystem(system);
    m_core.SaveProfile(&m_data);
    return 1;
}

int KeyboardCore::LoadProfile() {
    m_core.LoadProfileSection(m_data);
    m_keys = m_data.GetKeyList();
    m_keys2 = m_data.GetSecondKeyList();
    // Needs m_keys from this load, because the recovery matches moved keys by the functions the
    // profile gives them.
    RecoverKeySlots();
    m_core.ApplyLightInfo(&m_data);
    // Reads its group from the lighting record, so it comes after ApplyLightInfo has applied the
    // profile's light info.
    LoadGroupColours();
    m_system = kb::ToWords(m_data.GetKeyboardSystem());
    // The audio lighting is taken only when the profile has a device section.
    if (!m_data.GetDeviceSection().isNull())
        m_core.SetAudioLight(m_data.GetAudioLightInfo());
    return 1;
}

kb::SettingsBlock KeyboardCore::DeviceSettings() const {
    std::lock_guard<std::mutex> lock(m_deviceLock);
    return m_settings;
}

int KeyboardCore::ActiveDeviceProfile() const {
    // Atomic, so it is read without the device lock.
    return m_activeProfile.load();
}

int KeyboardCore::KeyCount() const {
    std::lock_guard<std::mutex> lock(m_deviceLock);
    return m_keyCount;
}

int KeyboardCore::KeyOfSlot(int slot) const {
    // The bounds check needs no lock; a slot outside the index gives -1.
    if (slot < 0 || slot >= static_cast<int>(m_keyOfSlot.size()))
        return -1;
    std::lock_guard<std::mutex> lock(m_deviceLock);
    return m_keyOfSlot[static_cast<size_t>(slot)];
}

// Updates the profile data without saving it, unlike StoreSystem.
void KeyboardCore::SetSystem(const kb::SystemWords& words) {
    m_system = words;
    m_data.SetKeyboardSystem(kb::FromWords(words));
}

// ----------------------------------------------------------------- writing

kb::SettingsBlock KeyboardCore::BuildSettings(int first) {
    kb::SettingsInput in;
    in.first = static_cast<uint8_t>(first);
    // The last settings read, including the zeroed byte, serve as the base of the new block.
    in.last = DeviceSettings();
    in.light = m_data.GetLightInfo();
    in.modeCodes = m_core.Names().modeCodes;
    in.system = kb::FromWords(m_system);
    return kb::BuildSettingsBlock(in);
}

int KeyboardCore::WriteParams(int profile, int first) {
    // The block is built on the caller's thread. The writer's lambda gets it by value and writes
    // it at profile × kProfileStride, which is address 0 for profile 0.
    kb::SettingsBlock block = BuildSettings(first);
    return m_core.Writer().Run([block, profile](link::CDeviceLink& link) {
        ConfigExchange exchange(link);
        exchange.Run([&](link::CDeviceLink& l) {
            return l.WriteParams(static_cast<uint32_t>(profile) * kb::kProfileStride, block.data(),
                                 block.size());
        });
        // The lambda's result is what Close reports, mapped so that success becomes 1.
        return Result(exchange.Close());
    });
}

KeyboardCore::TableWrite KeyboardCore::TableToWrite() const {
    // Copies the table, slot map and macro count now, so a later write uses the state as it was
    // when asked for.
    return TableWrite{m_deviceKeys, m_core.KeySlots(), m_core.MacroCount()};
}

// Reads the key count, gives the table the device's own codes and sets the
// block size; false when the keys cannot be written.
bool KeyboardCore::StartTable(link::CDeviceLink& link, DeviceCore& core, const TableWrite& from,
                              int& keys, std::vector<uint8_t>& table) {
    InfoBlock info{};
    {
        // The information block is read in its own scope, so that exchange ends before the key
        // table is sent.
        ConfigExchange read(link, ConfigExchange::Kind::Plain);
        if (!read.Run([&](link::CDeviceLink& l) { return l.ReadInfo(info.data()); }))
            return false;
    }
    core.SetInfo(info);
    // Uses the smaller of the device's reported key count and the stored table's entries. For
    // example, 104 keys with a 510-byte table gives min(104, 170) = 104.
    keys = std::min(kb::KeyCountOf(info[5]), static_cast<int>(from.deviceKeys.size() / 3));
    // Without a read table, deviceKeys is empty and keys is 0, so nothing is written.
    if (keys == 0 || from.keySlots.empty()) {
        ZLOG_WARN(kCategory, "no key table read from the keyboard; keys not written");
        return false;
    }
    // Keys without an assignment keep the device's own codes; bytes past keys × 3 stay zero.
    table.assign(kb::kTableRoom, 0);
    std::copy_n(from.deviceKeys.begin(), keys * 3, table.begin());
    // The block size is keys × 3 bytes, for example 312 for 104 keys.
    return link.SetBlockSize(static_cast<uint16_t>(keys * 3));
}

// The tables are filled from what is taken now and written when the writer
// makes the write.
int KeyboardCore::WriteKeyTable(int bank, const std::vector<KeyAssignment>& assignments) {
    DeviceCore& core = m_core;
    return m_core.Writer().RunHere(
        [from = TableToWrite(), bank, assignments, &core](link::CDeviceLink& link) {
            int keys = 0;
            std::vector<uint8_t> table;
            if (!StartTable(link, core, from, keys, table))
                return 0;
            // Places each assignment at its key's slot and renumbers macro numbers within
            // MacroKeyRange.
            keytable::FillKeyTable(table, keys, from.keySlots, assignments, from.macroCount,
                                   kb::MacroKeyRange());
            ConfigExchange exchange(link);
            exchange.Run([&](link::CDeviceLink& l) {
                return l.WriteKeymap(static_cast<uint32_t>(bank), table.data());
            });
            return Result(exchange.Close());
        });
}

int KeyboardCore::WriteKeyTable2(int bank, const std::vector<KeyAssignment>& assignments) {
    DeviceCore& core = m_core;
    return m_core.Writer().RunHere([from = TableToWrite(), bank, assignments,
                                    &core](link::CDeviceLink& link) {
        int keys = 0;
        std::vector<uint8_t> table;
        if (!StartTable(link, core, from, keys, table))
            return 0;
        // Copies each key's raw three assignment bytes to slot × 3, without macro renumbering; key
        // 5 at slot 12 fills bytes 36 to 38. Keys without a slot, with a slot at or past the key
        // count, or beyond the list are skipped.
        for (const auto& [key, slot] : from.keySlots) {
            if (slot == kb::kNoSlot || slot >= keys || key >= static_cast<int>(assignments.size()))
                continue;
            std::memcpy(table.data() + size_t{slot} * 3,
                        assignments[static_cast<size_t>(key)].assignment, 3);
        }
        ConfigExchange exchange(link);
        exchange.Run([&](link::CDeviceLink& l) {
            return l.WriteKeymap2(static_cast<uint32_t>(bank), table.data());
        });
        return Result(exchange.Close());
    });
}

int KeyboardCore::WriteMacros(const std::vector<int>& macroNumbers) {
    // No reachability question before the macro image.
    MacroDownload download;
    // The macro memory size is fixed and does not depend on the information block.
    download.memoryOf = [](const InfoBlock&) { return kb::kMacroMemory; };
    download.receiver = ConfigExchange::Receiver::DontAsk;
    download.reportLinkResult = true;
    return m_core.WriteMacros(download, macroNumbers);
}

std::vector<int> KeyboardCore::UsedMacros() const {
    return m_core.UsedMacros(m_keys, kb::MacroKeyRange());
}

bool KeyboardCore::PruneMacroKeys() {
    return m_core.PruneMacroKeys(m_keys, m_data);
}

void KeyboardCore::ExtendSecondKeys(size_t count) {
    // Capping at the logical key count keeps the FactoryCodes index below kLogicalKeys.
    count = std::min(count, static_cast<size_t>(kb::kLogicalKeys));
    // Keys the list reaches now for the first time keep what the key table
    // holds at their slot (their factory code without one).
    while (m_keys2.size() < count) {
        auto next = static_cast<int>(m_keys2.size());
        KeyAssignment entry;
        entry.key = entry.defaultKey = static_cast<uint16_t>(next);
        auto slot = m_core.KeySlots().find(next);
        const keytable::Code& code = kb::FactoryCodes()[static_cast<size_t>(next)];
        const uint8_t* from = code.data();
        // The key-table bytes are used only when the key has a slot and the stored table holds all
        // three bytes; slot 169 needs 510 bytes.
        if (slot != m_core.KeySlots().end() && slot->second != kb::kNoSlot &&
            size_t{slot->second} * 3 + 3 <= m_deviceKeys.size())
            from = m_deviceKeys.data() + size_t{slot->second} * 3;
        std::memcpy(entry.assignment, from, 3);
        std::memcpy(entry.defaultAssignment, from, 3);
        m_keys2.push_back(entry);
    }
}

const std::vector<KeyAssignment>& KeyboardCore::SecondKeysFull() {
    // Matches the second layer's length to the first layer's.
    ExtendSecondKeys(m_keys.size());
    return m_keys2;
}

int KeyboardCore::SetSecondLayerKey(int key, const uint8_t assignment[3]) {
    // Checked before extending, so the index is always inside m_keys2 afterwards.
    if (key < 0 || key >= kb::kLogicalKeys)
        return 0;
    ExtendSecondKeys(static_cast<size_t>(key) + 1);
    std::memcpy(m_keys2[static_cast<size_t>(key)].assignment, assignment, 3);
    // The whole second list is stored, saved and written to bank 0, not just the changed key.
    m_data.SetSecondKeyList(m_keys2);
    m_core.SaveProfile(&m_data);
    return WriteKeyTable2(0, m_keys2);
}

// ---------------------------------------------------------- custom colours

int KeyboardCore::CustomGroup() const {
    return m_core.Lighting().Record().customGroup;
}

std::vector<profiles::LedColor> KeyboardCore::CustomColours() const {
    // One entry per LED the setup reports, each taken from the lighting.
    std::vector<profiles::LedColor> colours(static_cast<size_t>(m_core.Setup().ledCount));
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = m_core.Lighting().CustomColour(static_cast<int>(i));
    return colours;
}

void KeyboardCore::StoreGroupColours(const std::vector<profiles::LedColor>& colours) {
    for (size_t i = 0; i < colours.size(); ++i)
        m_core.Lighting().SetCustomColour(static_cast<int>(i), colours[i]);
    // The colours go into the profile under the current group number.
    m_data.SetCustomLightGroup(CustomGroup());
    m_data.SetCustomLightColors(colours, CustomGroup());
}

void KeyboardCore::LoadGroupColours() {
    // With no device section in the profile, the lighting's colours stay as they are.
    if (m_data.GetDeviceSection().isNull())
        return;
    std::vector<profiles::LedColor> colours =
        m_data.GetCustomLightColors(CustomGroup(), m_core.Setup().ledCount);
    for (size_t i = 0; i < colours.size(); ++i)
        m_core.Lighting().SetCustomColour(static_cast<int>(i), colours[i]);
}

DeviceWriter::Write KeyboardCore::BankRead(std::shared_ptr<ColourBankRead> into) const {
    // The key count and group are taken now on the calling thread. The lambda shares into, so
    // TakeBank later sees the bank it filled.
    into->keys = KeyCount();
    into->group = static_cast<uint32_t>(CustomGroup());
    return [into](link::CDeviceLink& link) {
        if (into->keys == 0)
            return 0;
        ConfigExchange exchange(link, ConfigExchange::Kind::Plain);
        exchange.Run([&](link::CDeviceLink& l) {
            // Reads keys × 3 bytes of the group's bank, whose position is given by kBankStride.
            return l.ReadLightBank(into->group, kb::kBankStride, into->bank.data(),
                                   static_cast<size_t>(into->keys) * 3);
        });
        return exchange.Result();
    };
}

int KeyboardCore::TakeBank(const ColourBankRead& read) {
    // Another group chosen since the read keeps its own colours.
    if (read.group != static_cast<uint32_t>(CustomGroup()))
        return 1;
    std::vector<profiles::LedColor> colours = CustomColours();
    std::array<uint8_t, kb::kLogicalKeys> slots;
    {
        std::lock_guard<std::mutex> lock(m_deviceLock);
        // The LED slots are copied under the lock so the conversion runs without holding it.
        slots = m_ledSlots;
    }
    kb::ColoursOfBank(read.bank, static_cast<size_t>(read.keys) * 3, slots, colours);
    StoreGroupColours(colours);
    m_core.SaveProfile(&m_data);
    // The converted colours are written back to the bank after being stored and saved.
    return WriteCustomColours();
}

int KeyboardCore::ReadCustomColours() {
    auto read = std::make_shared<ColourBankRead>();
    // The read runs directly on the calling thread's link, not through the writer; TakeBank
    // follows only on kResultOk.
    int result = BankRead(read)(m_core.Link());
    if (result != link::kResultOk)
        return result;
    return TakeBank(*read);
}

int KeyboardCore::WriteCustomColours() {
    // Outside the custom mode nothing is sent, and this returns success.
    if (m_core.Lighting().Record().selectItem != kb::kModeCustom)
        return 1;
    int keys = 0;
    std::array<uint8_t, kb::kLogicalKeys> slots;
    {
        std::lock_guard<std::mutex> lock(m_deviceLock);
        keys = m_keyCount;
        slots = m_ledSlots;
    }
    // Returns 0 before any key count has been read.
    if (keys == 0)
        return 0;
    std::array<uint8_t, kb::kTableRoom> frame{};
    std::vector<profiles::LedColor> colours = CustomColours();
    // The frame starts zeroed and keys × 3 bytes of it are filled from the colours through the LED
    // slots.
    kb::FillBankFrame(colours, slots, frame, static_cast<size_t>(keys) * 3);
    const auto group = static_cast<uint32_t>(CustomGroup());
    const auto length = static_cast<size_t>(keys) * 3;
    return m_core.Writer().Run(
        [frame, group, length](link::CDeviceLink& link) {
            ConfigExchange exchange(link, ConfigExchange::Kind::Plain);
            exchange.Run([&](link::CDeviceLink& l) {
                return l.WriteLightBank(group, kb::kBankStride, frame.data(), length);
            });
            return Result(exchange.Result());
        },
        DeviceWriter::Kind::ColourBank);
}

int KeyboardCore::SetCustomColours(std::span<const int> leds, Rgb colour) {
    std::vector<profiles::LedColor> colours = CustomColours();
    // A colour equal to a value-initialised Rgb counts as dark and gets alpha 0; any other colour
    // gets alpha 255. LED indices outside the colour list are ignored.
    bool dark = colour == Rgb{};
    for (int led : leds) {
        if (led >= 0 && led < static_cast<int>(colours.size()))
            colours[static_cast<size_t>(led)] = {colour.red, colour.green, colour.blue,
                                                 static_cast<uint8_t>(dark ? 0 : 255)};
    }
    StoreGroupColours(colours);
    m_core.SaveProfile(&m_data);
    return WriteCustomColours();
}

// ------------------------------------------------------------ value changes

void KeyboardCore::StoreSystem() {
    // Copies the working system words into the profile and saves the file.
    m_data.SetKeyboardSystem(kb::FromWords(m_system));
    m_core.SaveProfile(&m_data);
}

int KeyboardCore::SetPollingRate(int option) {
    // Any option outside 0..kPollingRates-1 becomes option 0.
    if (option < 0 || option >= kb::kPollingRates)
        option = 0;
    profiles::KeyboardSystemRecord system = kb::FromWords(m_system);
    system.pollingRate = static_cast<uint16_t>(option);
    m_system = kb::ToWords(system);
    StoreSystem();
    // Writes the whole settings block to on-device profile 0, with first set to 0.
    return WriteParams(0, 0);
}

int KeyboardCore::SetLockFlag(Lock lock, bool on) {
    profiles::KeyboardSystemRecord system = kb::FromWords(m_system);
    uint16_t value = on ? 1 : 0;
    switch (lock) {
    case Lock::Win:
        system.winFlag = value;
        break;
    case Lock::W:
        system.wFlag = value;
        break;
    case Lock::Key6:
        system.key6Flag = value;
        break;
    }
    m_system = kb::ToWords(system);
    StoreSystem();
    return WriteParams(0, 0);
}

void KeyboardCore::SetRepeatRate(int value) {
    profiles::KeyboardSystemRecord system = kb::FromWords(m_system);
    // Clamped to the 16-bit field, so 70000 is stored as 65535 and -5 as 0.
    system.repeat = static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF));
    m_system = kb::ToWords(system);
    StoreSystem();
}

void KeyboardCore::SetRepeatDelay(int option) {
    profiles::KeyboardSystemRecord system = kb::FromWords(m_system);
    system.repeatDelay = static_cast<uint16_t>(std::clamp(option, 0, 0xFFFF));
    m_system = kb::ToWords(system);
    StoreSystem();
}

void KeyboardCore::ResetRepeat() {
    Json::Value defaults = json::LoadJsonFile(m_core.DefaultProfilePath());
    // Both values come from the first element of "Device" in the default profile file, under
    // "SystemStages".
    const Json::Value& stages =
        json::Member(json::Element(json::Member(defaults, "Device"), 0), "SystemStages");
    profiles::KeyboardSystemRecord system = kb::FromWords(m_system);
    system.repeat = json::AsWord(json::Member(stages, "Repeat"));
    system.repeatDelay = json::AsWord(json::Member(stages, "RepeatDelay"));
    m_system = kb::ToWords(system);
    StoreSystem();
}

void KeyboardCore::StoreAudioLight(const profiles::AudioLightRecord& record) {
    m_core.SetAudioLight(record);
    m_data.SetAudioLightInfo(record);
}

// ------------------------------------------------------------------ events

bool KeyboardCore::IsProfileEvent(int code) {
    int high = code >> 8;
    // The high byte selects the event. For example, 0x1003 has high byte 0x10, a profile switch.
    return high == 0x10 || high == 0x11;
}

bool KeyboardCore::TakeProfileEvent(int code) {
    // Events that arrive while the link is closed are ignored.
    if (!IsProfileEvent(code) || !m_core.Link().IsOpen())
        return false;
    std::lock_guard<std::mutex> lock(m_deviceLock);
    // The low nibble is the profile. For 0x11 codes the next nibble is the layer, so 0x1113 gives
    // profile 3 and layer 1.
    m_activeProfile = code & 0x0F;
    if (code >> 8 == 0x11)
        m_settings[kb::kByteLayer] = static_cast<uint8_t>((code >> 4) & 0x0F);
    return true;
}

// ------------------------------------------------------------- live frames

bool KeyboardCore::StreamFrame(std::span<const LedColour> leds) {
    link::CDeviceLink& link = m_core.Link();
    uint32_t now = DeviceLighting::NowMs();
    // While a hold is active, frames are skipped. The signed difference stays correct when the
    // millisecond counter wraps; hold until 1200 with now at 1100 gives -100.
    if (!link.IsOpen() || (m_holding && static_cast<int32_t>(now - m_holdUntilMs) < 0))
        return false;
    m_holding = false;
    size_t length = 0;
    {
        std::lock_guard<std::mutex> lock(m_deviceLock);
        // Filled under the lock because a read may change the key count and LED slots at the same
        // time.
        length = static_cast<size_t>(m_keyCount) * 3;
        kb::FillLiveFrame(leds, m_ledSlots, m_frame, length);
    }
    // Without a key count read, nothing is sent.
    if (length == 0)
        return false;
    // A failed frame is counted and starts a 200 ms hold, measured from this frame's time.
    if (link.StreamLight(m_frame.data(), length) != link::kResultOk) {
        m_framesFailed.fetch_add(1);
        m_holding = true;
        m_holdUntilMs = now + kFrameHoldMs;
        return false;
    }
    m_framesSent.fetch_add(1);
    return true;
}

} // namespace zorvek
