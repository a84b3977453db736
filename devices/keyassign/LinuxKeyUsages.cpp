#include "devices/keyassign/LinuxKeyUsages.h"

#include <iterator>

namespace zorvek::keyassign {

namespace {

struct Row {
    uint16_t code; // evdev KEY_* (linux/input-event-codes.h)
    uint16_t page;
    uint16_t usage;
};

constexpr uint16_t K = kPageKeyboard;
constexpr uint16_t C = kPageConsumer;
constexpr uint16_t G = kPageGenericDesktop;

// Each key code with the usage the kernel's HID input layer reports it
// for; where several usages report one code (the ISO "#" and "\" keys both
// give KEY_BACKSLASH), the usual one. Media keys are consumer usages, as
// the devices store them.
constexpr Row kRows[] = {
    {1, K, 0x29},    // ESC
    {2, K, 0x1E},    // 1
    {3, K, 0x1F},    // 2
    {4, K, 0x20},    // 3
    {5, K, 0x21},    // 4
    {6, K, 0x22},    // 5
    {7, K, 0x23},    // 6
    {8, K, 0x24},    // 7
    {9, K, 0x25},    // 8
    {10, K, 0x26},   // 9
    {11, K, 0x27},   // 0
    {12, K, 0x2D},   // MINUS
    {13, K, 0x2E},   // EQUAL
    {14, K, 0x2A},   // BACKSPACE
    {15, K, 0x2B},   // TAB
    {16, K, 0x14},   // Q
    {17, K, 0x1A},   // W
    {18, K, 0x08},   // E
    {19, K, 0x15},   // R
    {20, K, 0x17},   // T
    {21, K, 0x1C},   // Y
    {22, K, 0x18},   // U
    {23, K, 0x0C},   // I
    {24, K, 0x12},   // O
    {25, K, 0x13},   // P
    {26, K, 0x2F},   // LEFTBRACE
    {27, K, 0x30},   // RIGHTBRACE
    {28, K, 0x28},   // ENTER
    {29, K, 0xE0},   // LEFTCTRL
    {30, K, 0x04},   // A
    {31, K, 0x16},   // S
    {32, K, 0x07},   // D
    {33, K, 0x09},   // F
    {34, K, 0x0A},   // G
    {35, K, 0x0B},   // H
    {36, K, 0x0D},   // J
    {37, K, 0x0E},   // K
    {38, K, 0x0F},   // L
    {39, K, 0x33},   // SEMICOLON
    {40, K, 0x34},   // APOSTROPHE
    {41, K, 0x35},   // GRAVE
    {42, K, 0xE1},   // LEFTSHIFT
    {43, K, 0x31},   // BACKSLASH
    {44, K, 0x1D},   // Z
    {45, K, 0x1B},   // X
    {46, K, 0x06},   // C
    {47, K, 0x19},   // V
    {48, K, 0x05},   // B
    {49, K, 0x11},   // N
    {50, K, 0x10},   // M
    {51, K, 0x36},   // COMMA
    {52, K, 0x37},   // DOT
    {53, K, 0x38},   // SLASH
    {54, K, 0xE5},   // RIGHTSHIFT
    {55, K, 0x55},   // KPASTERISK
    {56, K, 0xE2},   // LEFTALT
    {57, K, 0x2C},   // SPACE
    {58, K, 0x39},   // CAPSLOCK
    {59, K, 0x3A},   // F1
    {60, K, 0x3B},   // F2
    {61, K, 0x3C},   // F3
    {62, K, 0x3D},   // F4
    {63, K, 0x3E},   // F5
    {64, K, 0x3F},   // F6
    {65, K, 0x40},   // F7
    {66, K, 0x41},   // F8
    {67, K, 0x42},   // F9
    {68, K, 0x43},   // F10
    {69, K, 0x53},   // NUMLOCK
    {70, K, 0x47},   // SCROLLLOCK
    {71, K, 0x5F},   // KP7
    {72, K, 0x60},   // KP8
    {73, K, 0x61},   // KP9
    {74, K, 0x56},   // KPMINUS
    {75, K, 0x5C},   // KP4
    {76, K, 0x5D},   // KP5
    {77, K, 0x5E},   // KP6
    {78, K, 0x57},   // KPPLUS
    {79, K, 0x59},   // KP1
    {80, K, 0x5A},   // KP2
    {81, K, 0x5B},   // KP3
    {82, K, 0x62},   // KP0
    {83, K, 0x63},   // KPDOT
    {85, K, 0x94},   // ZENKAKUHANKAKU
    {86, K, 0x64},   // 102ND
    {87, K, 0x44},   // F11
    {88, K, 0x45},   // F12
    {89, K, 0x87},   // RO
    {90, K, 0x92},   // KATAKANA
    {91, K, 0x93},   // HIRAGANA
    {92, K, 0x8A},   // HENKAN
    {93, K, 0x88},   // KATAKANAHIRAGANA
    {94, K, 0x8B},   // MUHENKAN
    {95, K, 0x8C},   // KPJPCOMMA
    {96, K, 0x58},   // KPENTER
    {97, K, 0xE4},   // RIGHTCTRL
    {98, K, 0x54},   // KPSLASH
    {99, K, 0x46},   // SYSRQ (Print Screen)
    {100, K, 0xE6},  // RIGHTALT
    {102, K, 0x4A},  // HOME
    {103, K, 0x52},  // UP
    {104, K, 0x4B},  // PAGEUP
    {105, K, 0x50},  // LEFT
    {106, K, 0x4F},  // RIGHT
    {107, K, 0x4D},  // END
    {108, K, 0x51},  // DOWN
    {109, K, 0x4E},  // PAGEDOWN
    {110, K, 0x49},  // INSERT
    {111, K, 0x4C},  // DELETE
    {113, C, 0xE2},  // MUTE
    {114, C, 0xEA},  // VOLUMEDOWN
    {115, C, 0xE9},  // VOLUMEUP
    {116, G, 0x81},  // POWER
    {117, K, 0x67},  // KPEQUAL
    {119, K, 0x48},  // PAUSE
    {121, K, 0x85},  // KPCOMMA
    {122, K, 0x90},  // HANGEUL
    {123, K, 0x91},  // HANJA
    {124, K, 0x89},  // YEN
    {125, K, 0xE3},  // LEFTMETA
    {126, K, 0xE7},  // RIGHTMETA
    {127, K, 0x65},  // COMPOSE (the menu key)
    {128, C, 0x226}, // STOP (browser)
    {139, K, 0x65},  // MENU
    {140, C, 0x192}, // CALC
    {142, G, 0x82},  // SLEEP
    {143, G, 0x83},  // WAKEUP
    {144, C, 0x194}, // FILE (local machine browser)
    {155, C, 0x18A}, // MAIL
    {156, C, 0x22A}, // BOOKMARKS
    {157, C, 0x194}, // COMPUTER
    {158, C, 0x224}, // BACK
    {159, C, 0x225}, // FORWARD
    {163, C, 0xB5},  // NEXTSONG
    {164, C, 0xCD},  // PLAYPAUSE
    {165, C, 0xB6},  // PREVIOUSSONG
    {166, C, 0xB7},  // STOPCD
    {171, C, 0x183}, // CONFIG (media player)
    {172, C, 0x223}, // HOMEPAGE
    {173, C, 0x227}, // REFRESH
    {183, K, 0x68},  // F13
    {184, K, 0x69},  // F14
    {185, K, 0x6A},  // F15
    {186, K, 0x6B},  // F16
    {187, K, 0x6C},  // F17
    {188, K, 0x6D},  // F18
    {189, K, 0x6E},  // F19
    {190, K, 0x6F},  // F20
    {191, K, 0x70},  // F21
    {192, K, 0x71},  // F22
    {193, K, 0x72},  // F23
    {194, K, 0x73},  // F24
    {210, K, 0x46},  // PRINT
    {217, C, 0x221}, // SEARCH
    {226, C, 0x183}, // MEDIA
};

constexpr bool Ascending() {
    for (size_t i = 1; i < std::size(kRows); ++i) {
        if (kRows[i - 1].code >= kRows[i].code)
            return false;
    }
    return true;
}
static_assert(Ascending(), "one row per key code, in code order");

// The first and last keyboard usages of the modifiers (left Ctrl .. right
// Win): their bit is 1 << (usage - first).
constexpr uint16_t kFirstModifier = 0xE0;
constexpr uint16_t kLastModifier = 0xE7;

} // namespace

HidUsage UsageOfLinuxKey(int code) {
    for (const Row& row : kRows) {
        if (row.code == code)
            return {row.page, row.usage};
    }
    return {};
}

Assignment AssignmentOfUsage(HidUsage u) {
    switch (u.page) {
    case kPageKeyboard:
        if (u.usage >= kFirstModifier && u.usage <= kLastModifier)
            return {kind::kKeyboard, static_cast<uint8_t>(1u << (u.usage - kFirstModifier)), 0};
        if (u.usage == 0 || u.usage > 0xFF)
            return {};
        return {kind::kKeyboard, 0, static_cast<uint8_t>(u.usage)};
    case kPageConsumer:
        if (u.usage == 0)
            return {};
        return {kind::kConsumer, static_cast<uint8_t>(u.usage & 0xFF),
                static_cast<uint8_t>(u.usage >> 8)};
    case kPageGenericDesktop:
        // System power down, sleep and wake up.
        if (u.usage >= 0x81 && u.usage <= 0x83)
            return {kind::kSystem, static_cast<uint8_t>(1u << (u.usage - 0x81)), 0};
        return {};
    default:
        return {};
    }
}

} // namespace zorvek::keyassign
