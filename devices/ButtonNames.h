#pragma once

#include <string>
#include <string_view>

namespace zorvek {

// A control name of a device picture split at its last underscore: "key_12"
// gives prefix "key_" and number 12, "light_0_5" gives "light_0_" and 5.
struct ButtonName {
    std::string prefix; // up to and including the last underscore
    int number = -1;
};

// False for a name without an underscore, or whose rest is not a decimal
// number (empty, signs, other characters, or too large).
bool ParseButtonName(std::string_view name, ButtonName& out);

} // namespace zorvek
