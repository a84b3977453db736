// libFuzzer target: macro lists, macro files and recoil ("gun") files read
// from the in-memory scratch folder: the macro list and its names, each
// listed macro's events, the macro and recoil images a device is written
// with. Nothing is written back.
//
// Input: "macro.config", the macro file (stored under the identifier of each
// of the first four list entries that may name a file), and the recoil file
// (stored as "ShootData_0.Shoot" to "ShootData_3.Shoot"), joined with 0
// bytes.
#include "common/fuzz/FuzzInput.h"
#include "profiles/CMacroList.h"
#include "profiles/EventImage.h"
#include "profiles/MacroEvents.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace zorvek::profiles;

constexpr size_t kMacroFiles = 4;
// The macro memory of the largest device.
constexpr size_t kMacroMemory = 4864;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const zorvek::fuzz::ScratchFolder& scratch = zorvek::fuzz::ScratchFolder::InMemory();
    scratch.Clear();
    const std::string& folder = scratch.Path();
    auto parts = zorvek::fuzz::SplitParts(data, size, 3);
    std::string listPath = scratch.Write("macro.config", parts[0]);

    CMacroList macros;
    macros.SetMacroFolder(folder);
    macros.LoadMacroList();
    std::vector<int> numbers;
    for (size_t i = 0; i < macros.Entries().size() && numbers.size() < kMacroFiles; ++i) {
        if (!macros.Entries()[i].safeId)
            continue;
        scratch.Write(macros.Entries()[i].id + ".mac", parts[1]);
        numbers.push_back(static_cast<int>(i));
    }
    macros.GetMacroNames();
    CMacroList::ReadMacroNames(listPath);
    for (int n : numbers) {
        Json::Value events;
        macros.LoadMacroEvents(n, events);
        ReadMacroEvents(folder, n);
    }
    std::vector<uint8_t> image;
    BuildMacroImage(folder, numbers, kMacroMemory, image);

    for (int gun = 0; gun < 4; ++gun)
        scratch.Write("ShootData_" + std::to_string(gun) + ".Shoot", parts[2]);
    ReadEventFile(folder + "/ShootData_0.Shoot");
    BuildRecoilImage(folder, image);
    return 0;
}
