// zorvekctl's device commands: the group, what its commands share, and
// "apply", which writes the selected profile to the device as the profile
// panel does when a profile is chosen.
#include "app/zorvekctl/DeviceCommands.h"

#include "app/zorvekctl/Commands.h"
#include "app/zorvekctl/DeviceSession.h"
#include "common/Printable.h"
#include "devices/CVanterUSBDevice.h"
#include "devices/ProfileApply.h"
#include "link/LinkResult.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace zorvek::cli {

// Example: "#FF8000" gives 0xFF8000, with red in bits 16 to 23. Without the '#', the text must
// still be six characters long.
bool ParseRgb(const std::string& text, uint32_t& rgb) {
    std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    std::vector<uint8_t> bytes;
    if (digits.size() != 6 || !ParseHexBytes(digits, bytes))
        return false;
    // The bytes are promoted to int before shifting, so bytes[0] << 16 keeps all its bits.
    rgb = static_cast<uint32_t>(bytes[0]) << 16 | bytes[1] << 8 | bytes[2];
    return true;
}

std::string RgbText(uint8_t red, uint8_t green, uint8_t blue) {
    char text[8];
    // Six hex digits and the terminator fill the eight-byte buffer; values above 255 cannot occur
    // for uint8_t.
    std::snprintf(text, sizeof text, "%02X%02X%02X", red, green, blue);
    return text;
}

int DeviceFailure(const std::string& message) {
    std::fprintf(stderr, "zorvekctl: %s\n", message.c_str());
    return kExitFailed;
}

namespace {

// "the change could not be saved in the profile: FILE: REASON".
std::string UnsavedText(const DeviceCore::SaveRefusal& refusal) {
    return "the change could not be saved in the profile: " + refusal.path + ": " +
           profiles::ListResultText(refusal.result);
}

} // namespace

// Takes the profile save result left in the device core and builds the note from it. On kDone the
// device write failed but the profile kept the change, and "apply" can write it later. On any
// other result the note says why saving failed.
int WriteFailure(const CliContext& context, DeviceSession& session, int result,
                 const std::string& what) {
    DeviceCore::SaveRefusal refusal = session.Device().Core().TakeSaveRefusal();
    std::string note = refusal.result == profiles::ListResult::kDone
                           ? "the change is kept in the profile '" +
                                 session.Device().GetProfileName() +
                                 "'; 'zorvekctl apply' writes the profile to the " + session.Name()
                           : UnsavedText(refusal);
    // Example: what "setting the DPI" becomes "setting the DPI to the mouse: MEANING".
    return ResultFailure(context, result, what + " to the " + session.Name(), note);
}

// For a device write that succeeded: exits 0 when the profile save was not refused. Otherwise it
// reports that only the device has the change.
int SaveFailure(DeviceSession& session) {
    DeviceCore::SaveRefusal refusal = session.Device().Core().TakeSaveRefusal();
    if (refusal.result == profiles::ListResult::kDone)
        return kExitOk;
    // The whole text is escaped because the refused path comes from the data folder.
    return DeviceFailure(printable::EscapeControls(UnsavedText(refusal)) + " (the " +
                         session.Name() + " has it)");
}

