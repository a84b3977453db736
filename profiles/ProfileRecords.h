#pragma once

#include <cstdint>
#include <string>

// The fixed in-memory records a profile's sections are read into. All are
// plain data; byte records keep the byte order the device code relies on.
namespace zorvek::profiles {

// "LightInfo": the lighting state of a device, 14 bytes.
struct LightRecord {
    std::uint8_t selectItem = 0;  // 0 "SelectItem": lighting mode index
    std::uint8_t light = 0;       // 1 "Light": brightness
    std::uint8_t speed = 0;       // 2 "Speed"
    std::uint8_t fx = 0;          // 3 "Fx": direction
    std::uint8_t multiColor = 0;  // 4 "MultiColor" (0 or 1)
    std::uint8_t red = 0;         // 5 "Red"
    std::uint8_t green = 0;       // 6 "Green"
    std::uint8_t blue = 0;        // 7 "Blue"
    std::uint8_t unused[3] = {};  // 8..10 not stored
    std::uint8_t zzccLedMode = 0; // 11 "ZZCCLedMode": keyboard sub-mode
    std::uint8_t customGroup = 0; // 12 "CustomGroup"
    std::uint8_t oldLedMode = 0;  // 13 "OldLedmode"
};
static_assert(sizeof(LightRecord) == 14);

// "AudioLightInfo" (keyboard): the music lighting state, 9 bytes.
struct AudioLightRecord {
    std::uint8_t audioMode = 0;                      // "AudioMode"
    std::uint8_t bkRed = 0, bkGreen = 0, bkBlue = 0; // "BkColorR/G/B"
    std::uint8_t fgRed = 0, fgGreen = 0, fgBlue = 0; // "FgColorR/G/B"
    std::uint8_t multiColor = 0;                     // "7ColorFlags" (0 or 1)
    std::uint8_t colorType = 0;                      // "ColorTypeFlags" (0 or 1)
};
static_assert(sizeof(AudioLightRecord) == 9);

// One element of "LightList", in the 14-byte LightRecord layout.
struct LightListEntry {
    std::uint8_t mode = 0;                     // "LEDREGMode"
    std::uint8_t brightness = 0;               // "LEDBrightness"
    std::uint8_t speed = 0;                    // "LEDSpeed"
    std::uint8_t direction = 0;                // "LEDDirection" (0 or 1)
    std::uint8_t multiColor = 0;               // "LEDMultiColor" (0 or 1)
    std::uint8_t red = 0, green = 0, blue = 0; // "red", "green", "blue"
    std::uint8_t unused8 = 0, unused9 = 0;
    std::uint8_t present = 0; // 1 for an element that was present
    std::uint8_t unused11[3] = {};
};
static_assert(sizeof(LightListEntry) == 14);

// One step of a custom lighting effect file ("LEDEffectList").
struct LightEffectStep {
    std::uint8_t mode = 0, brightness = 0, speed = 0, direction = 0, multiColor = 0;
    std::uint8_t red = 0, green = 0, blue = 0;
    std::uint32_t time = 0;  // "Time": duration in milliseconds
    std::uint32_t cycle = 0; // "Cyle"
};

// One "KeyList" element: the key's assignment and its default, three bytes
// each (assignment type, parameter 1, parameter 2).
struct KeyAssignment {
    std::uint16_t key = 0;
    std::uint8_t assignment[3] = {};
    std::uint16_t defaultKey = 0;
    std::uint8_t defaultAssignment[3] = {};
};

// "SystemStages", keyboard form.
struct KeyboardSystemRecord {
    std::uint16_t repeat = 0, repeatDelay = 0, key6Flag = 0, pollingRate = 0, wFlag = 0,
                  winFlag = 0;
};

// "SystemStages", mouse form, with "ReportStages"/"StageActive" as sixth value.
struct MouseSystemRecord {
    std::uint16_t doubleClickTime = 0, mouseSpeed = 0, pointerPrecision = 0, scrollPage = 0,
                  wheelScrollLines = 0, reportRate = 0;
};

// One "StageDPIs" element, 9 bytes; DPI values low byte first.
struct DpiStage {
    std::uint8_t enabled = 0;               // "StageActive"
    std::uint8_t separateXY = 0;            // "StageXY"
    std::uint8_t dpiXLow = 0, dpiXHigh = 0; // "StageDPIX"
    std::uint8_t dpiYLow = 0, dpiYHigh = 0; // "StageDPIY"
    std::uint8_t red = 0, green = 0, blue = 0;

    std::uint16_t DpiX() const { return static_cast<std::uint16_t>(dpiXLow | dpiXHigh << 8); }
    std::uint16_t DpiY() const { return static_cast<std::uint16_t>(dpiYLow | dpiYHigh << 8); }
};
static_assert(sizeof(DpiStage) == 9);

// One "CorrectInfo" element (mouse).
struct CorrectEntry {
    std::uint8_t pixThresh = 0, minSq = 0, select = 0;
    std::string name; // "CorrectName", UTF-8
};

// "SystemSetStages" (headset).
struct HeadsetSystemRecord {
    std::int32_t magicEnable = 0, magicType = 0, eqType = 0, customEqSelectIndex = 0;
    std::int32_t micInSelect = 0, micInValue = 0, micMonitorSelect = 0, micMonitorValue = 0;
};

// One custom lighting colour of a keyboard LED.
struct LedColor {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
};

} // namespace zorvek::profiles
