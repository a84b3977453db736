// libFuzzer target: profile documents, default profiles and light
// configurations through the profile data objects of the three kinds, read
// from the in-memory scratch folder: every getter that interprets a document
// and every setter that writes its records back into it, without saving.
//
// Input: the profile, the default profile and "noviq_light.config", joined
// with 0 bytes.
#include "common/fuzz/FuzzInput.h"
#include "profiles/CHs6533Profiledata.h"
#include "profiles/CKeyboardProfiledata.h"
#include "profiles/CMouseProfiledata.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace zorvek::profiles;

template <class Data>
void Bind(Data& data, const std::string& folder) {
    data.SetDefaultProfilePath(folder + "/default.Json");
    data.SetProfilePath(folder + "/p.Json");
    data.SetLightConfigPath(folder + "/noviq_light.config");
    data.LoadDeviceSection(folder + "/p.Json");
    data.LoadScratchSection(folder + "/default.Json");
    data.LoadLightConfig(folder + "/noviq_light.config");
    std::vector<std::string> names;
    data.GetUserLightNames(names);
    data.SetLightInfo(data.GetLightInfo());
    data.SetAudioLightInfo(data.GetAudioLightInfo());
    data.GetLightList();
    data.GetCustomEffectSteps();
    data.SetKeyList(data.GetKeyList());
    data.SetScratchKeyList(data.GetScratchKeyList());
}

void Keyboard(const std::string& folder) {
    CKeyboardProfiledata keyboard;
    Bind(keyboard, folder);
    keyboard.SetKeyboardSystem(keyboard.GetKeyboardSystem());
    int group = keyboard.GetCustomLightGroup();
    keyboard.SetCustomLightColors(keyboard.GetCustomLightColors(group, 104), group);
    keyboard.SetCustomLightGroup(group + 1);
}

void Mouse(const std::string& folder) {
    CMouseProfiledata mouse;
    Bind(mouse, folder);
    mouse.SetDpiStages(mouse.GetDpiStages());
    mouse.SetMouseSystem(mouse.GetMouseSystem());
    mouse.GetCorrectInfo();
}

void Headset(const std::string& folder) {
    CHs6533Profiledata headset;
    Bind(headset, folder);
    HeadsetSystemRecord system = headset.GetHeadsetSystem();
    headset.SetHeadsetSystem(system);
    headset.SetEqValues(system.eqType, headset.GetEqValues(system.eqType));
    headset.SetCustomEqNames(headset.GetCustomEqNames());
    headset.SetCustomEqValues(0, headset.GetCustomEqValues(0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const zorvek::fuzz::ScratchFolder& scratch = zorvek::fuzz::ScratchFolder::InMemory();
    scratch.Clear();
    auto parts = zorvek::fuzz::SplitParts(data, size, 3);
    scratch.Write("p.Json", parts[0]);
    scratch.Write("default.Json", parts[1]);
    scratch.Write("noviq_light.config", parts[2]);
    Keyboard(scratch.Path());
    Mouse(scratch.Path());
    Headset(scratch.Path());
    return 0;
}
