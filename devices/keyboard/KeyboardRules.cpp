/*
 * Computes the keyboard's tables and wire data from its inputs without talking to the device. A
 * compile-time inversion of the key grid gives each logical key its cell. BuildKeyMaps matches the
 * answered key table against the factory codes and then uses the LED table to map keys to LED
 * slots. SlotArray flattens those maps for the frame fillers, which place three bytes per LED at 3
 * × slot. The settings block and the system words are each converted in both directions, so
 * reading a block and building it again keep their fields in step.
 */
#include "devices/keyboard/KeyboardRules.h"

#include "devices/SettingsBlockRules.h"

#include <algorithm>
#include <climits>

namespace zorvek::keyboard {

namespace {

constexpr std::array<Cell, kLogicalKeys> MakeCells() {
    // Every cell starts at {-1, -1}. Grid entries of 170 or more (kEmptyCell) are skipped, and a
    // key listed twice keeps the last cell visited, with columns in the outer loop and rows in the
    // inner.
    std::array<Cell, kLogicalKeys> cells{};
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            int key = kKeyGrid[c][r];
            if (key < kLogicalKeys)
                cells[key] = {c, r};
        }
    }
    return cells;
}

// Built at compile time, so CellOf costs only an index lookup.
constexpr std::array<Cell, kLogicalKeys> kCells = MakeCells();

// Logical keys 18..20, 104 and 126..169 keep (0x20, 0, 0), which no key has.
constexpr std::array<keytable::Code, kLogicalKeys> kCodes = {{
    {0x20, 0x00, 0x29}, {0x20, 0x00, 0x3A}, {0x20, 0x00, 0x3B}, {0x20, 0x00, 0x3C},
    {0x20, 0x00, 0x3D}, {0x20, 0x00, 0x3E}, {0x20, 0x00, 0x3F}, {0x20, 0x00, 0x40},
    {0x20, 0x00, 0x41}, {0x20, 0x00, 0x42}, {0x20, 0x00, 0x43}, {0x20, 0x00, 0x44},
    {0x20, 0x00, 0x45}, {0x20, 0x00, 0x46}, {0x20, 0x00, 0x47}, {0x20, 0x00, 0x48},
    {0xA0, 0x1B, 0x00}, {0xA0, 0x24, 0x00}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00},
    {0x20, 0x00, 0x00}, {0x20, 0x00, 0x35}, {0x20, 0x00, 0x1E}, {0x20, 0x00, 0x1F},
    {0x20, 0x00, 0x20}, {0x20, 0x00, 0x21}, {0x20, 0x00, 0x22}, {0x20, 0x00, 0x23},
    {0x20, 0x00, 0x24}, {0x20, 0x00, 0x25}, {0x20, 0x00, 0x26}, {0x20, 0x00, 0x27},
    {0x20, 0x00, 0x2D}, {0x20, 0x00, 0x2E}, {0x20, 0x00, 0x2A}, {0x20, 0x00, 0x49},
    {0x20, 0x00, 0x4A}, {0x20, 0x00, 0x4B}, {0x20, 0x00, 0x53}, {0x20, 0x00, 0x54},
    {0x20, 0x00, 0x55}, {0x20, 0x00, 0x56}, {0x20, 0x00, 0x2B}, {0x20, 0x00, 0x14},
    {0x20, 0x00, 0x1A}, {0x20, 0x00, 0x08}, {0x20, 0x00, 0x15}, {0x20, 0x00, 0x17},
    {0x20, 0x00, 0x1C}, {0x20, 0x00, 0x18}, {0x20, 0x00, 0x0C}, {0x20, 0x00, 0x12},
    {0x20, 0x00, 0x13}, {0x20, 0x00, 0x2F}, {0x20, 0x00, 0x30}, {0x20, 0x00, 0x31},
    {0x20, 0x00, 0x4C}, {0x20, 0x00, 0x4D}, {0x20, 0x00, 0x4E}, {0x20, 0x00, 0x5F},
    {0x20, 0x00, 0x60}, {0x20, 0x00, 0x61}, {0x20, 0x00, 0x32}, {0x20, 0x00, 0x39},
    {0x20, 0x00, 0x04}, {0x20, 0x00, 0x16}, {0x20, 0x00, 0x07}, {0x20, 0x00, 0x09},
    {0x20, 0x00, 0x0A}, {0x20, 0x00, 0x0B}, {0x20, 0x00, 0x0D}, {0x20, 0x00, 0x0E},
    {0x20, 0x00, 0x0F}, {0x20, 0x00, 0x33}, {0x20, 0x00, 0x34}, {0x20, 0x00, 0x28},
    {0x20, 0x00, 0x5C}, {0x20, 0x00, 0x5D}, {0x20, 0x00, 0x5E}, {0x20, 0x00, 0x8A},
    {0x20, 0x00, 0x8B}, {0x20, 0x00, 0x90}, {0x20, 0x00, 0x91}, {0x20, 0x00, 0x88},
    {0x20, 0x02, 0x00}, {0x20, 0x00, 0x1D}, {0x20, 0x00, 0x1B}, {0x20, 0x00, 0x06},
    {0x20, 0x00, 0x19}, {0x20, 0x00, 0x05}, {0x20, 0x00, 0x11}, {0x20, 0x00, 0x10},
    {0x20, 0x00, 0x36}, {0x20, 0x00, 0x37}, {0x20, 0x00, 0x38}, {0x20, 0x20, 0x00},
    {0x20, 0x00, 0x52}, {0x20, 0x00, 0x59}, {0x20, 0x00, 0x5A}, {0x20, 0x00, 0x5B},
    {0x20, 0x00, 0x87}, {0x20, 0x00, 0x89}, {0x20, 0x00, 0x64}, {0x20, 0x00, 0x85},
    {0x20, 0x00, 0x00}, {0x20, 0x01, 0x00}, {0x20, 0x08, 0x00}, {0x20, 0x04, 0x00},
    {0x20, 0x00, 0x2C}, {0x20, 0x40, 0x00}, {0xA0, 0x01, 0x00}, {0x20, 0x00, 0x65},
    {0x20, 0x10, 0x00}, {0x20, 0x00, 0x50}, {0x20, 0x00, 0x51}, {0x20, 0x00, 0x4F},
    {0x20, 0x00, 0x62}, {0x20, 0x00, 0x63}, {0x20, 0x00, 0x58}, {0x20, 0x00, 0x57},
    {0xD0, 0xA2, 0x01}, {0xD0, 0xA2, 0x02}, {0xD0, 0xA2, 0x03}, {0xD0, 0xA2, 0x04},
    {0xD0, 0xA2, 0x05}, {0x20, 0x80, 0x00}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00},
    {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00},
    {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00},
    {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00},
    {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00},
    {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00},
    {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00},
    {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00},
    {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00},
    {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00},
    {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00},
    {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00},
}};

