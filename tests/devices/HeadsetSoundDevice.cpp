#include "tests/devices/HeadsetSoundDevice.h"

#include <cstdio>

namespace zorvek::headset::audio::test {

std::string PactlOut(const std::string& arguments) {
    std::string out;
    // Runs pactl through the shell with its errors discarded, so a failing command gives only what
    // it printed to stdout, and popen failure gives an empty string.
    FILE* pipe = popen(("pactl " + arguments + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes one past each match, so overlapping matches all count: "aa" in "aaa"
    // gives 2.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

bool AddHeadsetSoundDevice(lighting::test::CPrivatePulse& pulse) {
    const std::string ids = "'\"device.vendor.id=0c76 device.product.id=1630\"'";
    // Only hs_out is looked for; when it exists the other modules are taken as loaded, so a
    // repeated call just sets the default sink again.
    if (PactlOut("list short sinks").find("hs_out") == std::string::npos) {
        if (pulse.Pactl("load-module module-null-sink sink_name=hs_out sink_properties=" + ids) !=
            0)
            return false;
        // The microphone: what is played into "hs_voice" (a null source
        // takes no properties).
        if (pulse.Pactl("load-module module-null-sink sink_name=hs_voice") != 0 ||
            pulse.Pactl("load-module module-remap-source source_name=hs_in "
                        "master=hs_voice.monitor source_properties=" +
                        ids) != 0)
            return false;
    }
    // The headset is the output in use.
    return pulse.Pactl("set-default-sink hs_out") == 0;
}

} // namespace zorvek::headset::audio::test
