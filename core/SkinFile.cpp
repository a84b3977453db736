/*
 * Reads and writes the background choice kept in the SKINIMAGE section of the data folder's INI
 * file, and imports the user's own PNG pictures. Reading parses the section into key/value pairs
 * and accepts a stored name only if it is a current built-in picture or an own-picture name that
 * exists in the folder. Writing builds the new section first, then puts it in front of the file's
 * other lines and replaces the file atomically. ImportOwnPicture produces the path that
 * WriteSkinChoice stores as FLAGS=3, and RemoveOwnPicturesExcept deletes the older copies.
 */
#include "core/SkinFile.h"

#include "common/JsonFile.h"
#include "common/Paths.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace zorvek::core {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "SKINIMAGE";
constexpr const char* kBuiltInFolder = "common/skin";
constexpr const char* kOwnPrefix = "skin_own_";
constexpr const char* kOwnSuffix = ".png";
constexpr std::size_t kHashDigits = 16;

std::string FilePath(const std::string& folder) {
    return paths::Join(folder, kSkinFileName);
}

// Strips spaces, tabs and the carriage return a CRLF file leaves after getline; a blank line
// becomes "".
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool IsSectionLine(const std::string& line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// The keys of the section, in a plain INI text.
std::vector<std::pair<std::string, std::string>> SectionValues(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> values;
    std::istringstream in(text);
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        line = Trim(line);
        if (IsSectionLine(line)) {
            inSection = line.substr(1, line.size() - 2) == kSection;
            continue;
        }
        const auto equals = line.find('=');
        // Lines without '=' are skipped and only the first '=' splits, so "IMAGE=a=b" gives the
        // value "a=b"; duplicate keys are all kept.
        if (inSection && equals != std::string::npos)
            values.emplace_back(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
    }
    return values;
}

// The text without the section (other programs' or later versions' sections stay).
std::string WithoutSection(const std::string& text) {
    std::string kept;
    std::istringstream in(text);
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        const std::string trimmed = Trim(line);
        // The header is tested before the keep check, so the section's own header line is dropped
        // with its keys; every kept line gets a "\n" appended.
        if (IsSectionLine(trimmed))
            inSection = trimmed.substr(1, trimmed.size() - 2) == kSection;
        if (!inSection)
            kept += line + "\n";
    }
    return kept;
}

// The first occurrence of a key wins; an absent key gives "", which in ReadSkinChoice ends in
// kInvalid.
std::string Value(const std::vector<std::pair<std::string, std::string>>& values, const char* key) {
    for (const auto& [k, v] : values)
        if (k == key)
            return v;
    return "";
}

// Accepts exactly "skin_own_", 16 lowercase hex digits and ".png" (29 characters), the shape
// ContentName produces; uppercase digits or any other length fail.
bool IsOwnPictureName(const std::string& name) {
    const std::string prefix = kOwnPrefix, suffix = kOwnSuffix;
    if (name.size() != prefix.size() + kHashDigits + suffix.size() ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                       name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Requiring exactly eight hex digits means stoul never sees a sign, a space, a "0x" prefix or a
// value above 32 bits.
bool ParseColour(const std::string& text, uint32_t& colour) {
    if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c));
        }))
        return false;
    colour = static_cast<uint32_t>(std::stoul(text, nullptr, 16));
    return true;
}

// Reads four bytes with the most significant first; callers keep at + 4 within the string.
uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
    uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

// FNV-1a over the bytes: the copy's name changes with its content, so that
// a picture cached under an earlier name is never shown for a new one.
std::string ContentName(const std::string& bytes) {
    // The 64-bit FNV-1a offset basis and prime.
    uint64_t hash = 14695981039346656037ull;
    for (char c : bytes) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 1099511628211ull;
    }
    // "%016llx" pads to 16 lowercase digits, so every generated name passes IsOwnPictureName.
    char digits[kHashDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(kOwnPrefix) + digits + kOwnSuffix;
}

} // namespace

SkinChoice DefaultSkin() {
    return SkinChoice{false, 0, kDefaultSkinImage};
}

