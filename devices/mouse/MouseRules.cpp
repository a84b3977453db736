/*
 * Computes the mouse's values without talking to it: converts between DPI slider positions and DPI
 * numbers from a range read out of the information block, parses typed DPI text, packs profile
 * data into the settings block, packs and unpacks the system-stage words, and serves fixed tables
 * of factory key codes and effect-column LEDs. The only state is the function-local static tables,
 * built once and returned by reference.
 */
#include "devices/mouse/MouseRules.h"

#include "devices/SettingsBlockRules.h"

#include <algorithm>
#include <climits>

namespace zorvek::mouse {
namespace {

uint16_t Le16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

void PutLe16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// Stages below this slider value move by the DPI step; above it the wide
// sensor moves by 200 DPI.
constexpr int kWideFrom = 48;
constexpr int kWideStep = 200;

bool WideSteps(const DpiRange& range) {
    return range.sensor == kSensorWideSteps;
}

} // namespace

const std::array<keytable::Code, kLogicalKeys>& FactoryCodes() {
    static const std::array<keytable::Code, kLogicalKeys> codes = {{
        {0x10, 0x01, 0x00},
        {0x10, 0x02, 0x00},
        {0x10, 0x04, 0x00},
        {0x10, 0x10, 0x00},
        {0x10, 0x08, 0x00},
        {0x13, 0x01, 0x00},
        {0x13, 0x02, 0x00},
        {0x13, 0x03, 0x00},
        {0xA0, 0x1B, 0x00},
        {0x16, 0x90, 0x01},
        {0x14, 0x78, 0x02},
    }};
    return codes;
}

// Blocks shorter than 16 bytes give the all-zero range, for which DpiShown and DpiSliderValue both
// return 0.
DpiRange DpiRangeOf(const uint8_t* info, std::size_t length) {
    DpiRange range;
    if (length < 16)
        return range;
    range.sensor = Le16(info + 9);
    range.step = info[11];
    range.maxSlider = Le16(info + 12);
    range.minDpi = Le16(info + 14);
    return range;
}

// The first 48 positions use the normal step and each further position on the wide sensor adds
// 200. With step 50 and minimum 100, slider 10 gives 600, slider 48 gives 2500 and slider 50 gives
// 2400 + 10000 + 100 - 9600 = 2900.
int DpiShown(const DpiRange& range, int slider) {
    if (WideSteps(range) && slider > kWideFrom)
        return range.step * kWideFrom + slider * kWideStep + range.minDpi - kWideFrom * kWideStep;
    return slider * range.step + range.minDpi;
}

// With step 50 and minimum 100 on the wide sensor, 2900 gives above = 2800, which is past 2400, so
// the slider is 48 + 400 / 200 = 50. A DPI below the minimum counts as the minimum, a zero step
// gives 0, and a zero maxSlider leaves the top unclamped.
int DpiSliderValue(const DpiRange& range, int dpi) {
    dpi = std::max(dpi, range.minDpi);
    int above = dpi - range.minDpi;
    int slider = 0;
    if (WideSteps(range) && above > range.step * kWideFrom)
        slider = kWideFrom + (above - range.step * kWideFrom) / kWideStep;
    else if (range.step > 0)
        slider = above / range.step;
    if (range.maxSlider > 0)
        slider = std::min(slider, range.maxSlider);
    return std::max(slider, 0);
}

// Stops at the first non-digit, so "1600dpi" gives 1600 and "-5" gives 0. Capping at INT_MAX on
// every digit keeps long digit runs from overflowing.
int ParseDpiText(const std::string& text) {
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

// Bytes not set here (9, 10, 13 and 66 onward) stay zero. Stage s takes the nine bytes at 14 + 9s,
// so five stages fill 14 through 58, just before the flag at 59. Stages beyond five are dropped,
// and missing stages stay zero.
SettingsBlock BuildSettingsBlock(const SettingsInput& in) {
    SettingsBlock b{};
    b[0] = in.first;
    b[1] = settings::EffectCodeOf(in.modeCodes, in.light.selectItem, kLightModes);
    b[2] = in.light.light;
    b[3] = settings::SpeedByteOf(in.light.speed);
    b[4] = in.light.fx;
    b[5] = in.light.multiColor;
    b[6] = in.light.red;
    b[7] = in.light.green;
    b[8] = in.light.blue;
    b[11] = in.reportRate;
    b[12] = in.activeStage;
    std::size_t stages = std::min<std::size_t>(in.stages.size(), kStages);
    for (std::size_t s = 0; s < stages; ++s) {
        const profiles::DpiStage& st = in.stages[s];
        uint8_t* at = b.data() + 14 + 9 * s;
        const uint8_t bytes[9] = {st.enabled,  st.separateXY, st.dpiXLow, st.dpiXHigh, st.dpiYLow,
                                  st.dpiYHigh, st.red,        st.green,   st.blue};
        std::copy(std::begin(bytes), std::end(bytes), at);
    }
    b[59] = in.flag;
    PutLe16(b.data() + 60, in.width);
    PutLe16(b.data() + 62, in.height);
    // Only the first entry with a nonzero select fills bytes 64-65. With none, they stay zero.
    for (const profiles::CorrectEntry& entry : in.correct) {
        if (entry.select != 0) {
            b[64] = entry.minSq;
            b[65] = entry.pixThresh;
            break;
        }
    }
    return b;
}

std::map<int, uint8_t> BuildKeyPositionMap(std::span<const uint8_t> table, int keyCount) {
    return keytable::BuildKeyPositionMap(table, keyCount, FactoryCodes(), kNoSlot,
                                         keytable::Match::Last);
}

keytable::KeyRange MacroKeyRange() {
    return {0, INT_MAX, kNoSlot};
}

// Each word carries one field in its low 16 bits and one in its high 16 bits. The report rate
// keeps only its low byte, so a rate above 255 does not survive the round trip through FromWords.
SystemWords ToWords(const profiles::MouseSystemRecord& r) {
    SystemWords w;
    w.w0 = static_cast<uint32_t>(r.doubleClickTime) | static_cast<uint32_t>(r.mouseSpeed) << 16;
    w.w1 = static_cast<uint32_t>(r.pointerPrecision) | static_cast<uint32_t>(r.scrollPage) << 16;
    w.w2 = static_cast<uint32_t>(r.wheelScrollLines) | static_cast<uint32_t>(r.reportRate & 0xFF)
                                                           << 16;
    return w;
}

profiles::MouseSystemRecord FromWords(uint32_t w0, uint32_t w1, uint32_t w2) {
    profiles::MouseSystemRecord r;
    r.doubleClickTime = static_cast<uint16_t>(w0);
    r.mouseSpeed = static_cast<uint16_t>(w0 >> 16);
    r.pointerPrecision = static_cast<uint16_t>(w1);
    r.scrollPage = static_cast<uint16_t>(w1 >> 16);
    r.wheelScrollLines = static_cast<uint16_t>(w2);
    r.reportRate = static_cast<uint16_t>((w2 >> 16) & 0xFF);
    return r;
}

const std::array<int, 3>& ColumnLeds(int column) {
    static const std::array<std::array<int, 3>, kColumns> columns = {{
        {0, 13, -1},
        {1, 12, -1},
        {2, 11, -1},
        {3, 10, -1},
        {4, 9, -1},
        {5, 8, -1},
        {6, 14, 7},
    }};
    // Clamping makes -1 read column 0 and 9 read column 6, never past the table.
    return columns[static_cast<std::size_t>(std::clamp(column, 0, kColumns - 1))];
}

} // namespace zorvek::mouse
