// zorvekctl's headset audio commands: the audio state and what the sound
// server back-end supports, and the audio page's operations (microphone,
// monitoring, equaliser and its presets, voice changer), each as the page
// does it: through the back-end, stored in the selected profile.
#include "app/zorvekctl/Commands.h"
#include "app/zorvekctl/DeviceCommands.h"
#include "app/zorvekctl/DeviceSession.h"
#include "common/Printable.h"
#include "devices/headset/CVanterHS6533Device.h"

#include <cstdio>
#include <string>

namespace zorvek::cli {
namespace {

using headset::audio::AudioStatus;
using headset::audio::HeadsetAudio;
namespace a = headset::audio;

// Turns a back-end result code into the words printed on failure; any code not listed here is
// reported as a refusal.
const char* ResultText(int result) {
    switch (result) {
    case a::kAudioOk:
        return "done";
    case a::kAudioNotSupported:
        return "not supported by the sound server back-end";
    case a::kAudioNoDevice:
        return "the headset's sound device was not found";
    case a::kAudioBadValue:
        return "a value the sound server does not take";
    default:
        return "the sound server refused it";
    }
}

// The index of the first stored preset whose name SameName matches, or -1 when none does.
int PresetIndex(const HeadsetAudio& audio, const std::string& name) {
    const auto& presets = audio.State().presets;
    for (std::size_t i = 0; i < presets.size(); ++i) {
        if (a::SameName(presets[i], name))
            return static_cast<int>(i);
    }
    return -1;
}

// The bands the equaliser plays now (the sliders of the page).
a::Bands PlayingBands(HeadsetAudio& audio) {
    // Starts from the stored bands and replaces each band whose slider property EQ_Slider1,
    // EQ_Slider2, ... can be read; atoi turns text that is not a number into 0.
    a::Bands bands = audio.State().bands;
    for (int b = 0; b < a::kBands; ++b) {
        std::string text;
        if (audio.ReadText(true, ("EQ_Slider" + std::to_string(b + 1)).c_str(), text))
            bands[b] = std::atoi(text.c_str());
    }
    return bands;
}

int Show(const CliContext& context, HeadsetAudio& audio) {
    const a::AudioState& s = audio.State();
    const auto& r = s.record;
    std::string equaliser;
    // The equaliser counts as on only when its property can be read and reads exactly "1".
    const bool eqOn = audio.ReadText(true, a::property::kEqualiser, equaliser) && equaliser == "1";
    Json::Value out;
    out["microphone"]["on"] = r.micInSelect != 0;
    out["microphone"]["level"] = r.micInValue;
    out["monitoring"]["on"] = r.micMonitorSelect != 0;
    out["monitoring"]["level"] = r.micMonitorValue;
    out["equaliser"]["on"] = eqOn;
    out["equaliser"]["type"] = r.eqType;
    // A preset name is given only for the preset type, and only with an index inside the list;
    // otherwise the value is JSON null and the text output below prints no name.
    out["equaliser"]["preset"] = r.eqType == a::kPresetType && r.customEqSelectIndex >= 0 &&
                                         r.customEqSelectIndex < int(s.presets.size())
                                     ? Json::Value(s.presets[r.customEqSelectIndex])
                                     : Json::Value();
    for (int b : PlayingBands(audio))
        out["equaliser"]["bands"].append(b);
    // Set to an empty array first, so that an empty preset list still prints as [] rather than
    // null.
    out["equaliser"]["presets"] = Json::arrayValue;
    for (const std::string& name : s.presets)
        out["equaliser"]["presets"].append(name);
    out["voice"]["on"] = r.magicEnable != 0;
    out["voice"]["voice"] = r.magicType;
    Json::Value& supported = out["supported"];
    for (const char* p : {a::property::kMute, a::property::kAAMute, a::property::kEqualiser,
                          a::property::kMagicVoice, a::property::kSurround,
                          a::property::kRoomEffect, a::property::kNoiseCancel})
        supported[p] = a::PropertySupported(p);
    // The voice changer's entry replaces the general property check with what the back-end itself
    // reports.
    supported[a::property::kMagicVoice] = audio.VoiceSupported();
    if (context.json) {
        PrintJson(out);
        return kExitOk;
    }
    std::printf("microphone  %s, level %d\n", r.micInSelect ? "on" : "muted", r.micInValue);
    std::printf("monitoring  %s, level %d\n", r.micMonitorSelect ? "on" : "off", r.micMonitorValue);
    std::printf(
        "equaliser   %s, type %d%s, bands", eqOn ? "on" : "off", r.eqType,
        out["equaliser"]["preset"].isString()
            ? (" (" + printable::EscapeControls(out["equaliser"]["preset"].asString()) + ")")
                  .c_str()
            : "");
    for (const Json::Value& b : out["equaliser"]["bands"])
        std::printf(" %d", b.asInt());
    std::printf("\npresets     %zu:", s.presets.size());
    for (const std::string& name : s.presets)
        std::printf(" \"%s\"", printable::EscapeControls(name).c_str());
    std::printf("\nvoice       %s, voice %d%s\n", r.magicEnable ? "on" : "off", r.magicType,
                audio.VoiceSupported() ? "" : " (no pitch shifter installed)");
    std::printf("not on Linux: virtual surround, room effects, noise cancelling\n");
    return kExitOk;
}

// on|off or a level 0..100 of the microphone or the monitoring.
int Level(HeadsetAudio& audio, const std::string& value, bool monitor) {
    const a::AudioState& s = audio.State();
    if (value == "on" || value == "off") {
        // The back-end only toggles mute, so the current state is compared first: with the
        // microphone muted, "on" compares muted true against false and toggles, while "off"
        // changes nothing.
        const bool muted = monitor ? s.monitorMute : s.micMute;
        if (muted == (value == "off"))
            return a::kAudioOk;
        return monitor ? audio.ToggleMonitorMute() : audio.ToggleMicInMute();
    }
    unsigned long level = 0;
    // Any other word must be a number within ParseNumber's limit of 100; otherwise the result is a
    // bad value and the command's usage is printed.
    if (!ParseNumber(value, 100, level))
        return a::kAudioBadValue;
    return monitor ? audio.SetMonitorLevel(int(level)) : audio.SetMicInLevel(int(level));
}

int Equaliser(HeadsetAudio& audio, const std::vector<std::string>& args, std::string& usage) {
    unsigned long n = 0;
    // A lone number from 1 to 12 selects the equaliser type.
    if (args.size() == 2 && ParseNumber(args[1], 12, n) && n >= 1)
        return audio.SelectEqType(int(n));
    long value = 0;
    // For band N VALUE, N from 1 to 10 becomes the 0-based band index, and VALUE is a signed
    // number within 24 either way.
    if (args.size() == 4 && args[1] == "band" && ParseNumber(args[2], 10, n) && n >= 1 &&
        ParseSigned(args[3], 24, value))
        return audio.SetEqBand(int(n) - 1, int(value));
    if (args.size() == 4 && args[1] == "preset") {
        const std::string& name = args[3];
        const int index = PresetIndex(audio, name);
        if (args[2] == "save") {
            // The preset is saved from the bands playing now; SaveEqPreset gives 1 when saved, 0
            // for a name already taken, and a negative value when the list is full or the name is
            // empty, as the messages say.
            const int saved = audio.SaveEqPreset(name, PlayingBands(audio), -1);
            if (saved == 0)
                usage = "a preset named \"" + printable::EscapeControls(name) + "\" exists";
            else if (saved < 0)
                usage = "there are 20 presets already, or the name is empty";
            return saved == 1 ? a::kAudioOk : a::kAudioBadValue;
        }
        // select and delete need an existing preset; save above does not look the name up.
        if (index < 0) {
            usage = "no preset named \"" + printable::EscapeControls(name) + "\"";
            return a::kAudioBadValue;
        }
        if (args[2] == "select") {
            const int result = audio.SelectCustomEq(index);
            // Selecting a preset only picks it; the equaliser is then switched to the preset type
            // so that the preset plays.
            return result == a::kAudioOk ? audio.SelectEqType(a::kPresetType) : result;
        }
        if (args[2] == "delete")
            return audio.DeleteEqPreset(index);
    }
    // Reached for any other eq form, including preset with a verb other than save, select or
    // delete.
    usage = "audio eq TYPE (1-12) | band N (1-10) VALUE (-24..24) | preset save|select|delete "
            "NAME";
    return a::kAudioBadValue;
}

int Run(const std::string&, const CliContext& context) {
    if (context.device != "headset")
        return UsageError("audio needs --device headset");
    DeviceSession session;
    if (int status = session.Open(context, {"headset"}); status != kExitOk)
        return status;
    CVanterHS6533Device& headset = *session.Headset();
    // What this command makes in the sound server stays when it ends.
    headset.KeepAudioAtEnd();
    HeadsetAudio& audio = headset.Audio();
    // Without a sound server or the headset's sound device no command can work, so both cases end
    // here, before the state is read.
    if (audio.Status() == AudioStatus::NoBackend)
        return DeviceFailure("no sound server: the headset's audio cannot be reached");
    if (audio.Status() == AudioStatus::NoDevice)
        return DeviceFailure("the headset's sound device was not found");
    // The state is read once, before any command, so that State() and the mute comparisons start
    // from the sound server's current values.
    audio.ReadAudioState();
    const std::vector<std::string>& args = context.args;
    if (args.empty())
        return Show(context, audio);
    std::string usage;
    int result = a::kAudioBadValue;
    // result keeps kAudioBadValue for any form not matched here, and that leads to the general
    // usage message.
    if (args[0] == "mic" && args.size() == 2)
        result = Level(audio, args[1], false);
    else if (args[0] == "monitor" && args.size() == 2)
        result = Level(audio, args[1], true);
    else if (args[0] == "eq")
        result = Equaliser(audio, args, usage);
    else if (args[0] == "voice" && args.size() == 2) {
        unsigned long voice = 0;
        if (args[1] == "off")
            result = audio.SetMagicVoiceSwitch(false);
        else if (ParseNumber(args[1], 4, voice) && voice >= 1) {
            // The voice is chosen first, and the changer is switched on only when that worked.
            result = audio.SelectMagicVoice(int(voice));
            if (result == a::kAudioOk)
                result = audio.SetMagicVoiceSwitch(true);
        }
    }
    // Only the eq usage line counts as a usage error; the preset messages left in usage go out as
    // a device failure with their own text.
    if (result == a::kAudioBadValue && usage.find("audio eq") == 0)
        return UsageError(usage);
    if (result == a::kAudioBadValue && usage.empty())
        return UsageError("audio [mic|monitor LEVEL|on|off] [eq ...] [voice off|1-4]");
    if (result != a::kAudioOk)
        return DeviceFailure(usage.empty() ? ResultText(result) : usage);
    // After a change that worked, SaveFailure on the session decides the exit status.
    return SaveFailure(session);
}

bool Handles(const std::string& name) {
    return name == "audio";
}

} // namespace

// Routes "audio" to Run and carries the command's lines for the help text.
const CommandGroup kAudioCommands = {
    &Handles, &Run,
    "  audio                          (--device headset) the audio state and what works on Linux\n"
    "  audio mic|monitor LEVEL|on|off microphone or monitoring level (0-100), on or off\n"
    "  audio eq TYPE | eq band N VALUE | eq preset save|select|delete NAME\n"
    "  audio voice off|1-4            the voice changer\n"};

} // namespace zorvek::cli
