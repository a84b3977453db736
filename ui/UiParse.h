#pragma once

#include "ui/UiTypes.h"

#include <string_view>
#include <vector>

// Parsing of the attribute values the layouts use. Malformed input yields
// the documented fallback, never an exception.
namespace DuiLib::parse {

// "#AARRGGBB", "#RRGGBB" (opaque), "0xAARRGGBB" or decimal; fallback on error.
uint32_t Color(std::string_view text, uint32_t fallback = 0);
// Decimal integer with optional sign; fallback on error or overflow.
int Int(std::string_view text, int fallback = 0);
// "true" (any case) or "1".
bool Bool(std::string_view text);
// "l,t,r,b" with missing numbers as 0.
DuiRect Rect(std::string_view text);
// "cx,cy".
DuiSize Size(std::string_view text);
// Splits at a separator, keeping empty pieces.
std::vector<std::string> Split(std::string_view text, char sep);
// Maps Windows-style separators to '/'.
std::string SlashPath(std::string_view path);

} // namespace DuiLib::parse
