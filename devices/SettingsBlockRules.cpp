/*
 * Maps lighting modes and speed steps to and from the bytes the settings blocks hold.
 */
#include "devices/SettingsBlockRules.h"

#include <algorithm>
#include <cstddef>

namespace zorvek::settings {

uint8_t EffectCodeOf(const std::vector<int>& modeCodes, int mode, int modeLimit) {
    // With codes {5, 7} and a limit of 4, mode 1 sends 7 and mode 3 sends 5.
    if (mode >= 0 && mode < modeLimit && mode < static_cast<int>(modeCodes.size()))
        return static_cast<uint8_t>(modeCodes[static_cast<std::size_t>(mode)]);
    return modeCodes.empty() ? 0 : static_cast<uint8_t>(modeCodes[0]);
}

uint8_t ModeOfEffectCode(const std::vector<int>& modeCodes, uint8_t code) {
    for (std::size_t i = 0; i < modeCodes.size(); ++i) {
        if (modeCodes[i] == code)
            return static_cast<uint8_t>(i);
    }
    return code;
}

uint8_t SpeedByteOf(uint8_t speedStep) {
    return static_cast<uint8_t>(4 - std::min<uint8_t>(speedStep, 4));
}

uint8_t SpeedStepOf(uint8_t speedByte) {
    // Since 4 - (4 - s) = s, the same mapping inverts itself.
    return SpeedByteOf(speedByte);
}

} // namespace zorvek::settings
