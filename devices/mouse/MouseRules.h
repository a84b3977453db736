#pragma once

#include "devices/KeyTableRules.h"
#include "profiles/ProfileRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

// What the mouse computes without talking to it: the DPI value rules, the
// 71-byte settings block, the key position map, the system-stage words and
// the LED columns of its effects. Pure functions, thread-safe.
namespace zorvek::mouse {

inline constexpr int kLogicalKeys = 11;
inline constexpr int kStages = 5;
inline constexpr std::size_t kSettingsSize = 71;
inline constexpr uint8_t kNoSlot = 170;
inline constexpr int kSensorWideSteps = 13093;
inline constexpr int kLedCount = 15;
inline constexpr int kColumns = 7;

using SettingsBlock = std::array<uint8_t, kSettingsSize>;

// The factory code (kind, parameter 1, parameter 2) of each logical key.
const std::array<keytable::Code, kLogicalKeys>& FactoryCodes();

// The DPI range of a mouse from its information block: sensor identifier
// (bytes 9-10), DPI step (11), largest slider value (12-13), smallest DPI
// (14-15).
struct DpiRange {
    int sensor = 0;
    int step = 0;
    int maxSlider = 0;
    int minDpi = 0;
};
DpiRange DpiRangeOf(const uint8_t* info, std::size_t length);

// The DPI number a slider value stands for.
int DpiShown(const DpiRange& range, int slider);
// The slider value of a typed DPI number: the inverse of DpiShown (rounded
// down), never below 0 nor above the largest slider value.
int DpiSliderValue(const DpiRange& range, int dpi);
// A typed DPI text: its leading decimal digits (none: 0), saturating.
int ParseDpiText(const std::string& text);

// What the settings block is built from.
struct SettingsInput {
    uint8_t first = 0;
    profiles::LightRecord light;
    std::vector<int> modeCodes; // device effect code per lighting mode index
    uint8_t reportRate = 0;
    uint8_t activeStage = 0;
    std::vector<profiles::DpiStage> stages;
    uint8_t flag = 1;
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<profiles::CorrectEntry> correct;
};
SettingsBlock BuildSettingsBlock(const SettingsInput& in);

// Lighting modes at or above this index are sent as mode 0.
inline constexpr int kLightModes = 12;

// Logical key -> slot in the device key table (kNoSlot when absent): every
// key below keyCount starts absent, then each slot whose three bytes equal a
// key's factory code becomes that key's slot (the last match wins).
std::map<int, uint8_t> BuildKeyPositionMap(std::span<const uint8_t> table, int keyCount);
// The keys the macro bookkeeping walks: every key of the position map.
keytable::KeyRange MacroKeyRange();

// The three system-stage words and the profile's record.
struct SystemWords {
    uint32_t w0 = 0, w1 = 0, w2 = 0;
};
SystemWords ToWords(const profiles::MouseSystemRecord& record);
profiles::MouseSystemRecord FromWords(uint32_t w0, uint32_t w1, uint32_t w2);

// The LEDs of effect column c (0..6): two LEDs, three for column 6; -1 ends.
const std::array<int, 3>& ColumnLeds(int column);

} // namespace zorvek::mouse
