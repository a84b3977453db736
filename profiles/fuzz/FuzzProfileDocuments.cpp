// libFuzzer target: profile documents, default profiles and light
// configurations through the profile data objects of the three kinds, read
// from the in-memory scratch folder: every getter that interprets a document
// and every setter that writes its records back into it, without saving.
//
// Input: the profile, the default profile and "noviq_light.config", joined
// with 0 bytes.
#include "common/fuzz/FuzzInput.h"
#include "profiles/fuzz/ProfileDataWalk.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const zorvek::fuzz::ScratchFolder& scratch = zorvek::fuzz::ScratchFolder::InMemory();
    scratch.Clear();
    auto parts = zorvek::fuzz::SplitParts(data, size, 3);
    scratch.Write("p.Json", parts[0]);
    scratch.Write("default.Json", parts[1]);
    scratch.Write("noviq_light.config", parts[2]);
    zorvek::profiles::fuzzing::WalkProfileData(scratch.Path(), false);
    return 0;
}
