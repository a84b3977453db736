#pragma once

#include "devices/keyassign/Assignment.h"

#include <cstdint>

// What a key pressed on this computer is to the devices: the Linux input
// key code (evdev KEY_*, as the kernel reports it) to the HID usage the
// keyboard and the mouse store, and that usage to an assignment. Pure
// functions over one table, thread-safe.
namespace zorvek::keyassign {

// HID usage pages the devices take.
inline constexpr uint16_t kPageGenericDesktop = 0x01; // system control
inline constexpr uint16_t kPageKeyboard = 0x07;
inline constexpr uint16_t kPageConsumer = 0x0C;

struct HidUsage {
    uint16_t page = 0; // 0: none
    uint16_t usage = 0;
    friend bool operator==(const HidUsage&, const HidUsage&) = default;
};

// The usage of a Linux key code; page 0 for a code the devices have no
// usage for (and for codes outside 0..767).
HidUsage UsageOfLinuxKey(int code);

// The assignment a usage stands for: a keyboard key (a modifier as its bit),
// a consumer key, or power, sleep and wake up; kind 0 with p1 = p2 = 0 when
// none.
Assignment AssignmentOfUsage(HidUsage usage);

// Both steps: the assignment of the key with Linux key code code.
inline Assignment AssignmentOfLinuxKey(int code) {
    return AssignmentOfUsage(UsageOfLinuxKey(code));
}

} // namespace zorvek::keyassign
