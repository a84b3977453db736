// zorvekctl's mouse commands: the DPI stages and the report rate, each change
// as the mouse page's control does it (stored in the selected profile, then
// the settings block written).
#include "app/zorvekctl/DeviceCommands.h"
#include "app/zorvekctl/DeviceSession.h"
#include "devices/mouse/CVanterMouseDevice.h"
#include "devices/mouse/MouseRules.h"
#include "link/LinkResult.h"

#include <cstdio>
#include <vector>

namespace zorvek::cli {
namespace {

using profiles::DpiStage;

// A "dpi" command line, checked before the device is opened.
struct DpiRequest {
    // Only the fields the chosen verb uses are filled. A non-Show verb sets stage, Set adds dpi,
    // Enable adds on, and Colour adds rgb. The default Show means "print only"; ParseDpi leaves it
    // there when there are no arguments.
    enum class Verb { Show, Set, Enable, Select, Colour } verb = Verb::Show;
    int stage = 0;
    unsigned long dpi = 0;
    bool on = false;
    uint32_t rgb = 0;
};

// Accepts only 0 to kStages - 1, because ParseNumber is given that as the maximum. The stage
// out-parameter is written only on success.
bool ParseStage(const std::string& text, int& stage) {
    unsigned long value = 0;
    if (!ParseNumber(text, mouse::kStages - 1, value))
        return false;
    stage = static_cast<int>(value);
    return true;
}

// No arguments is a valid request that prints the stages. The argument count includes the verb:
// "select 2" has two words, while "set 2 800", "enable 2 off" and "colour 2 FF8000" have three.
// The stage is checked before the verb's own value, so a bad stage is reported first. "color" is
// accepted as another spelling of "colour".
int ParseDpi(const std::vector<std::string>& args, DpiRequest& request) {
    if (args.empty())
        return kExitOk;
    const std::string& verb = args[0];
    // This is computed for every word, but an unknown verb is rejected on the next line before the
    // count is compared.
    size_t wanted = verb == "select" ? 2 : 3;
    if (verb != "set" && verb != "enable" && verb != "select" && verb != "colour" &&
        verb != "color")
        return UsageError("unknown dpi subcommand '" + verb + "'");
    if (args.size() != wanted)
        return UsageError("dpi " + verb + ": wrong number of arguments");
    if (!ParseStage(args[1], request.stage))
        return UsageError("STAGE must be a number from 0 to 4");
    if (verb == "set") {
        request.verb = DpiRequest::Verb::Set;
        // This is the DPI as typed, capped at 1000000 by the parser. ChangeDpi turns it into a
        // slider value against the mouse's range.
        if (!ParseNumber(args[2], 1000000, request.dpi))
            return UsageError("DPI must be a number");
    } else if (verb == "enable") {
        request.verb = DpiRequest::Verb::Enable;
        if (args[2] != "on" && args[2] != "off")
            return UsageError("dpi enable: say on or off");
        // The earlier check has already limited the text to "on" or "off", so false here always
        // means "off".
        request.on = args[2] == "on";
    } else if (verb == "select") {
        request.verb = DpiRequest::Verb::Select;
    } else {
        request.verb = DpiRequest::Verb::Colour;
        // Only the 24 colour bits are kept here; ChangeDpi adds the top byte.
        if (!ParseRgb(args[2], request.rgb))
            return UsageError("the colour must be RRGGBB (hexadecimal)");
    }
    return kExitOk;
}

// Decodes the report rate from the three system words. The value is printed as a "report-rate
// stage", and RunRate writes it with the same kind of index that ParseStage accepts.
int ReportRateOf(MouseCore& mouse) {
    mouse::SystemWords w = mouse.System();
    return mouse::FromWords(w.w0, w.w1, w.w2).reportRate;
}

// The five stages as the page shows them: a stage the profile lacks is off
// at the smallest DPI.
void PrintDpi(const CliContext& context, MouseCore& mouse) {
    mouse::DpiRange range = mouse.GetDpiRange();
    std::vector<DpiStage> stages = mouse.Stages();
    // Pads a short list with default-constructed stages and cuts a long one. The loops below can
    // then index every stage up to kStages.
    stages.resize(mouse::kStages);
    int active = mouse.ActiveStage();
    // The shown minimum and maximum are the DPI for slider 0 and for range.maxSlider.
    int minimum = mouse::DpiShown(range, 0), maximum = mouse::DpiShown(range, range.maxSlider);
    if (context.json) {
        Json::Value out(Json::objectValue);
        out["active"] = active;
        out["reportRate"] = ReportRateOf(mouse);
        out["range"]["min"] = minimum;
        out["range"]["max"] = maximum;
        out["range"]["step"] = range.step;
        out["range"]["sensor"] = range.sensor;
        out["stages"] = Json::Value(Json::arrayValue);
        for (int s = 0; s < mouse::kStages; ++s) {
            const DpiStage& stage = stages[static_cast<size_t>(s)];
            Json::Value row(Json::objectValue);
            row["stage"] = s;
            row["enabled"] = stage.enabled != 0;
            // Stages keep a slider value (DpiX), which "slider" reports as is; "dpi" is that value
            // converted by DpiShown.
            row["dpi"] = mouse::DpiShown(range, stage.DpiX());
            row["slider"] = stage.DpiX();
            row["colour"] = RgbText(stage.red, stage.green, stage.blue);
            out["stages"].append(row);
        }
        PrintJson(out);
        return;
    }
    std::printf("DPI range %d..%d (step %d, sensor %d), active stage %d\n", minimum, maximum,
                range.step, range.sensor, active);
    std::printf("stage  on   DPI     colour\n");
    for (int s = 0; s < mouse::kStages; ++s) {
        const DpiStage& stage = stages[static_cast<size_t>(s)];
        // The star marks the active stage.
        std::printf("%c %d    %-3s  %-6d  %s\n", s == active ? '*' : ' ', s,
                    stage.enabled ? "on" : "off", mouse::DpiShown(range, stage.DpiX()),
                    RgbText(stage.red, stage.green, stage.blue).c_str());
    }
}

// Why a stage cannot be switched off, or null when it can: the page keeps
// the active stage's check and the last enabled stage's check unusable.
const char* SwitchOffRefusal(MouseCore& mouse, int stage) {
    // The active stage is checked first, so switching it off gives this reason even when other
    // stages are enabled.
    if (stage == mouse.ActiveStage())
        return "is the active stage (select another stage first)";
    const std::vector<DpiStage>& stages = mouse.Stages();
    int enabled = 0;
    // Counts the enabled stages other than the one being switched off, bounded by both the list
    // size and kStages. A count of zero means that stage is the only one left on, or that none are
    // on.
    for (int s = 0; s < static_cast<int>(stages.size()) && s < mouse::kStages; ++s)
        enabled += s != stage && stages[static_cast<size_t>(s)].enabled ? 1 : 0;
    return enabled == 0 ? "is the last enabled stage" : nullptr;
}

// Each stage's slider value as the page holds it: the stage's own DPI.
std::vector<int> StageSliders(const MouseCore& mouse) {
    // Gives one value per stored stage, with no padding to kStages, in stage order.
    std::vector<int> values;
    for (const DpiStage& stage : mouse.Stages())
        values.push_back(stage.DpiX());
    return values;
}

// Stores the change and writes the settings block; returns the write's
// result code.
int ChangeDpi(MouseCore& mouse, const DpiRequest& request) {
    switch (request.verb) {
    case DpiRequest::Verb::Set: {
        // The typed number as the edit takes it, then as the slider's release.
        int slider = mouse::DpiSliderValue(mouse.GetDpiRange(), static_cast<int>(request.dpi));
        return mouse.SetStageDpi(request.stage, slider);
    }
    case DpiRequest::Verb::Enable:
        return mouse.SetStageEnabled(request.stage, request.on);
    case DpiRequest::Verb::Select:
        // Selecting passes every stage's current slider value along with the new active stage.
        return mouse.SelectStage(request.stage, StageSliders(mouse));
    case DpiRequest::Verb::Colour:
        // Sets the top byte above the parsed colour; for example, rgb 0x00FF80 becomes 0xFF00FF80.
        return mouse.SetStageColour(request.stage, 0xFF000000u | request.rgb);
    // Only Show reaches this, and RunDpi never calls ChangeDpi for Show; the result is success
    // with nothing written.
    default:
        return link::kResultOk;
    }
}

} // namespace

// Arguments are parsed before the device is opened, so a usage error never touches the mouse.
// After a successful change, the stages are printed as the mouse now reports them.
int RunDpi(const CliContext& context) {
    DpiRequest request;
    int status = ParseDpi(context.args, request);
    if (status != kExitOk)
        return status;
    DeviceSession session;
    status = session.Open(context);
    if (status != kExitOk)
        return status;
    MouseCore& mouse = session.Mouse()->Mouse();
    // Only switching a stage off can be refused; switching one on goes straight to ChangeDpi.
    if (request.verb == DpiRequest::Verb::Enable && !request.on) {
        if (const char* refusal = SwitchOffRefusal(mouse, request.stage))
            return DeviceFailure("stage " + std::to_string(request.stage) + " " + refusal +
                                 " and cannot be switched off");
    }
    if (request.verb != DpiRequest::Verb::Show) {
        int result = ChangeDpi(mouse, request);
        if (result != link::kResultOk)
            return WriteFailure(context, session, result, "writing the DPI stages");
        // SaveFailure runs only after the write succeeded, and any status it gives other than
        // kExitOk ends the command before printing.
        if (int unsaved = SaveFailure(session); unsaved != kExitOk)
            return unsaved;
    }
    // Both a plain "dpi" and a successful change end here, so every successful run prints the
    // table.
    PrintDpi(context, mouse);
    return kExitOk;
}

// No argument prints the current report-rate stage. One argument is parsed like a DPI stage and
// written first. stage stays -1 when nothing is to be written.
int RunRate(const CliContext& context) {
    const std::vector<std::string>& args = context.args;
    int stage = -1;
    if (args.size() > 1)
        return UsageError("rate takes at most one argument");
    if (args.size() == 1 && !ParseStage(args[0], stage))
        return UsageError("the report-rate STAGE must be a number from 0 to 4");
    DeviceSession session;
    int status = session.Open(context);
    if (status != kExitOk)
        return status;
    MouseCore& mouse = session.Mouse()->Mouse();
    if (stage >= 0) {
        int result = mouse.SetReportRate(stage);
        if (result != link::kResultOk)
            return WriteFailure(context, session, result, "writing the report rate");
        if (int unsaved = SaveFailure(session); unsaved != kExitOk)
            return unsaved;
    }
    if (context.json) {
        Json::Value out(Json::objectValue);
        out["reportRate"] = ReportRateOf(mouse);
        PrintJson(out);
    } else {
        std::printf("report-rate stage %d\n", ReportRateOf(mouse));
    }
    return kExitOk;
}

} // namespace zorvek::cli
