/*
 * Pure helpers of the headset audio page: built-in equaliser band sets, parsing and formatting of
 * a comma-separated feature text, voice-changer semitone shifts, conversion from a level to a
 * slider value, and a name comparison. Out-of-range input gets neutral values (flat bands, zero
 * semitones, slider 0) rather than errors. ParseFeatureWords reads fields 0, 4 and 6, the same
 * positions that FeatureText writes.
 */
#include "devices/headset/audio/AudioRules.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace zorvek::headset::audio {

namespace {

// Band sets of types 1 to kBuiltInTypes, indexed by type - 1 in BuiltInBands.
constexpr Bands kTypes[kBuiltInTypes] = {
    {7, 11, 2, -3, -1, 4, 9, 12, 9, 5},   {7, 11, 6, -3, -11, -1, 6, 13, 6, 13},
    {10, 4, 0, -3, -4, -3, -2, -1, 0, 0}, {2, 1, -2, -3, -5, -7, 0, 4, 9, 8},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},       {7, 14, -13, -6, -1, 8, 13, 7, 2, 6},
    {14, 10, 4, 0, -4, -3, -1, 1, 2, 3},  {2, 1, -2, -3, -5, -1, 7, 11, 15, 13},
    {8, 2, -4, -8, 1, 3, 8, 11, 14, 16},  {-3, 4, 10, 0, -11, 3, 9, 13, 6, 0},
    {18, 14, 8, 2, -3, -6, -1, 2, 5, 6},  {2, 1, -2, -4, -8, 4, 12, 16, 18, 15},
};
constexpr Bands kFlat{};

// Voices 1..4: a lighter voice, a deeper one, a child's, a giant's.
constexpr int kSemitones[kVoices] = {4, -4, 9, -9};

bool ParseWord(std::string_view field, std::uint32_t& word) {
    // Copied because strtoull needs a terminated string and a string_view need not be one.
    std::string text(field);
    char* end = nullptr;
    errno = 0;
    // Base 0 takes decimal, 0x-prefixed hex or 0-prefixed octal; "-1" wraps to the largest value
    // and fails the range check below.
    unsigned long long v = std::strtoull(text.c_str(), &end, 0);
    // No digits read, overflow past 64 bits, or a value wider than 32 bits each reject the field.
    if (end == text.c_str() || errno != 0 || v > 0xFFFFFFFFull)
        return false;
    word = static_cast<std::uint32_t>(v);
    return true;
}

} // namespace

const Bands& BuiltInBands(int type) {
    // Type 0, or any type above the table, gets all-zero bands.
    return type >= 1 && type <= kBuiltInTypes ? kTypes[type - 1] : kFlat;
}

bool ParseFeatureWords(std::string_view text, std::uint32_t (&words)[3]) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        // Empty fields count: "a,,b" gives three fields, and a trailing comma adds an empty last
        // one.
        fields.push_back(
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    // Seven fields at least; any beyond the seventh are ignored.
    if (fields.size() < 7)
        return false;
    // Parsing into a temporary array leaves words untouched when any picked field fails.
    std::uint32_t parsed[3] = {0, 0, 0};
    const int picks[3] = {0, 4, 6};
    for (int i = 0; i < 3; ++i) {
        if (!ParseWord(fields[picks[i]], parsed[i]))
            return false;
    }
    for (int i = 0; i < 3; ++i)
        words[i] = parsed[i];
    return true;
}

std::string FeatureText(std::uint32_t first, std::uint32_t fifth, std::uint32_t seventh) {
    // FeatureText(1, 2, 3) gives "1,0,0,0,2,0,3", which ParseFeatureWords reads back as {1, 2, 3}.
    return std::to_string(first) + ",0,0,0," + std::to_string(fifth) + ",0," +
           std::to_string(seventh);
}

int VoiceSemitones(int selection) {
    // Only selections 0 to 3 shift the voice.
    return selection >= 0 && selection < kVoices ? kSemitones[selection] : 0;
}

int SliderOfLevel(double level) {
    // NaN, the infinities, zero and negatives all give slider 0.
    if (!std::isfinite(level) || level <= 0)
        return 0;
    // A level written as v / 100 reads back as v (float rounding aside).
    return static_cast<int>(level * 100.0 + 1e-4);
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // ASCII letters compare regardless of case, while bytes from 0x80 up must match exactly:
        // "Mic" equals "mIC".
        if (x != y && (x >= 0x80 || y >= 0x80 || std::tolower(x) != std::tolower(y)))
            return false;
    }
    return true;
}

} // namespace zorvek::headset::audio
