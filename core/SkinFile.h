#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The main window's background and where it is kept: section "SKINIMAGE" of
// "main.ini" in the user's data folder. "FLAGS" says what "IMAGE" (or
// "COLOUR") holds: 0 the default picture, 1 a built-in picture of the skin
// (its skin-relative name), 2 a plain colour ("COLOUR", AARRGGBB in
// hexadecimal), 3 the user's own picture (a file name in the data folder,
// copied there when it was chosen). A stored value never names a file
// outside the skin's built-in pictures or the data folder: anything else
// reads as the default. Re-entrant; no file locks.
namespace zorvek::core {

// A background: a colour, or a picture (a skin-relative name or the absolute
// path of the user's own picture in the data folder).
struct SkinChoice {
    bool isColour = false;
    uint32_t colour = 0; // ARGB
    std::string image;
    bool operator==(const SkinChoice&) const = default;
};

inline constexpr const char* kSkinFileName = "main.ini";
inline constexpr const char* kDefaultSkinImage = "common/background.png";
// Bounds of an own picture: a PNG of at most 16 MB (the program's file
// bound) and kMaxPictureSide pixels a side.
inline constexpr uint32_t kMaxPictureSide = 8192;

SkinChoice DefaultSkin();
// The skin's built-in pictures (skin-relative names), sorted.
std::vector<std::string> BuiltInSkinImages();

enum class SkinRead {
    kStored,  // choice holds the stored background
    kMissing, // nothing stored: choice is the default
    kInvalid, // the stored value names nothing usable: choice is the default
};
SkinRead ReadSkinChoice(const std::string& folder, SkinChoice& choice);

// Stores choice in folder's "main.ini" (made when missing, other sections
// kept), crash-safe. An own picture must lie in folder. True on success.
bool WriteSkinChoice(const std::string& folder, const SkinChoice& choice);

enum class PictureResult { kDone, kUnreadable, kNotPng, kTooLarge, kNotStored };
// A short English description ("is not a PNG picture", ...).
const char* PictureResultText(PictureResult result);

// Copies the PNG at source into folder under a name of the program's own
// (crash-safe) and names the copy in path. Nothing is written unless the
// file is a PNG within the bounds.
PictureResult ImportOwnPicture(const std::string& folder, const std::string& source,
                               std::string& path);
// Removes the own pictures of folder except keep (a path or empty).
void RemoveOwnPicturesExcept(const std::string& folder, const std::string& keep);

} // namespace zorvek::core
