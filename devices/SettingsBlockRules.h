#pragma once

#include <cstdint>
#include <vector>

// What the settings blocks of the keyboard, the mouse and the mouse pad share:
// the lighting mode travels as the device's effect code and the speed as
// 4 - step. Pure functions, thread-safe.
namespace zorvek::settings {

// The device effect code of a lighting mode index: modes at or above
// modeLimit, and modes without a code, send the code of mode 0 (0 without
// any code).
uint8_t EffectCodeOf(const std::vector<int>& modeCodes, int mode, int modeLimit);
// The lighting mode index of a device effect code: the first mode with that
// code, else the code itself.
uint8_t ModeOfEffectCode(const std::vector<int>& modeCodes, uint8_t code);
// Speed step and the byte the device stores (4 - step); both stay in 0..4.
uint8_t SpeedByteOf(uint8_t speedStep);
uint8_t SpeedStepOf(uint8_t speedByte);

} // namespace zorvek::settings