namespace {

Json::Value OutcomeJson(const ApplyOutcome& outcome) {
    Json::Value out(Json::objectValue);
    // settingsWritten is true only for kResultOk. keysWritten also needs the key table to have
    // been written at all, which it is not after the macro-memory refusal.
    out["settingsWritten"] = outcome.paramsResult == link::kResultOk;
    out["macroResult"] = outcome.macroResult;
    out["keysWritten"] = outcome.keysWritten && outcome.keysResult == link::kResultOk;
    out["message"] = outcome.messageKey;
    out["messageValue"] = outcome.messageValue;
    return out;
}

// A write of the sequence failed with result: the error, with the outcome
// beside it as "outcome" (--json), or on stderr.
int ApplyFailure(const CliContext& context, const ApplyOutcome& outcome, int result,
                 const std::string& what) {
    // Plain output goes through ResultFailure without a note. JSON builds the same error and
    // message fields itself so it can add the outcome.
    if (!context.json)
        return ResultFailure(context, result, what);
    Json::Value error(Json::objectValue);
    error["error"] = result;
    error["message"] = what + ": " + link::ResultMeaning(result);
    error["outcome"] = OutcomeJson(outcome);
    PrintJson(error);
    return kExitFailed;
}

// Applies the selected profile as choosing it in the window does: the
// settings, the macros the keys use, then the key table. Exits 1 when any of
// them was not written: the macro-memory refusal ends the sequence; macros
// that could not be written leave the keys written without them.
int RunApply(const CliContext& context) {
    if (!context.args.empty())
        return UsageError("apply takes no arguments");
    DeviceSession session;
    int status = session.Open(context);
    if (status != kExitOk)
        return status;
    ApplyOutcome outcome = ApplyProfile(session.Device());
    const std::string& name = session.Name();
    // A profile that could not be read stops the command before any write.
    if (outcome.refusal != profiles::ListResult::kDone)
        return DeviceFailure(printable::EscapeControls(outcome.refusedPath) + ": " +
                             profiles::ListResultText(outcome.refusal) +
                             "; nothing was written to the " + name);
    // Settings are checked before keys, matching the order in which they were written.
    if (outcome.paramsResult != link::kResultOk)
        return ApplyFailure(context, outcome, outcome.paramsResult,
                            "writing the settings to the " + name);
    if (outcome.keysWritten && outcome.keysResult != link::kResultOk)
        return ApplyFailure(context, outcome, outcome.keysResult,
                            "writing the key settings to the " + name);
    // The outcome is printed before the macro checks below. With --json, a macro failure still
    // puts the outcome on stdout, then exits 1 with its message on stderr.
    if (context.json)
        PrintJson(OutcomeJson(outcome));
    // Message keys are compared as text. For "message_text_16", messageValue holds how many events
    // over the memory limit the macros are.
    if (std::strcmp(outcome.messageKey, "message_text_16") == 0)
        return DeviceFailure("the macros are " + std::to_string(outcome.messageValue) +
                             " events too long for the " + name +
                             "'s memory; remove at least that many actions (nothing after the "
                             "macros was written)");
    if (std::strcmp(outcome.messageKey, "message_text_7") == 0)
        return DeviceFailure("the macros could not be written to the " + name +
                             "; the key settings were applied without them");
    // The success line is for plain output only; with --json the outcome has already been printed.
    if (!context.json)
        std::printf("profile '%s' applied to the %s\n",
                    printable::EscapeControls(session.Device().GetProfileName()).c_str(),
                    name.c_str());
    return kExitOk;
}

bool Handles(const std::string& name) {
    return name == "dpi" || name == "rate" || name == "light" || name == "apply" ||
           name == "keys" || name == "key";
}

int Run(const std::string& name, const CliContext& context) {
    if (name == "dpi")
        return RunDpi(context);
    if (name == "rate")
        return RunRate(context);
    if (name == "light")
        return RunLight(context);
    if (name == "keys")
        return RunKeys(context);
    if (name == "key")
        return RunKey(context);
    // Handles admits six names and five are dispatched above, so this is "apply".
    return RunApply(context);
}

} // namespace

const CommandGroup kDeviceCommands = {
    Handles, Run,
    "  dpi                            DPI stages, active stage and DPI range (--device mouse,\n"
    "                                 the default for the commands below)\n"
    "  dpi set STAGE DPI              set a stage's DPI (stages 0-4)\n"
    "  dpi enable STAGE on|off        switch a stage on or off\n"
    "  dpi select STAGE               make a stage the active one\n"
    "  dpi colour STAGE RRGGBB        a stage's colour\n"
    "  rate [STAGE]                   show or set the report-rate stage (0-4)\n"
    "  light                          the lighting state\n"
    "  light [mode N] [brightness N] [speed N] [colour RRGGBB] [direction 0|1]\n"
    "        [multicolour 0|1]        change the lighting, in the order given\n"
    "  apply                          write the selected profile to the device\n"
    "  keys                           each key's name and function (--device mouse|keyboard)\n"
    "  key set KEY KIND [VALUES]      give a key a function (KEY: a name of 'keys' or its\n"
    "                                 number); stored in the profile, then written. KIND:\n"
    "                                 mouse left|middle|right|forward|back\n"
    "                                 swing|wheel COUNT [DIRECTION 0|1 [DELAY [SPEED]]]\n"
    "                                 dpi up|down|cycle, fire INTERVAL [SHOTS]\n"
    "                                 keyboard KEYS (key names joined by '+': LCtrl+C)\n"
    "                                 media NAME|N, system power|sleep|wake, gun 1-4\n"
    "                                 macro N [MODE 0-3 | repeat COUNT], shortcut NAME|N\n"
    "                                 off, raw KIND P1 P2\n"
    "  key reset KEY|all              a key, or every key, back to its default\n"
    "  (--screen WxH: the screen size the settings carry; default: the primary\n"
    "   screen, 0x0 without a display)\n"};

} // namespace zorvek::cli
