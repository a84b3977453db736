// zorvekctl's device commands: the group, what its commands share, and
// "apply", which writes the selected profile to the device as the profile
// panel does when a profile is chosen.
#include "app/zorvekctl/DeviceCommands.h"

#include "app/zorvekctl/Commands.h"
#include "app/zorvekctl/DeviceSession.h"
#include "devices/CVanterUSBDevice.h"
#include "devices/ProfileApply.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace zorvek::cli {

bool ParseRgb(const std::string& text, uint32_t& rgb) {
    std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    std::vector<uint8_t> bytes;
    if (digits.size() != 6 || !ParseHexBytes(digits, bytes))
        return false;
    rgb = static_cast<uint32_t>(bytes[0]) << 16 | bytes[1] << 8 | bytes[2];
    return true;
}

std::string RgbText(uint8_t red, uint8_t green, uint8_t blue) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", red, green, blue);
    return text;
}

int DeviceFailure(const std::string& message) {
    std::fprintf(stderr, "zorvekctl: %s\n", message.c_str());
    return kExitFailed;
}

namespace {

void PrintOutcome(const CliContext& context, const ApplyOutcome& outcome) {
    if (!context.json)
        return;
    Json::Value out(Json::objectValue);
    out["settingsWritten"] = outcome.paramsResult == 1;
    out["macroResult"] = outcome.macroResult;
    out["keysWritten"] = outcome.keysWritten && outcome.keysResult == 1;
    out["message"] = outcome.messageKey;
    out["messageValue"] = outcome.messageValue;
    PrintJson(out);
}

// Applies the selected profile; the macro-memory refusal ends the sequence
// (exit 1), macros that could not be written are a warning (the keys were
// written without them).
int RunApply(const CliContext& context) {
    if (!context.args.empty())
        return UsageError("apply takes no arguments");
    DeviceSession session;
    int status = session.Open(context);
    if (status != kExitOk)
        return status;
    ApplyOutcome outcome = ApplyProfile(session.Device());
    PrintOutcome(context, outcome);
    const std::string& name = session.Name();
    if (outcome.paramsResult != 1)
        return DeviceFailure("the settings could not be written to the " + name);
    if (std::strcmp(outcome.messageKey, "message_text_16") == 0)
        return DeviceFailure("the macros are " + std::to_string(outcome.messageValue) +
                             " events too long for the " + name +
                             "'s memory; remove at least that many actions (nothing after the "
                             "macros was written)");
    if (std::strcmp(outcome.messageKey, "message_text_7") == 0)
        std::fprintf(stderr,
                     "zorvekctl: warning: the macros could not be written to the %s; "
                     "the key settings were applied without them\n",
                     name.c_str());
    if (outcome.keysResult != 1)
        return DeviceFailure("the key settings could not be written to the " + name);
    if (!context.json)
        std::printf("profile '%s' applied to the %s\n", session.Device().GetProfileName().c_str(),
                    name.c_str());
    return kExitOk;
}

bool Handles(const std::string& name) {
    return name == "dpi" || name == "rate" || name == "light" || name == "apply";
}

int Run(const std::string& name, const CliContext& context) {
    if (name == "dpi")
        return RunDpi(context);
    if (name == "rate")
        return RunRate(context);
    if (name == "light")
        return RunLight(context);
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
    "  (--screen WxH: the screen size the settings carry; default: the primary\n"
    "   screen, 0x0 without a display)\n"};

} // namespace zorvek::cli
