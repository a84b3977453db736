#include "devices/ButtonNames.h"

namespace zorvek {

// Splits a name at its last underscore into a prefix and a decimal number, and writes to out only
// on success.
bool ParseButtonName(std::string_view name, ButtonName& out) {
    size_t underscore = name.rfind('_');
    if (underscore == std::string_view::npos)
        return false;
    std::string_view digits = name.substr(underscore + 1);
    // Six digits at most keep the number within 999999, so the sum below cannot overflow an int.
    if (digits.empty() || digits.size() > 6)
        return false;
    int number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    out.prefix = std::string(name.substr(0, underscore + 1));
    out.number = number;
    return true;
}

} // namespace zorvek