// Three bytes at 3 × slot fit into length bytes.
bool SlotFits(uint8_t slot, std::size_t length) {
    // Slot 255 never fits. Slot 10 needs bytes 30..32, so it needs a length of at least 33; a
    // 30-byte frame fits slots 0..9.
    return slot != kNoSlot && std::size_t{slot} * 3 + 3 <= length;
}

uint8_t Scaled(uint8_t component, uint8_t scale) {
    // Integer arithmetic rounds down: 200 at scale 128 gives 100, but 255 at scale 255 gives 254,
    // not 255.
    return static_cast<uint8_t>(component * scale / 256);
}

} // namespace

bool IsLiveMode(int mode) {
    return mode == kModeMusic || mode == kModeGame;
}

Cell CellOf(int key) {
    // Keys outside 0..169 get the default cell {-1, -1}.
    if (key < 0 || key >= kLogicalKeys)
        return {};
    return kCells[static_cast<std::size_t>(key)];
}

const std::array<keytable::Code, kLogicalKeys>& FactoryCodes() {
    return kCodes;
}

int KeyCountOf(uint8_t reported) {
    // For example, a reported 200 becomes 170.
    return std::min<int>(reported, kMaxKeys);
}

KeyMaps BuildKeyMaps(std::span<const uint8_t> keyTable, std::span<const uint8_t> ledTable,
                     int keyCount) {
    KeyMaps maps;
    // A negative count becomes 0 and leaves every key without a slot.
    keyCount = std::clamp(keyCount, 0, kMaxKeys);
    maps.keySlots =
        keytable::BuildKeyPositionMap(keyTable, keyCount, kCodes, kNoSlot, keytable::Match::First);
    // Every logical key has an entry, also beyond the keys the keyboard has;
    // the keys whose code is (0x20, 0, 0) have no key on the keyboard, even
    // where a slot holds that code.
    for (int key = 0; key < kLogicalKeys; ++key) {
        const keytable::Code& code = kCodes[static_cast<std::size_t>(key)];
        // A key whose factory code is (0x20, 0, 0) is forced to kNoSlot even when the table
        // matched it. Otherwise try_emplace adds kNoSlot only for keys the table did not match, so
        // every logical key ends up with an entry.
        if (code == keytable::Code{0x20, 0, 0})
            maps.keySlots[key] = kNoSlot;
        else
            maps.keySlots.try_emplace(key, kNoSlot);
        maps.ledSlots[key] = kNoSlot;
    }
    // With keyCount 104 the frame is 312 bytes, so LED byte 103 fits and 104 does not.
    std::size_t frame = static_cast<std::size_t>(keyCount) * 3;
    for (const auto& [key, slot] : maps.keySlots) {
        // A key slot at or beyond the LED table's size leaves the LED at kNoSlot and is never
        // read.
        if (slot == kNoSlot || slot >= ledTable.size())
            continue;
        uint8_t led = ledTable[slot];
        if (SlotFits(led, frame))
            maps.ledSlots[key] = led;
    }
    return maps;
}

