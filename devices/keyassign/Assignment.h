#pragma once

#include "profiles/ProfileRecords.h"

#include <cstdint>

// The function of one key as the keyboard and the mouse store it: three
// bytes (kind, parameter 1, parameter 2), the element of every key table.
// The profile keeps the same bytes as one integer, kind << 16 | p1 << 8 | p2.
namespace zorvek::keyassign {

// The kinds of assignment (byte 0).
namespace kind {
inline constexpr uint8_t kNone = 0x00;        // the key does nothing
inline constexpr uint8_t kMouseButton = 0x10; // p1: button bits
inline constexpr uint8_t kSwing = 0x11;       // p1: delay << 4 | speed; p2: count, bit 7 direction
inline constexpr uint8_t kWheel = 0x12;    // p1: delay << 4 | speed; p2: count (two's complement)
inline constexpr uint8_t kDpi = 0x13;      // p1: 1 up, 2 down, 3 cycle
inline constexpr uint8_t kFire = 0x14;     // p1: interval (at least 10), p2: shots
inline constexpr uint8_t kDpiShift = 0x16; // device-defined parameters
inline constexpr uint8_t kKeyboard = 0x20; // p1: modifier bits, p2: keyboard usage
inline constexpr uint8_t kShowWindow = 0x23;
inline constexpr uint8_t kConsumer = 0x30;    // p1, p2: consumer usage, low byte first
inline constexpr uint8_t kSystem = 0x40;      // p1: 1 power, 2 sleep, 4 wake up
inline constexpr uint8_t kMacro = 0x70;       // p1: macro, p2: play mode 0..3
inline constexpr uint8_t kMacroRepeat = 0x71; // p1: macro, p2: repeat count
inline constexpr uint8_t kGun = 0x72;         // p1: gun 0..3
inline constexpr uint8_t kSpecial = 0xA0;     // p1: 0x01 Fn, 0x1B game mode, ...
inline constexpr uint8_t kMKey = 0xD0;        // p1: 0xA2, p2: 1..5
} // namespace kind

// Modifier bits of a keyboard assignment (parameter 1).
namespace modifier {
inline constexpr uint8_t kLeftCtrl = 0x01;
inline constexpr uint8_t kLeftShift = 0x02;
inline constexpr uint8_t kLeftAlt = 0x04;
inline constexpr uint8_t kLeftWin = 0x08;
inline constexpr uint8_t kRightCtrl = 0x10;
inline constexpr uint8_t kRightShift = 0x20;
inline constexpr uint8_t kRightAlt = 0x40;
inline constexpr uint8_t kRightWin = 0x80;
} // namespace modifier

struct Assignment {
    uint8_t kind = 0;
    uint8_t p1 = 0;
    uint8_t p2 = 0;
    friend bool operator==(const Assignment&, const Assignment&) = default;
};

// The profile's integer form, and back (bits above 23 are ignored).
constexpr uint32_t Pack(Assignment a) {
    return static_cast<uint32_t>(a.kind) << 16 | static_cast<uint32_t>(a.p1) << 8 | a.p2;
}
constexpr Assignment Unpack(uint32_t value) {
    return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value)};
}

// The current and the default assignment of a key record.
inline Assignment CurrentOf(const profiles::KeyAssignment& record) {
    return {record.assignment[0], record.assignment[1], record.assignment[2]};
}
inline Assignment DefaultOf(const profiles::KeyAssignment& record) {
    return {record.defaultAssignment[0], record.defaultAssignment[1], record.defaultAssignment[2]};
}
inline void SetCurrent(profiles::KeyAssignment& record, Assignment a) {
    record.assignment[0] = a.kind;
    record.assignment[1] = a.p1;
    record.assignment[2] = a.p2;
}

inline bool IsMacro(Assignment a) {
    return a.kind == kind::kMacro || a.kind == kind::kMacroRepeat;
}

} // namespace zorvek::keyassign