std::vector<std::string> BuiltInSkinImages() {
    std::vector<std::string> names;
    std::error_code ec;
    const fs::path folder = fs::path(paths::ResourceDir()) / "skin" / kBuiltInFolder;
    // A directory error simply ends the listing, giving a partial or empty list; "@2x.png"
    // variants are skipped.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && name.ends_with(".png") && !name.ends_with("@2x.png"))
            names.push_back(std::string(kBuiltInFolder) + "/" + name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

SkinRead ReadSkinChoice(const std::string& folder, SkinChoice& choice) {
    // Set first, so every return other than kStored leaves the default in choice.
    choice = DefaultSkin();
    std::string text;
    const json::FileState state = json::ReadFileText(FilePath(folder), text);
    const auto values = SectionValues(text);
    if (state == json::FileState::kMissing || values.empty())
        return SkinRead::kMissing;
    const std::string flags = Value(values, "FLAGS");
    const std::string image = Value(values, "IMAGE");
    // FLAGS=0 means the default picture whatever IMAGE holds.
    if (flags == "0")
        return SkinRead::kStored;
    if (flags == "1") {
        const auto builtIn = BuiltInSkinImages();
        // A built-in picture that the current skin no longer has reads as kInvalid.
        if (std::find(builtIn.begin(), builtIn.end(), image) == builtIn.end())
            return SkinRead::kInvalid;
        choice.image = image;
        return SkinRead::kStored;
    }
    if (flags == "2") {
        uint32_t colour = 0;
        if (!ParseColour(Value(values, "COLOUR"), colour))
            return SkinRead::kInvalid;
        choice = SkinChoice{true, colour, ""};
        return SkinRead::kStored;
    }
    // The stored file name is checked for shape and existence, then returned as an absolute path
    // in the folder.
    if (flags == "3" && IsOwnPictureName(image) && json::FileExists(paths::Join(folder, image))) {
        choice.image = paths::Join(folder, image);
        return SkinRead::kStored;
    }
    return SkinRead::kInvalid;
}

bool WriteSkinChoice(const std::string& folder, const SkinChoice& choice) {
    // The section is built before the file is read, so a choice that cannot be stored returns
    // false with nothing written.
    std::string section = std::string("[") + kSection + "]\n";
    if (choice.isColour) {
        char colour[9];
        // For colour 0xFF102030 this writes "FF102030"; ParseColour accepts either letter case on
        // reading.
        std::snprintf(colour, sizeof colour, "%08X", choice.colour);
        section += std::string("FLAGS=2\nCOLOUR=") + colour + "\n";
    } else if (choice.image.empty() || choice.image == kDefaultSkinImage) {
        section += std::string("FLAGS=0\nIMAGE=") + kDefaultSkinImage + "\n";
    } else if (choice.image.front() == '/') {
        // Only a copy the program made in the data folder.
        const std::string name = fs::path(choice.image).filename().string();
        if (!IsOwnPictureName(name) || paths::Join(folder, name) != choice.image)
            return false;
        section += "FLAGS=3\nIMAGE=" + name + "\n";
    } else {
        const auto builtIn = BuiltInSkinImages();
        if (std::find(builtIn.begin(), builtIn.end(), choice.image) == builtIn.end())
            return false;
        section += "FLAGS=1\nIMAGE=" + choice.image + "\n";
    }
    std::string text;
    const json::FileState state = json::ReadFileText(FilePath(folder), text);
    if (!json::MayReplace(state) || !json::MakeFolders(folder))
        return false;
    // The new section goes first, followed by the other sections unchanged.
    std::string rest = WithoutSection(text);
    if (!rest.empty() && rest.back() != '\n')
        rest += "\n";
    // A return of 0 from the atomic write counts as success.
    return json::WriteFileAtomically(FilePath(folder), section + rest) == 0;
}

const char* PictureResultText(PictureResult result) {
    switch (result) {
    case PictureResult::kDone:
        return "taken";
    case PictureResult::kUnreadable:
        return "cannot be read";
    case PictureResult::kNotPng:
        return "is not a PNG picture";
    case PictureResult::kTooLarge:
        return "is larger than 16 MB or 8192 pixels a side";
    case PictureResult::kNotStored:
        return "cannot be copied into the data folder";
    }
    return "";
}

PictureResult ImportOwnPicture(const std::string& folder, const std::string& source,
                               std::string& path) {
    std::string bytes;
    switch (json::ReadFileText(source, bytes)) {
    case json::FileState::kRead:
        break;
    case json::FileState::kTooLarge:
        return PictureResult::kTooLarge;
    default:
        return PictureResult::kUnreadable;
    }
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // 24 bytes cover the 8-byte signature, the first chunk's 4-byte length and "IHDR" type at
    // offset 12, and its width and height at 16 and 20.
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return PictureResult::kNotPng;
    const uint32_t width = BigEndian32(bytes, 16), height = BigEndian32(bytes, 20);
    if (width == 0 || height == 0)
        return PictureResult::kNotPng;
    // Example: 1920 by 1080 passes, while 9000 by 100 gives kTooLarge.
    if (width > kMaxPictureSide || height > kMaxPictureSide)
        return PictureResult::kTooLarge;
    // The name comes from the content, so importing the same file twice rewrites the same copy.
    const std::string target = paths::Join(folder, ContentName(bytes));
    if (!json::MakeFolders(folder) || json::WriteFileAtomically(target, bytes) != 0)
        return PictureResult::kNotStored;
    // Set only on success; every failure leaves path as it was.
    path = target;
    return PictureResult::kDone;
}

void RemoveOwnPicturesExcept(const std::string& folder, const std::string& keep) {
    std::error_code ec;
    const std::string kept = fs::path(keep).filename().string();
    std::vector<fs::path> old;
    // Paths are collected first and removed after the walk, so the directory does not change while
    // it is being iterated; keep is matched by file name only, so an empty keep removes all own
    // pictures.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsOwnPictureName(name) && name != kept)
            old.push_back(it->path());
    }
    for (const fs::path& p : old)
        json::RemoveFile(p.string());
}

} // namespace zorvek::core
