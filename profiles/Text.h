#pragma once

#include <cstddef>
#include <string>

// Text helpers of the data layer. Names are kept as UTF-8 in memory; the
// toolkit's wide (UTF-16) strings are converted at its boundary. All
// functions are pure and thread-safe.
namespace zorvek::profiles {

// UTF-8 to UTF-16 and back; malformed sequences become U+FFFD.
std::u16string Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::u16string& text);

// Compares two user-visible names without regard to case (Latin, Greek and
// Cyrillic letters fold; other characters compare as they are).
bool EqualsNoCase(const std::string& a, const std::string& b);

// The number of characters (code points; a malformed byte counts as one).
std::size_t CharacterCount(const std::string& text);

// The first count characters of text (whole sequences only).
std::string LeadingCharacters(const std::string& text, std::size_t count);

// True when the text is empty or holds only white space.
bool IsBlank(const std::string& text);

// The file name of a path without its folder and without its last extension
// ("/a/Gaming.json" gives "Gaming").
std::string FileStem(const std::string& path);

// True when an identifier read from a file or given by the user may name a
// file in a data folder: 1 to 128 characters of letters, digits, '_', '-',
// '.', '{' and '}', not starting with '.'. Anything else (a path, "..") is
// refused so that no identifier reaches outside its folder.
bool IsSafeId(const std::string& id);

} // namespace zorvek::profiles
