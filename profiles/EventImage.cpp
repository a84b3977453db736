/*
 * Lays out macro and recoil events in the device image. EventImageSize sizes it and
 * BuildEventImage fills it. BuildMacroImage and BuildRecoilImage gather the events from the data
 * folder before calling it. The builders clear the image first, so a refusal leaves it empty.
 */
#include "profiles/EventImage.h"

#include "common/JsonFile.h"
#include "common/Paths.h"
#include "profiles/RecoilGuns.h"

namespace zorvek::profiles {

using json::LoadJsonFile;

namespace {

// Writes the low byte first. Values above 0xFFFF lose their high bits; BuildEventImage keeps total
// and every offset within that range by its size check.
void Put16(std::vector<std::uint8_t>& image, std::size_t offset, std::size_t value) {
    image[offset] = static_cast<std::uint8_t>(value);
    image[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

} // namespace

std::size_t EventImageSize(const std::vector<std::size_t>& eventCounts) {
    // Each entry costs a 2-byte offset slot, a 4-byte count field and 4 bytes per event. Two
    // entries of 3 and 5 events give 16 + 4 + (4 + 12) + (4 + 20) = 60.
    std::size_t total = kEventImageHeader + 2 * eventCounts.size();
    for (std::size_t count : eventCounts)
        total += 4 + 4 * count;
    return total;
}

bool BuildEventImage(const std::vector<std::vector<MacroEventRecord>>& entries,
                     std::vector<std::uint8_t>& image) {
    image.clear();
    std::vector<std::size_t> counts;
    for (const auto& entry : entries)
        counts.push_back(entry.size());
    std::size_t total = EventImageSize(counts);
    if (total > kMaxEventImage)
        return false;
    image.assign(total, 0);
    image[0] = 0xAA;
    image[1] = 0x55;
    Put16(image, 2, total);
    Put16(image, 4, entries.size());
    // Entries start right after the offset table, and each table slot holds the offset of its
    // entry's count field.
    std::size_t offset = kEventImageHeader + 2 * entries.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Put16(image, kEventImageHeader + 2 * i, offset);
        Put16(image, offset, entries[i].size());
        offset += 4;
        for (const MacroEventRecord& event : entries[i]) {
            image[offset++] = event.delayLow;
            image[offset++] = event.delayHigh;
            image[offset++] = event.typeAction;
            image[offset++] = event.button;
        }
    }
    return true;
}

int BuildMacroImage(const std::string& dataFolder, const std::vector<int>& macroNumbers,
                    std::size_t memory, std::vector<std::uint8_t>& image) {
    image.clear();
    if (macroNumbers.empty() || LoadJsonFile(paths::Join(dataFolder, "macro.config")).isNull())
        return 0;
    std::vector<std::vector<MacroEventRecord>> entries;
    std::vector<std::size_t> counts;
    for (int number : macroNumbers) {
        entries.push_back(ReadMacroEvents(dataFolder, number));
        counts.push_back(entries.back().size());
    }
    std::size_t total = EventImageSize(counts);
    // An image larger than memory reports the excess in 4-byte units plus one. Total 1030 against
    // memory 1024 gives 6 / 4 + 1 = 2. An image within memory but over 0xFFFF returns -1 from
    // BuildEventImage.
    if (total > memory)
        return static_cast<int>((total - memory) / 4 + 1);
    return BuildEventImage(entries, image) ? 0 : -1;
}

std::vector<std::vector<MacroEventRecord>> ReadRecoilGuns(const std::string& dataFolder) {
    std::vector<std::vector<MacroEventRecord>> guns;
    for (int gun = 0; gun < RecoilGuns::kGuns; ++gun)
        guns.push_back(ReadEventFile(paths::Join(dataFolder, RecoilGuns::FileName(gun))));
    return guns;
}

bool BuildRecoilImage(const std::string& dataFolder, std::vector<std::uint8_t>& image) {
    return BuildEventImage(ReadRecoilGuns(dataFolder), image);
}

} // namespace zorvek::profiles
