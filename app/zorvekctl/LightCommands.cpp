// zorvekctl's lighting command: show the lighting state, or change it word
// pair by word pair in the order given, each change as the lighting panel's
// control does it (stored, then written to the device).
#include "app/zorvekctl/DeviceCommands.h"
#include "app/zorvekctl/DeviceSession.h"
#include "common/HexText.h"
#include "devices/CVanterUSBDevice.h"
#include "devices/headset/CVanterHS6533Device.h"
#include "lighting/LightHandlers.h"
#include "link/LinkResult.h"

#include <cstdio>
#include <vector>

namespace zorvek::cli {
namespace {

// Each value is one setting of the light record that a word pair can change. Mode, Brightness,
// Speed, Colour, Direction and Multicolour each map to one setter call in Apply.
enum class Field { Mode, Brightness, Speed, Colour, Direction, Multicolour };

// One word pair: the field and its value.
struct Change {
    Field field;
    // Holds either a number already checked against its field's maximum, or a colour as 0xRRGGBB
    // from ParseRgb.
    uint32_t value;
};

// Field name, its largest value (colours are parsed apart).
struct FieldName {
    const char* name;
    Field field;
    // Inclusive upper bound given to ParseNumber. It is 0 for the colour entries, which
    // ParseChanges never checks against a maximum.
    unsigned long max;
};
// Both spellings of colour and multicolour map to the same Field, so either word makes the same
// change.
constexpr FieldName kFields[] = {
    {"mode", Field::Mode, 255},
    {"brightness", Field::Brightness, 4},
    {"speed", Field::Speed, 4},
    {"colour", Field::Colour, 0},
    {"color", Field::Colour, 0},
    {"direction", Field::Direction, 1},
    {"multicolour", Field::Multicolour, 1},
    {"multicolor", Field::Multicolour, 1},
};

// Every pair is checked before the device is opened. Changes are appended in the order given and
// repeats are kept. For example, "brightness 1 brightness 3" writes 1 and then 3.
int ParseChanges(const std::vector<std::string>& args, std::vector<Change>& changes) {
    // Rejecting an odd count up front guarantees that args[i + 1] exists for every name word.
    if (args.size() % 2 != 0)
        return UsageError("light takes word pairs, e.g. light mode 3 brightness 4");
    for (size_t i = 0; i < args.size(); i += 2) {
        const FieldName* known = nullptr;
        for (const FieldName& f : kFields) {
            if (args[i] == f.name)
                known = &f;
        }
        if (!known)
            return UsageError("unknown light setting '" + args[i] + "'");
        Change change{known->field, 0};
        unsigned long number = 0;
        if (known->field == Field::Colour) {
            if (!ParseRgb(args[i + 1], change.value))
                return UsageError("the colour must be RRGGBB (hexadecimal)");
        } else if (ParseNumber(args[i + 1], known->max, number)) {
            change.value = static_cast<uint32_t>(number);
        } else {
            return UsageError(args[i] + " must be a number from 0 to " +
                              std::to_string(known->max));
        }
        changes.push_back(change);
    }
    return kExitOk;
}

// A mode the panel's mode list offers: one of the kind's modes, not hidden.
bool OfferedMode(CVanterUSBDevice& device, uint32_t mode) {
    // The mode must index the mode-name list. The visibility list may be shorter, and modes past
    // its end count as visible. With six names and visible {1,0,1,1}, mode 1 is refused, mode 5 is
    // offered and mode 6 is refused.
    const std::vector<std::string>& names = device.Names().defaultLights;
    const std::vector<int>& visible = device.Names().defaultVisible;
    return mode < names.size() && (mode >= visible.size() || visible[mode] != 0);
}

// Stores the change and writes it; returns the write's result code.
int Apply(CVanterUSBDevice& device, const Change& change) {
    // The cast cannot overflow for numbers, because each is at most 255. Colours are passed from
    // change.value directly instead.
    int value = static_cast<int>(change.value);
    lighting::LightWrite write;
    switch (change.field) {
    case Field::Mode:
        write = lighting::SetLightMode(device, value);
        break;
    case Field::Brightness:
        write = lighting::SetBrightness(device, value);
        break;
    case Field::Speed:
        write = lighting::SetSpeed(device, value);
        break;
    case Field::Colour:
        // The top byte is set to 0xFF above the parsed RGB. For example, 0x12AB34 becomes
        // 0xFF12AB34.
        write = lighting::SetLightColour(device, 0xFF000000u | change.value);
        break;
    case Field::Direction:
        write = lighting::SetDirection(device, value);
        break;
    case Field::Multicolour:
        // Any nonzero value switches multicolour on; the parser allows only 0 or 1 here.
        write = lighting::SetMulticolour(device, value != 0);
        break;
    }
    // The words were checked against the same ranges: a refusal is not expected.
    return write.value_or(link::kResultNotWritten);
}

void PrintLight(const CliContext& context, CVanterUSBDevice& device) {
    // All printed values come from this one record, read after any changes have been applied.
    profiles::LightRecord r = lighting::LightRecordOf(device);
    const std::vector<std::string>& names = device.Names().defaultLights;
    // A selectItem past the name list prints as "unknown" in text output, and as an empty modeName
    // in JSON.
    std::string name = r.selectItem < names.size() ? names[r.selectItem] : std::string();
    std::string colour = RgbText(r.red, r.green, r.blue);
    if (context.json) {
        Json::Value out(Json::objectValue);
        out["mode"] = r.selectItem;
        out["modeName"] = name;
        out["brightness"] = r.light;
        out["speed"] = r.speed;
        out["colour"] = colour;
        out["direction"] = r.fx;
        out["multicolour"] = r.multiColor;
        PrintJson(out);
        return;
    }
    std::printf("mode         %d (%s)\nbrightness   %d\nspeed        %d\ncolour       %s\n"
                "direction    %d\nmulticolour  %d\n",
                r.selectItem, name.empty() ? "unknown" : name.c_str(), r.light, r.speed,
                colour.c_str(), r.fx, r.multiColor);
}

} // namespace

int RunLight(const CliContext& context) {
    std::vector<Change> changes;
    int status = ParseChanges(context.args, changes);
    if (status != kExitOk)
        return status;
    DeviceSession session;
    // The light command works on any of these four devices. The session decides which one opens.
    status = session.Open(context, {"mouse", "keyboard", "pad", "headset"});
    if (status != kExitOk)
        return status;
    CVanterUSBDevice& device = session.Device();
    // Every requested mode is checked before the first write. A bad mode anywhere in the list
    // therefore leaves the device untouched.
    for (const Change& change : changes) {
        if (change.field == Field::Mode && !OfferedMode(device, change.value))
            return UsageError("mode " + std::to_string(change.value) +
                              " is not a lighting mode of the " + session.Name() +
                              " (see 'light' for the current one)");
    }
    // Each change is written before the next one; the first that fails ends
    // the command.
    for (const Change& change : changes) {
        // Each change is written and its profile save checked before the next change. Changes that
        // succeeded before a failure stay applied.
        int result = Apply(device, change);
        if (result != link::kResultOk)
            return WriteFailure(context, session, result, "writing the lighting");
        if (int unsaved = SaveFailure(session); unsaved != kExitOk)
            return unsaved;
    }
    PrintLight(context, device);
    return kExitOk;
}

int RunLeds(const CliContext& context) {
    if (!context.args.empty())
        return UsageError("leds takes no arguments");
    // Only the --device word is checked here, before anything is opened. Without "--device
    // headset" the command is a usage error.
    if (context.device != "headset")
        return UsageError("leds needs --device headset (the only device whose LEDs the host "
                          "drives)");
    DeviceSession session;
    int status = session.Open(context, {"headset"});
    if (status != kExitOk)
        return status;
    // Dereferencing is tied to the session opening only the headset kind, as requested on the line
    // above.
    CVanterHS6533Device& headset = *session.Headset();
    int written = headset.SendLightFrame();
    headset::LedFrame frame{};
    // LastFrame copies the reports of the frame just sent. The failed count is the frame size
    // minus the reports taken. For example, 3 reports with 2 taken gives 1 failed.
    headset.Leds().LastFrame(frame);
    int failed = static_cast<int>(frame.size()) - written;
    if (context.json) {
        Json::Value out(Json::objectValue);
        Json::Value reports(Json::arrayValue);
        for (const headset::LedReport& report : frame)
            reports.append(hex::Encode({report.begin(), report.end()}));
        out["reports"] = reports;
        out["failed"] = failed;
        PrintJson(out);
    } else {
        std::printf("LED frame sent to the headset (%d of %zu reports taken):\n", written,
                    frame.size());
        for (const headset::LedReport& report : frame)
            std::printf("%s\n", hex::Encode({report.begin(), report.end()}).c_str());
    }
    // The reports are printed even when some were not taken. The nonzero exit status comes only
    // after that output.
    if (failed > 0)
        return DeviceFailure(std::to_string(failed) + " of the LED reports were not taken");
    return kExitOk;
}

} // namespace zorvek::cli
