#pragma once

namespace DuiLib {
class CControlUI;
} // namespace DuiLib

namespace zorvek::headset::audio {

// Enables or disables control and everything inside it, so that each
// control also looks the way it works (a container's flag alone stops the
// input but leaves its children's pictures as they were). Null: nothing.
void EnableTree(DuiLib::CControlUI* control, bool on);

} // namespace zorvek::headset::audio
