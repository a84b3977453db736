/*
 * Tells whether a property has an effect here by checking its name against five unsupported ones.
 */
#include "devices/headset/audio/IAudioBackend.h"

#include <cstring>

namespace zorvek::headset::audio {

bool PropertySupported(const char* name) {
    static constexpr const char* kNone[] = {property::kSurround, property::kRoomEffect,
                                            property::kRoomEnvironment, property::kRoomSize,
                                            property::kNoiseCancel};
    // The names are compared with strcmp, so any other name, including an unknown one, counts as
    // supported.
    for (const char* n : kNone) {
        if (std::strcmp(n, name) == 0)
            return false;
    }
    return true;
}

} // namespace zorvek::headset::audio
