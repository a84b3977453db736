// libFuzzer target: arbitrary bytes as every kind of data file (profile,
// default profile, profile list, macro list, macro and recoil files, light
// configuration), read and rewritten through the data layer's objects on the
// disk: every file is written crash-safe (synced and renamed) as the program
// writes it, so this target runs tens of inputs a second. The in-memory
// targets (fuzz_profile_documents, fuzz_macro_files) cover the same parsers
// many times faster.
#include "common/JsonFile.h"
#include "common/fuzz/FuzzInput.h"
#include "profiles/CMacroList.h"
#include "profiles/CProfileList.h"
#include "profiles/EventImage.h"
#include "profiles/fuzz/ProfileDataWalk.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace zorvek::profiles;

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
        zorvek::json::WriteFileAtomically(folder + "/" + name, bytes);
    zorvek::profiles::fuzzing::WalkProfileData(folder, true);
    Lists(folder);
    return 0;
}
