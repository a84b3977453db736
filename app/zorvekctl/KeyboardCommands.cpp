// zorvekctl's keyboard commands: per-key custom colours (lighting mode 20),
// the polling rate and the three lock flags, each as the keyboard page's
// control does it (stored in the profile, then written).
#include "app/zorvekctl/Commands.h"
#include "app/zorvekctl/DeviceCommands.h"
#include "app/zorvekctl/DeviceSession.h"
#include "devices/keyassign/KeyAssignActions.h"
#include "devices/keyboard/CVanterKeyboardDevice.h"
#include "devices/keyboard/KeyboardRules.h"
#include "lighting/LightHandlers.h"
#include "link/LinkResult.h"

#include <cstdio>
#include <numeric>
#include <vector>

namespace zorvek::cli {
namespace {

namespace kb = zorvek::keyboard;
using Lock = KeyboardCore::Lock;

// Pairs the word typed after "lock" with the lock it switches and with the member name that
// PrintSystem uses for the same flag in its JSON output.
struct LockName {
    const char* name;
    Lock lock;
    const char* member; // as the profile and the JSON output call it
};
// RunLock compares the typed word exactly against each name here. The three names differ, so at
// most one entry matches.
constexpr LockName kLocks[] = {
    {"win", Lock::Win, "winLock"},
    {"w", Lock::W, "wLock"},
    {"6", Lock::Key6, "key6Lock"},
};

// The downcast relies on the session holding a keyboard. Each caller in this file reaches it only
// after OpenKeyboard, which allows only the "keyboard" device, has returned kExitOk.
CVanterKeyboardDevice& Keyboard(DeviceSession& session) {
    return static_cast<CVanterKeyboardDevice&>(session.Device());
}

// Any status other than kExitOk is handed back unchanged, and the caller returns it as the
// command's exit status.
int OpenKeyboard(const CliContext& context, DeviceSession& session) {
    return session.Open(context, {"keyboard"});
}

// Only the exact lowercase words are accepted, so "On" or "1" returns false. On a false return, on
// is left false.
bool ParseOnOff(const std::string& word, bool& on) {
    on = word == "on";
    return on || word == "off";
}

// The settings the page shows beside the lighting.
void PrintSystem(const CliContext& context, CVanterKeyboardDevice& keyboard) {
    // The raw system words are read from the keyboard core and converted to a record. Each lock
    // flag is then compared with zero, so any nonzero word counts as on.
    profiles::KeyboardSystemRecord system = kb::FromWords(keyboard.Keyboard().System());
    if (context.json) {
        Json::Value out(Json::objectValue);
        out["pollingRate"] = system.pollingRate;
        out["winLock"] = system.winFlag != 0;
        out["wLock"] = system.wFlag != 0;
        out["key6Lock"] = system.key6Flag != 0;
        PrintJson(out);
        return;
    }
    std::printf("polling rate %d\nwin lock     %s\nw lock       %s\n6 lock       %s\n",
                system.pollingRate, system.winFlag ? "on" : "off", system.wFlag ? "on" : "off",
                system.key6Flag ? "on" : "off");
}

// A change the keyboard answered with result: the failure, or the profile's
// save refusal, or the state it left.
int Finish(const CliContext& context, DeviceSession& session, int result, const std::string& what) {
    // The three outcomes are checked in order. A write failure is reported first. Then a refused
    // profile save is reported. Only when both pass is the state read back and printed, so the
    // output shows what the keyboard now holds.
    if (result != link::kResultOk)
        return WriteFailure(context, session, result, what);
    if (int unsaved = SaveFailure(session); unsaved != kExitOk)
        return unsaved;
    PrintSystem(context, Keyboard(session));
    return kExitOk;
}

// polling-rate [N]
int RunPollingRate(const CliContext& context) {
    const std::vector<std::string>& args = context.args;
    // Stays 0 when no argument is given; in that case it is never used, because the empty-argument
    // branch only prints.
    unsigned long option = 0;
    if (args.size() > 1)
        return UsageError("polling-rate takes at most one argument");
    // The upper bound and the error text both come from kb::kPollingRates, so they cannot
    // disagree. Parsing happens before the device is opened, so a bad word never touches the
    // keyboard.
    if (args.size() == 1 && !ParseNumber(args[0], kb::kPollingRates - 1, option))
        return UsageError("the polling-rate option must be a number from 0 to " +
                          std::to_string(kb::kPollingRates - 1));
    DeviceSession session;
    int status = OpenKeyboard(context, session);
    if (status != kExitOk)
        return status;
    // With no argument the command only reports the current polling rate and locks. Nothing is
    // written or saved.
    if (args.empty()) {
        PrintSystem(context, Keyboard(session));
        return kExitOk;
    }
    // The cast cannot overflow, because ParseNumber has already capped option at kPollingRates -
    // 1.
    int result = Keyboard(session).Keyboard().SetPollingRate(static_cast<int>(option));
    return Finish(context, session, result, "writing the polling rate");
}

// lock win|w|6 on|off
int RunLock(const CliContext& context) {
    const std::vector<std::string>& args = context.args;
    if (args.size() != 2)
        return UsageError("lock win|w|6 on|off");
    const LockName* lock = nullptr;
    for (const LockName& l : kLocks) {
        if (args[0] == l.name)
            lock = &l;
    }
    bool on = false;
    // The lock name is checked before the on/off word. An unknown lock is therefore reported even
    // when the second word is wrong too.
    if (!lock)
        return UsageError("unknown lock '" + args[0] + "' (win, w or 6)");
    if (!ParseOnOff(args[1], on))
        return UsageError("a lock is switched 'on' or 'off'");
    DeviceSession session;
    int status = OpenKeyboard(context, session);
    if (status != kExitOk)
        return status;
    // The Lock value comes from the kLocks entry matched above. Finish then reports the write
    // result, the save result and the new state.
    int result = Keyboard(session).Keyboard().SetLockFlag(lock->lock, on);
    return Finish(context, session, result, "writing the lock flags");
}

// custom-colour KEY|all RRGGBB: the key's light (or every light) of the
// current custom-colour group takes the colour; the lighting switches to
// the custom-colour mode first, as the colours show only there.
int RunCustomColour(const CliContext& context) {
    const std::vector<std::string>& args = context.args;
    uint32_t rgb = 0;
    if (args.size() != 2)
        return UsageError("custom-colour KEY|all RRGGBB");
    // The colour is parsed before the device is opened, so a malformed colour fails without any
    // device access.
    if (!ParseRgb(args[1], rgb))
        return UsageError("the colour must be RRGGBB (hexadecimal)");
    DeviceSession session;
    int status = OpenKeyboard(context, session);
    if (status != kExitOk)
        return status;
    CVanterKeyboardDevice& keyboard = Keyboard(session);
    std::vector<int> leds;
    // "all" fills leds with every index from 0 to ledCount-1. For example, a ledCount of 5 gives
    // {0, 1, 2, 3, 4}.
    if (args[0] == "all") {
        leds.resize(static_cast<size_t>(keyboard.Core().Setup().ledCount));
        std::iota(leds.begin(), leds.end(), 0);
    } else {
        // A negative result means FindKey found no such key. The key index is also used as the
        // light index, so it must also lie below ledCount.
        int key = keyassign::FindKey(keyboard, args[0]);
        if (key < 0 || key >= keyboard.Core().Setup().ledCount)
            return UsageError("the keyboard has no key '" + args[0] +
                              "' ('zorvekctl --device keyboard keys' lists them)");
        leds.push_back(key);
    }
    // The mode is switched only when it is not already custom. An empty result from SetLightMode
    // becomes kResultNotWritten, so a refusal is reported like a failed write.
    if (lighting::LightRecordOf(keyboard).selectItem != kb::kModeCustom) {
        int result =
            lighting::SetLightMode(keyboard, kb::kModeCustom).value_or(link::kResultNotWritten);
        if (result != link::kResultOk)
            return WriteFailure(context, session, result, "switching to the custom colours");
    }
    // Unpacks 0xRRGGBB, with each cast keeping the low byte. For example, 0x12AB34 gives red 0x12,
    // green 0xAB and blue 0x34.
    Rgb colour{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
               static_cast<uint8_t>(rgb)};
    int result = keyboard.Keyboard().SetCustomColours(leds, colour);
    if (result != link::kResultOk)
        return WriteFailure(context, session, result, "writing the custom colours");
    // The save is checked only after both writes. If the colour write fails, a mode switch already
    // written stays in place.
    if (int unsaved = SaveFailure(session); unsaved != kExitOk)
        return unsaved;
    if (context.json) {
        Json::Value out(Json::objectValue);
        // The group is read after the write, so it names the custom-colour group the colour went
        // into.
        out["group"] = keyboard.Keyboard().CustomGroup();
        out["lights"] = static_cast<Json::UInt>(leds.size());
        out["colour"] = RgbText(colour.red, colour.green, colour.blue);
        PrintJson(out);
    } else {
        std::printf("custom colour %s on %zu light(s) of group %d\n",
                    RgbText(colour.red, colour.green, colour.blue).c_str(), leds.size(),
                    keyboard.Keyboard().CustomGroup());
    }
    return kExitOk;
}

// Both spellings, custom-colour and custom-color, are accepted for the same command.
bool Handles(const std::string& name) {
    return name == "custom-colour" || name == "custom-color" || name == "polling-rate" ||
           name == "lock";
}

// Run trusts that Handles has already accepted the name. Any name other than polling-rate or lock,
// including both colour spellings, reaches RunCustomColour.
int Run(const std::string& name, const CliContext& context) {
    if (name == "polling-rate")
        return RunPollingRate(context);
    if (name == "lock")
        return RunLock(context);
    return RunCustomColour(context);
}

} // namespace

// Handles filters the command names, Run dispatches them, and the text is this group's part of the
// help output.
const CommandGroup kKeyboardCommands = {
    Handles, Run,
    "  custom-colour KEY|all RRGGBB   a key's light, or every light, in the custom-colour\n"
    "                                 mode (--device keyboard, also for the two below)\n"
    "  polling-rate [N]               show the polling rate and locks, or set option 0-3\n"
    "  lock win|w|6 on|off            the Windows-key, W-key and 6-key lock flags\n"};

} // namespace zorvek::cli
