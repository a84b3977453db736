#pragma once

#include "devices/ProfileApply.h"
#include "devices/keyassign/Assignment.h"

#include <functional>
#include <string>
#include <vector>

namespace zorvek {
class CVanterUSBDevice;
}

// What becomes of a key's new function: written to the device, stored in
// the profile, or both, for the key-setting panel's buttons and zorvekctl
// alike. Each works on the device's working copy of its key assignments
// (CVanterUSBDevice::GetKeyAssignments); keys out of its range are refused.
// User-interface thread (or the command line's).
namespace zorvek::keyassign {

// What writing the key table came to: the macro image first whenever a key
// plays a macro (the table numbers macros by their place in it), then the
// table, as applying a profile writes them (ApplyOutcome's macro and key
// fields and message).
struct KeyWrite : ApplyOutcome {
    bool done = false; // false: the key is out of range, nothing happened
    // The first failing write result (1 when every write was taken), for
    // the window's notices.
    int Result() const;
};

using KeyDone = std::function<void(const KeyWrite&)>;

// The key takes a in the working copy and the device's key table is
// written (the macro memory first whenever a key plays a macro: the table
// numbers macros by their place in it). The profile is not changed. The
// writes are made as WriteMacrosAndKeys makes them: from the window's
// thread done gets the outcome there once they are over.
void ApplyKey(CVanterUSBDevice& device, int key, Assignment a, KeyDone done);
// The key takes a in the working copy and in the profile, which is saved;
// nothing is written to the device. False for a key out of range.
bool StoreKey(CVanterUSBDevice& device, int key, Assignment a);
// Both: stored, then written at once (zorvekctl's "key set").
KeyWrite SetKey(CVanterUSBDevice& device, int key, Assignment a);
// Every key (key < 0) or one key back to its default: stored and written at
// once.
KeyWrite ResetKeys(CVanterUSBDevice& device, int key);

// The logical keys of the device that have a name and a slot on the device,
// in key order.
std::vector<int> NamedKeys(CVanterUSBDevice& device);
// The logical key a name stands for: a key name as zorvekctl takes it ("Esc",
// "num enter", "left"; case does not matter) or a key number; -1 when none.
int FindKey(CVanterUSBDevice& device, const std::string& name);

} // namespace zorvek::keyassign
