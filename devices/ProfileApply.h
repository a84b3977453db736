#pragma once

#include "profiles/ProfileResult.h"

#include <functional>
#include <string>

namespace zorvek {

class CVanterUSBDevice;

// What applying the selected profile to a device came to, for the window's
// messages and the command line.
struct ApplyOutcome {
    int paramsResult = 0; // WriteParams(0, 0)
    // WriteMacros: 0 written (or nothing to write), negative failed, > 0
    // how far the macros are over the device's memory.
    int macroResult = 0;
    bool keysWritten = false; // WriteProfileKeys(0) ran
    int keysResult = 0;
    // WriteProfileKeys2(0): the second key layer of a keyboard whose profile
    // has one; 0 without anything sent otherwise.
    int secondKeysResult = 0;
    // The message the user sees: empty, "message_text_7" (macros not
    // written, keys written anyway) or "message_text_16" (formatted with
    // messageValue; nothing after the macros was written).
    const char* messageKey = "";
    int messageValue = 0;
    // The profile's file cannot be read (not kDone): nothing was loaded or
    // written, and the file is left as it is.
    profiles::ListResult refusal = profiles::ListResult::kDone;
    std::string refusedPath;
};

using ApplyDone = std::function<void(const ApplyOutcome&)>;

// Applies the profile named by the device's current profile id: loads it,
// drops key assignments to missing macros, refreshes the page, writes the
// settings, the macros the keys use, the key table and the second key layer,
// in that order (the pad and the headset, which have no keys, stop after the macros). A profile
// file that exists but cannot be read (no permission, a folder in its place, over the size limit)
// is refused before anything is loaded: the device would otherwise get the default profile in its
// place.
// Loading happens on the caller's thread; the writes are built there from
// the loaded state and made as one operation of the device's writer: from
// the window's thread they go to the writer's thread and done gets the
// outcome on the window's thread once they are over (never if the device has
// gone by then); from other threads they are made at once and done runs
// before this returns.
void ApplyProfile(CVanterUSBDevice& device, ApplyDone done);
// The same, made at once on any thread, for callers that need the outcome
// now (the command line).
ApplyOutcome ApplyProfile(CVanterUSBDevice& device);

// The last part of applying a profile, also what a changed key needs: the
// macros the keys play, then the key table. Macros over the device's memory
// end it there ("message_text_16"); macros that could not be written leave
// the keys written without them ("message_text_7"). With onlyWhenPlayed the
// macro memory is left alone while no key plays a macro. Made as
// ApplyProfile's writes are.
void WriteMacrosAndKeys(CVanterUSBDevice& device, bool onlyWhenPlayed, ApplyDone done);
// The same, made at once on any thread.
ApplyOutcome WriteMacrosAndKeys(CVanterUSBDevice& device, bool onlyWhenPlayed);

} // namespace zorvek
