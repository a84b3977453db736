/*
 * Runs every profile data kind over the files in folder. Bind loads the profile, default profile
 * and light configuration into each kind, and each getter's result is passed back to its setter,
 * so the parsers and the writers see the same fuzzed data. The files are saved only when save is
 * set.
 */
#include "profiles/fuzz/ProfileDataWalk.h"

#include "profiles/CHs6533Profiledata.h"
#include "profiles/CKeyboardProfiledata.h"
#include "profiles/CMouseProfiledata.h"

#include <vector>

namespace zorvek::profiles::fuzzing {

namespace {

// Paths are set before the three loads; the light names and lists are only read.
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

} // namespace

void WalkProfileData(const std::string& folder, bool save) {
    CKeyboardProfiledata keyboard;
    Bind(keyboard, folder);
    keyboard.SetKeyboardSystem(keyboard.GetKeyboardSystem());
    int group = keyboard.GetCustomLightGroup();
    keyboard.SetCustomLightColors(keyboard.GetCustomLightColors(group, 104), group);
    // Selects the group after the one that was read, which may lie past the last group.
    keyboard.SetCustomLightGroup(group + 1);

    CMouseProfiledata mouse;
    Bind(mouse, folder);
    mouse.SetDpiStages(mouse.GetDpiStages());
    mouse.SetMouseSystem(mouse.GetMouseSystem());
    mouse.GetCorrectInfo();

    CHs6533Profiledata headset;
    Bind(headset, folder);
    HeadsetSystemRecord system = headset.GetHeadsetSystem();
    headset.SetHeadsetSystem(system);
    // EQ values are read and written back for the EQ type that the system record names.
    headset.SetEqValues(system.eqType, headset.GetEqValues(system.eqType));
    headset.SetCustomEqNames(headset.GetCustomEqNames());
    headset.SetCustomEqValues(0, headset.GetCustomEqValues(0));

    if (save) {
        keyboard.Save();
        mouse.Save();
        headset.Save();
    }
}

} // namespace zorvek::profiles::fuzzing
