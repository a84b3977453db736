#pragma once

#include "update/UpdateCheck.h"

#include <vector>

namespace zorvek::core {

// A connected device as the update check sees it: the device page (the row
// of the model table) and the HID release number of the channel it is
// reached through (0 when its link is not open).
struct AttachedVersion {
    int page = -1;
    int versionNumber = 0;
    bool receiver = false; // through its receiver: the row's flag becomes -1
};

// The update targets: the model table's rows in order, the attached
// devices' numbers in their rows, the last row the program itself; rows
// without a number are left out. A page beyond the device rows is ignored;
// a later entry for a page replaces an earlier one.
std::vector<update::UpdateTarget> MakeUpdateTargets(const std::vector<AttachedVersion>& attached);

} // namespace zorvek::core
