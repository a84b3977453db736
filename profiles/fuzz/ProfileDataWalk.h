#pragma once

#include <string>

namespace zorvek::profiles::fuzzing {

// Binds a profile data object of each kind (keyboard, mouse, headset) to the
// files of folder: the profile "p.Json", the default profile "default.Json"
// and "noviq_light.config". Each object loads them, reads every record
// through its getters and hands it back through its setter; with save, each
// then writes its profile file as the program does.
void WalkProfileData(const std::string& folder, bool save);

} // namespace zorvek::profiles::fuzzing
