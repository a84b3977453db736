#pragma once

#include "profiles/MacroEvents.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The device event image in which macros and recoil tables are written to a
// device: a header beginning with 0x55AA, the total length and the entry
// count, an offset table, then per entry its event count and its 4-byte
// events. All 16-bit values little-endian. Pure functions, thread-safe.
namespace zorvek::profiles {

// Header size before the offset table.
inline constexpr std::size_t kEventImageHeader = 16;
// The 16-bit length field bounds every image.
inline constexpr std::size_t kMaxEventImage = 0xFFFF;

// 16 + 6 × entries + 4 × events.
std::size_t EventImageSize(const std::vector<std::size_t>& eventCounts);

// Builds the image of the entries in order. False (and an empty image) when
// it would not fit the 16-bit length field.
bool BuildEventImage(const std::vector<std::vector<MacroEventRecord>>& entries,
                     std::vector<std::uint8_t>& image);

// The macro image of the listed macro numbers of a device (data folder).
// Returns 0 with the image (empty when there is nothing to write: no macro
// numbers or an unreadable "macro.config"), the positive excess
// (total − memory) ÷ 4 + 1 when the image is larger than memory (nothing
// built), or -1 when it cannot be built.
int BuildMacroImage(const std::string& dataFolder, const std::vector<int>& macroNumbers,
                    std::size_t memory, std::vector<std::uint8_t>& image);

// The events of the four guns, gun g from "ShootData_" + g + ".Shoot" of
// the data folder (a missing file gives no events).
std::vector<std::vector<MacroEventRecord>> ReadRecoilGuns(const std::string& dataFolder);
// The recoil image: four entries, entry g holding the events of gun g
// (ReadRecoilGuns). False when it cannot be built.
bool BuildRecoilImage(const std::string& dataFolder, std::vector<std::uint8_t>& image);

} // namespace zorvek::profiles
