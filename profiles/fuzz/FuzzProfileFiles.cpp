// libFuzzer target: arbitrary bytes as every kind of data file (profile,
// default profile, profile list, macro list, macro and recoil files, light
// configuration), read and rewritten through the data layer's objects on the
// disk: every file is written crash-safe (synced and renamed) as the program
// writes it, so this target runs tens of inputs a second. The in-memory
// targets (fuzz_profile_documents, fuzz_macro_files) cover the same parsers
// thousands of times faster.
#include "common/fuzz/FuzzInput.h"
#include "profiles/CHs6533Profiledata.h"
#include "profiles/CKeyboardProfiledata.h"
#include "profiles/CMacroList.h"
#include "profiles/CMouseProfiledata.h"
#include "profiles/CProfileList.h"
#include "profiles/EventImage.h"
#include "profiles/JsonFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace zorvek::profiles;

template <class Data>
void Bind(Data& data, const std::string& folder) {
    data.SetDefaultProfilePath(folder + "/default.Json");
    data.SetProfilePath(folder + "/p.Json");
    data.SetLightConfigPath(folder + "/noviq_light.config");
    data.LoadDeviceSection(folder + "/p.Json");
    data.LoadLightConfig(folder + "/noviq_light.config");
    data.GetLightInfo();
    data.GetLightList();
    data.GetCustomEffectSteps();
    data.SetKeyList(data.GetKeyList());
}

void Profiles(const std::string& folder) {
    CKeyboardProfiledata keyboard;
    Bind(keyboard, folder);
    keyboard.GetAudioLightInfo();
    keyboard.SetKeyboardSystem(keyboard.GetKeyboardSystem());
    int group = keyboard.GetCustomLightGroup();
    keyboard.SetCustomLightColors(keyboard.GetCustomLightColors(group, 16), group);
    keyboard.Save();
    CMouseProfiledata mouse;
    Bind(mouse, folder);
    mouse.SetDpiStages(mouse.GetDpiStages());
    mouse.SetMouseSystem(mouse.GetMouseSystem());
    mouse.GetCorrectInfo();
    CHs6533Profiledata headset;
    Bind(headset, folder);
    headset.SetEqValues(headset.GetHeadsetSystem().eqType, headset.GetEqValues(0));
    headset.SetCustomEqNames(headset.GetCustomEqNames());
    headset.GetCustomEqValues(0);
}

void Lists(const std::string& folder) {
    CProfileList list;
    list.SetProfileFolders(folder, folder + "/default.Json");
    list.InitProfileList();
    list.CopyProfile();
    CMacroList macros;
    macros.SetMacroFolder(folder);
    macros.LoadMacroList();
    std::vector<std::uint8_t> image;
    BuildMacroImage(folder, {0, 1, 2}, 4864, image);
    BuildRecoilImage(folder, image);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const zorvek::fuzz::ScratchFolder& scratch = zorvek::fuzz::ScratchFolder::OnDisk();
    scratch.Clear();
    const std::string& folder = scratch.Path();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"p.Json", "default.Json", "ProfileList.ini", "macro.config", "m.mac",
                             "ShootData_0.Shoot", "noviq_light.config"})
        WriteFileAtomically(folder + "/" + name, bytes);
    Profiles(folder);
    Lists(folder);
    return 0;
}
