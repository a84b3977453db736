/*
 * Changes one key, or all keys, in the device's working copy of key assignments, and then stores
 * that change in the profile, writes the key table, or does both. Each action copies the vector,
 * changes entries with SetCurrent and hands the whole vector back. Writes go through
 * WriteMacrosAndKeys, either asynchronously with a callback or at once, and the resulting
 * ApplyOutcome is wrapped in a KeyWrite marked done. FindKey matches names against the same named
 * keys that NamedKeys lists.
 */
#include "devices/keyassign/KeyAssignActions.h"

#include "common/Log.h"
#include "devices/CVanterUSBDevice.h"
#include "devices/keyassign/AssignmentNames.h"
#include "link/LinkResult.h"
#include "profiles/CBasicProfiledata.h"
#include "profiles/Text.h"

namespace zorvek::keyassign {

namespace {

bool InRange(CVanterUSBDevice& device, int key) {
    // The range is checked against the working copy; the stored profile may be shorter, which
    // StoreKey checks on its own.
    return key >= 0 && key < static_cast<int>(device.GetKeyAssignments().size());
}

KeyWrite Made(const ApplyOutcome& outcome) {
    KeyWrite w;
    // Only the ApplyOutcome part is copied; done marks that a write was attempted.
    static_cast<ApplyOutcome&>(w) = outcome;
    w.done = true;
    return w;
}

// Writes the key table from the working copy (and the macro image the keys
// play), as WriteMacrosAndKeys makes it.
void WriteKeys(CVanterUSBDevice& device, KeyDone done) {
    // The callback is moved into the lambda and called with the wrapped outcome.
    WriteMacrosAndKeys(device, true, [done = std::move(done)](const ApplyOutcome& outcome) {
        done(Made(outcome));
    });
}

// The same, made at once.
KeyWrite WriteKeysNow(CVanterUSBDevice& device) {
    return Made(WriteMacrosAndKeys(device, true));
}

} // namespace

int KeyWrite::Result() const {
    // Only the key table's result decides; if the table was not written, the result is kResultOk.
    if (keysWritten && keysResult != link::kResultOk)
        return keysResult;
    return link::kResultOk;
}

void ApplyKey(CVanterUSBDevice& device, int key, Assignment a, KeyDone done) {
    if (!InRange(device, key)) {
        // For a key out of range, done is called at once with an empty KeyWrite (done false) and
        // nothing changes.
        done({});
        return;
    }
    std::vector<profiles::KeyAssignment> keys = device.GetKeyAssignments();
    SetCurrent(keys[static_cast<size_t>(key)], a);
    device.SetKeyAssignments(keys);
    WriteKeys(device, std::move(done));
}

// Only this key changes in the profile: other keys written to the device
// but not saved stay out of it.
bool StoreKey(CVanterUSBDevice& device, int key, Assignment a) {
    if (!InRange(device, key))
        return false;
    std::vector<profiles::KeyAssignment> keys = device.GetKeyAssignments();
    SetCurrent(keys[static_cast<size_t>(key)], a);
    device.SetKeyAssignments(keys);
    // Without a profile the working copy is still changed, and true is returned with nothing
    // saved.
    if (!device.ProfileData())
        return true;
    std::vector<profiles::KeyAssignment> stored = device.GetStoredKeys();
    // A profile with fewer keys than the working copy gives a warning but still returns true; the
    // working copy keeps the change.
    if (key >= static_cast<int>(stored.size())) {
        ZLOG_WARN("keys", "the profile has no key %d; not stored", key);
        return true;
    }
    SetCurrent(stored[static_cast<size_t>(key)], a);
    device.SetStoredKeys(stored);
    device.SaveProfile();
    return true;
}

KeyWrite SetKey(CVanterUSBDevice& device, int key, Assignment a) {
    // A refused store gives an empty KeyWrite; the write happens only after the profile has been
    // saved.
    if (!StoreKey(device, key, a))
        return {};
    return WriteKeysNow(device);
}

KeyWrite ResetKeys(CVanterUSBDevice& device, int key) {
    // A negative key means every key; a non-negative key out of range is refused.
    if (key >= 0 && !InRange(device, key))
        return {};
    std::vector<profiles::KeyAssignment> keys = device.GetKeyAssignments();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (key < 0 || static_cast<int>(i) == key)
            SetCurrent(keys[i], DefaultOf(keys[i]));
    }
    device.SetKeyAssignments(keys);
    if (device.ProfileData()) {
        std::vector<profiles::KeyAssignment> stored = device.GetStoredKeys();
        // This loop uses the profile's own size, so a shorter profile resets only the keys it has.
        for (size_t i = 0; i < stored.size(); ++i) {
            if (key < 0 || static_cast<int>(i) == key)
                SetCurrent(stored[i], DefaultOf(stored[i]));
        }
        device.SetStoredKeys(stored);
        device.SaveProfile();
    }
    return WriteKeysNow(device);
}

std::vector<int> NamedKeys(CVanterUSBDevice& device) {
    std::vector<int> keys;
    int count = static_cast<int>(device.GetKeyAssignments().size());
    for (int key = 0; key < count; ++key) {
        if (!KeyNameKey(device.GetDeviceType(), key).empty() && device.HasKeySlot(key))
            keys.push_back(key);
    }
    return keys;
}

int FindKey(CVanterUSBDevice& device, const std::string& name) {
    std::vector<int> keys = NamedKeys(device);
    // Only up to three digits count as a number, which keeps stoi within int range; "1000" can
    // match only as a name.
    bool number = !name.empty() && name.size() <= 3;
    for (char c : name)
        number = number && c >= '0' && c <= '9';
    // Only named keys take part, in key order: the first whose number, short name or language key
    // equals name wins, so "esc" matches the short name "Esc".
    for (int key : keys) {
        if (number && std::stoi(name) == key)
            return key;
        std::string languageKey = KeyNameKey(device.GetDeviceType(), key);
        if (profiles::EqualsNoCase(name, ShortKeyName(languageKey)) ||
            profiles::EqualsNoCase(name, languageKey))
            return key;
    }
    return -1;
}

} // namespace zorvek::keyassign
