#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorvek::headset::audio {

inline constexpr int kBands = 10;
inline constexpr int kBuiltInTypes = 12;
inline constexpr int kPresetType = 13;
inline constexpr int kMaxPresets = 20;
inline constexpr int kVoices = 4;
using Bands = std::array<int, kBands>;

// The bands of built-in equaliser type 1..12 (all 0 for another type).
const Bands& BuiltInBands(int type);

// The three feature words of a "GetSupportFeature" text (comma-separated
// numbers, fields 0, 4 and 6): false when it has fewer than 7 fields.
bool ParseFeatureWords(std::string_view text, std::uint32_t (&words)[3]);
std::string FeatureText(std::uint32_t first, std::uint32_t fifth, std::uint32_t seventh);

// The pitch shift in semitones of voice selection 0..3 (0 for another).
int VoiceSemitones(int selection);

// A level of 0..1 as the page's slider shows it (value x 100, truncated).
int SliderOfLevel(double level);

// Names compared without regard to letter case (ASCII and UTF-8 text
// alike: only A-Z are folded).
bool SameName(std::string_view a, std::string_view b);

} // namespace zorvek::headset::audio
