#pragma once

#include "devices/KeyTableRules.h"
#include "devices/LightingEngine.h"
#include "profiles/ProfileRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

// What the keyboard computes without talking to it: the factory codes of its
// logical keys, the key grid of its effects, the key and LED slot maps, the
// 34-byte settings block, the system-stage words and the colour frames it
// is sent (live frames and colour banks). Pure functions, thread-safe.
namespace zorvek::keyboard {

// Logical keys 0..169; the LED of a key has the key's index.
inline constexpr int kLogicalKeys = 170;
// A key or LED without a slot on the keyboard.
inline constexpr uint8_t kNoSlot = 255;
// Most effects light only the keys below this one.
inline constexpr int kLitKeys = 126;
// The macro bookkeeping walks logical keys 0..125.
inline constexpr int kLastMacroKey = 125;

// Settings blocks: 34 bytes each, one per on-device profile at profile × 33
// (each block's last byte is the next block's first: the keyboard's own
// memory layout).
inline constexpr std::size_t kSettingsSize = 34;
inline constexpr uint32_t kProfileStride = 33;
using SettingsBlock = std::array<uint8_t, kSettingsSize>;
// Bytes of the block.
inline constexpr std::size_t kByteMode = 1;
inline constexpr std::size_t kByteZeroed = 16;
inline constexpr std::size_t kByteLayer = 17; // set by the 0x11 event code
inline constexpr std::size_t kByteSubMode = 18;
inline constexpr std::size_t kByteWFlag = 19;
inline constexpr std::size_t kByteKey6Flag = 20;
inline constexpr std::size_t kByteWinFlag = 21;
inline constexpr std::size_t kBytePollingRate = 22;
inline constexpr std::size_t kByteCustomGroup = 25;
// Byte 1 of a host-driven lighting mode (effect codes 29 and 30): the
// keyboard shows what the program streams.
inline constexpr uint8_t kHostDriven = 0xFE;

// Lighting modes with a meaning of their own on the wire.
inline constexpr int kModeCustom = 20; // per-key colours from the colour banks
inline constexpr int kModeMusic = 29;  // live frames drawn from the music
inline constexpr int kModeGame = 30;   // live frames in another program's colour
bool IsLiveMode(int mode);

// Key tables (three bytes per key slot) and frames (three bytes per LED slot)
// have room for 170 slots in 512 bytes.
inline constexpr std::size_t kTableRoom = 512;
inline constexpr int kMaxKeys = 170;
// The macro memory (4864 bytes) and the distance of the colour banks.
inline constexpr std::size_t kMacroMemory = 0x1300;
inline constexpr uint32_t kBankStride = 512;
inline constexpr int kPollingRates = 4; // options 0..3

// The key grid of the effects: 23 columns from left to right, 6 rows from
// top to bottom; each cell holds a logical key or kEmptyCell.
inline constexpr int kColumns = 23;
inline constexpr int kRows = 6;
inline constexpr uint8_t kEmptyCell = 170;
using Grid = std::array<std::array<uint8_t, kRows>, kColumns>;
inline constexpr Grid kKeyGrid = {{
    {170, 120, 121, 122, 123, 124}, {170, 21, 42, 63, 84, 105},   {0, 22, 43, 64, 102, 106},
    {1, 23, 44, 65, 85, 20},        {2, 24, 45, 66, 86, 107},     {3, 25, 46, 67, 87, 126},
    {4, 26, 47, 68, 88, 127},       {18, 27, 48, 69, 89, 108},    {5, 28, 49, 70, 90, 128},
    {6, 29, 50, 71, 91, 129},       {7, 30, 51, 72, 92, 109},     {8, 31, 52, 73, 93, 125},
    {9, 32, 53, 74, 94, 110},       {10, 33, 54, 62, 100, 111},   {11, 34, 55, 75, 19, 130},
    {12, 101, 103, 79, 95, 112},    {13, 35, 56, 82, 80, 113},    {14, 36, 57, 83, 96, 114},
    {15, 37, 58, 17, 81, 115},      {170, 38, 59, 76, 97, 116},   {170, 39, 60, 77, 98, 104},
    {170, 40, 61, 78, 99, 117},     {170, 41, 16, 119, 118, 131},
}};
// The grid cell of a logical key; column -1 for a key not in the grid.
struct Cell {
    int column = -1;
    int row = -1;
};
Cell CellOf(int key);

// The factory code (kind, parameter 1, parameter 2) of each logical key; a
// code of (0x20, 0, 0) matches no key.
const std::array<keytable::Code, kLogicalKeys>& FactoryCodes();

// The number of keys the information block reports (byte 5), capped at the
// 170 slots a table and a frame have room for.
int KeyCountOf(uint8_t reported);

// The key position map and the LED slot map from the key table and the key
// LED table (one byte per key slot) the keyboard answered: every logical key
// starts without a slot; a key finds the first slot below keyCount holding
// its factory code (a code found twice maps to the first slot); a mapped key's
// LED takes the key LED table's byte of that slot. An LED slot whose three
// bytes would fall outside a frame of keyCount × 3 bytes stays kNoSlot.
struct KeyMaps {
    std::map<int, uint8_t> keySlots;
    std::map<int, uint8_t> ledSlots;
};
KeyMaps BuildKeyMaps(std::span<const uint8_t> keyTable, std::span<const uint8_t> ledTable,
                     int keyCount);
// The keys the macro bookkeeping walks: logical keys 0..125 with a slot.
keytable::KeyRange MacroKeyRange();
// The logical key whose key slot is slot; -1 when none.
int KeyOfSlot(const std::map<int, uint8_t>& keySlots, int slot);

// What the settings block is built from: the block as last read (bytes the
// program does not set keep their values), the lighting state and the system
// stages of the profile.
struct SettingsInput {
    uint8_t first = 0;
    SettingsBlock last{};
    profiles::LightRecord light;
    std::vector<int> modeCodes;
    profiles::KeyboardSystemRecord system;
};
SettingsBlock BuildSettingsBlock(const SettingsInput& in);

// The lighting a settings block read back carries: byte 1 translated to a
// mode index (0xFE keeps current's mode), brightness, speed step, direction,
// multicolour, colour, sub-mode and custom group, on top of current.
profiles::LightRecord LightingOfBlock(const SettingsBlock& block, const std::vector<int>& modeCodes,
                                      const profiles::LightRecord& current);

// "SystemStages" as the three words of the keyboard: word 0 = repeat rate
// (low 16 bits) and repeat delay (high), word 1 = Key6Flag and PollingRate,
// word 2 = WFlag and WinFlag.
struct SystemWords {
    uint32_t w0 = 0, w1 = 0, w2 = 0;
};
SystemWords ToWords(const profiles::KeyboardSystemRecord& record);
profiles::KeyboardSystemRecord FromWords(const SystemWords& words);

// Puts each LED's colour at 3 × its LED slot of frame (length bytes of it are
// sent): red, green and blue scaled by brightness ÷ 256. LEDs without a slot,
// or whose three bytes would fall beyond length, are skipped. Bytes no LED
// sets are zeroed. Allocates nothing.
void FillLiveFrame(std::span<const LedColour> leds, const std::array<uint8_t, kLogicalKeys>& slots,
                   std::span<uint8_t> frame, std::size_t length);
// The same for a colour bank: each LED's custom colour, scaled by its alpha
// ÷ 256 (a full alpha keeps the colour as it is).
void FillBankFrame(std::span<const profiles::LedColor> colours,
                   const std::array<uint8_t, kLogicalKeys>& slots, std::span<uint8_t> frame,
                   std::size_t length);
// The colours a bank read from the keyboard gives each LED (full alpha); LEDs
// whose slot falls beyond length stay as they were.
void ColoursOfBank(std::span<const uint8_t> bank, std::size_t length,
                   const std::array<uint8_t, kLogicalKeys>& slots,
                   std::span<profiles::LedColor> colours);
// The LED slot map as a flat array (kNoSlot for LEDs without one).
std::array<uint8_t, kLogicalKeys> SlotArray(const std::map<int, uint8_t>& ledSlots);

} // namespace zorvek::keyboard
