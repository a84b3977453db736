// libFuzzer target: the palette's colour file ("color_option_info.config"),
// as a hand-edited or damaged file would hold it. The palette's file object
// reads it from the in-memory scratch folder (falling back to the default
// copy, which is fuzzed too), parses it and writes presets and favourites
// back into it.
//
// Input: the user's file and the default copy, joined with a 0 byte.
#include "common/fuzz/FuzzInput.h"
#include "lighting/palette/ColorOptionFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using zorvek::lighting::ColorOptionFile;
    using zorvek::lighting::ColorOptionSlot;
    const zorvek::fuzz::ScratchFolder& scratch = zorvek::fuzz::ScratchFolder::InMemory();
    scratch.Clear();
    auto parts = zorvek::fuzz::SplitParts(data, size, 2);
    scratch.Write(ColorOptionFile::kFileName, parts[0]);
    std::string defaultPath = scratch.Write("default.config", parts[1]);

    ColorOptionFile file(scratch.Path(), defaultPath);
    ColorOptionFile::Contents contents = file.Load();
    std::array<std::optional<uint32_t>, ColorOptionFile::kSlots> colours;
    std::array<std::optional<ColorOptionSlot>, ColorOptionFile::kSlots> slots;
    for (int i = 0; i < ColorOptionFile::kSlots; i += 3) {
        colours[i] = contents.presets[i].colour ^ 0x00FFFFFF;
        slots[i] = contents.favourites[i];
    }
    file.SavePresets(colours, contents.selectedPreset);
    file.SaveFavourites(slots, ColorOptionFile::kSlots - 1);
    return 0;
}