keytable::KeyRange MacroKeyRange() {
    return {0, kLastMacroKey, kNoSlot};
}

int KeyOfSlot(const std::map<int, uint8_t>& keySlots, int slot) {
    // The search runs in ascending key order, so when two keys share a slot the smaller key wins.
    if (slot < 0 || slot == kNoSlot)
        return -1;
    for (const auto& [key, at] : keySlots) {
        if (at == slot)
            return key;
    }
    return -1;
}

SettingsBlock BuildSettingsBlock(const SettingsInput& in) {
    // The block starts as the last read, so bytes not set here, such as the layer byte 17, keep
    // their device values.
    SettingsBlock block = in.last;
    const profiles::LightRecord& light = in.light;
    uint8_t code = settings::EffectCodeOf(in.modeCodes, light.selectItem, INT_MAX);
    block[0] = in.first;
    // Both live modes are sent as kHostDriven instead of their own effect codes.
    block[kByteMode] = IsLiveMode(code) ? kHostDriven : code;
    block[2] = light.light;
    block[3] = settings::SpeedByteOf(light.speed);
    block[4] = light.fx;
    block[5] = light.multiColor;
    block[6] = light.red;
    block[7] = light.green;
    block[8] = light.blue;
    block[kByteZeroed] = 0;
    block[kByteSubMode] = light.zzccLedMode;
    // The casts keep only the low byte of each system field.
    block[kByteWFlag] = static_cast<uint8_t>(in.system.wFlag);
    block[kByteKey6Flag] = static_cast<uint8_t>(in.system.key6Flag);
    block[kByteWinFlag] = static_cast<uint8_t>(in.system.winFlag);
    block[kBytePollingRate] = static_cast<uint8_t>(in.system.pollingRate);
    block[kByteCustomGroup] = light.customGroup;
    return block;
}

profiles::LightRecord LightingOfBlock(const SettingsBlock& block, const std::vector<int>& modeCodes,
                                      const profiles::LightRecord& current) {
    profiles::LightRecord light = current;
    // A host-driven block keeps current's mode, because 0xFE names no single mode.
    if (block[kByteMode] != kHostDriven)
        light.selectItem = settings::ModeOfEffectCode(modeCodes, block[kByteMode]);
    light.light = block[2];
    light.speed = settings::SpeedStepOf(block[3]);
    light.fx = block[4];
    light.multiColor = block[5];
    light.red = block[6];
    light.green = block[7];
    light.blue = block[8];
    light.zzccLedMode = block[kByteSubMode];
    light.customGroup = block[kByteCustomGroup];
    return light;
}

SystemWords ToWords(const profiles::KeyboardSystemRecord& r) {
    // Each word packs two 16-bit fields: repeat 5 and delay 2 give word 0 = 0x00020005. FromWords
    // undoes this exactly for values that fit in 16 bits.
    return {static_cast<uint32_t>(r.repeat) | static_cast<uint32_t>(r.repeatDelay) << 16,
            static_cast<uint32_t>(r.key6Flag) | static_cast<uint32_t>(r.pollingRate) << 16,
            static_cast<uint32_t>(r.wFlag) | static_cast<uint32_t>(r.winFlag) << 16};
}

profiles::KeyboardSystemRecord FromWords(const SystemWords& w) {
    profiles::KeyboardSystemRecord r;
    r.repeat = static_cast<uint16_t>(w.w0);
    r.repeatDelay = static_cast<uint16_t>(w.w0 >> 16);
    r.key6Flag = static_cast<uint16_t>(w.w1);
    r.pollingRate = static_cast<uint16_t>(w.w1 >> 16);
    r.wFlag = static_cast<uint16_t>(w.w2);
    r.winFlag = static_cast<uint16_t>(w.w2 >> 16);
    return r;
}

void FillLiveFrame(std::span<const LedColour> leds, const std::array<uint8_t, kLogicalKeys>& slots,
                   std::span<uint8_t> frame, std::size_t length) {
    length = std::min(length, frame.size());
    // The whole frame is zeroed, including bytes past length, so LEDs that are skipped go dark.
    std::fill(frame.begin(), frame.end(), uint8_t{0});
    std::size_t count = std::min(leds.size(), slots.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (!SlotFits(slots[i], length))
            continue;
        const LedColour& led = leds[i];
        // LED i's colour lands at 3 × its slot: slot 4 fills bytes 12..14.
        uint8_t* at = frame.data() + std::size_t{slots[i]} * 3;
        at[0] = Scaled(led.red, led.brightness);
        at[1] = Scaled(led.green, led.brightness);
        at[2] = Scaled(led.blue, led.brightness);
    }
}

void FillBankFrame(std::span<const profiles::LedColor> colours,
                   const std::array<uint8_t, kLogicalKeys>& slots, std::span<uint8_t> frame,
                   std::size_t length) {
    length = std::min(length, frame.size());
    std::fill(frame.begin(), frame.end(), uint8_t{0});
    std::size_t count = std::min(colours.size(), slots.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (!SlotFits(slots[i], length))
            continue;
        const profiles::LedColor& c = colours[i];
        // Full alpha copies the colour directly, because scaling by 255 would turn 255 into 254.
        bool full = c.alpha == 255;
        uint8_t* at = frame.data() + std::size_t{slots[i]} * 3;
        at[0] = full ? c.red : Scaled(c.red, c.alpha);
        at[1] = full ? c.green : Scaled(c.green, c.alpha);
        at[2] = full ? c.blue : Scaled(c.blue, c.alpha);
    }
}

void ColoursOfBank(std::span<const uint8_t> bank, std::size_t length,
                   const std::array<uint8_t, kLogicalKeys>& slots,
                   std::span<profiles::LedColor> colours) {
    length = std::min(length, bank.size());
    std::size_t count = std::min(colours.size(), slots.size());
    for (std::size_t i = 0; i < count; ++i) {
        // LEDs whose slot does not fit keep their previous colours, since nothing is zeroed here.
        if (!SlotFits(slots[i], length))
            continue;
        const uint8_t* at = bank.data() + std::size_t{slots[i]} * 3;
        colours[i] = {at[0], at[1], at[2], 255};
    }
}

std::array<uint8_t, kLogicalKeys> SlotArray(const std::map<int, uint8_t>& ledSlots) {
    std::array<uint8_t, kLogicalKeys> slots;
    // Entries for keys outside 0..169 are ignored, and LEDs not in the map keep kNoSlot.
    slots.fill(kNoSlot);
    for (const auto& [led, slot] : ledSlots) {
        if (led >= 0 && led < kLogicalKeys)
            slots[static_cast<std::size_t>(led)] = slot;
    }
    return slots;
}

} // namespace zorvek::keyboard
