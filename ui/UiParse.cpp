/*
 * Converts attribute text into colours, integers, booleans, rectangles and sizes with
 * std::from_chars. Surrounding whitespace is trimmed, and errors return a fallback instead of
 * throwing. Rect and Size build on Split and Int, so each component falls back to 0 on its own.
 */
#include "ui/UiParse.h"

#include <cctype>
#include <charconv>

namespace DuiLib::parse {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

} // namespace

uint32_t Color(std::string_view text, uint32_t fallback) {
    text = Trim(text);
    int base = 10;
    bool hash = false;
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
        base = 16;
        hash = true;
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty())
        return fallback;
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Trailing characters are rejected, so "#FF00GG" gives the fallback.
    if (ec != std::errc() || end != text.data() + text.size())
        return fallback;
    // Six digits or fewer after '#' get alpha FF, so "#336699" becomes 0xFF336699. Eight digits
    // and the 0x forms keep their own alpha.
    if (hash && text.size() <= 6)
        value |= 0xFF000000u;
    return value;
}

int Int(std::string_view text, int fallback) {
    text = Trim(text);
    // from_chars rejects a leading '+', so it is stripped here. Text after the number is accepted,
    // so "12px" gives 12, while overflow gives the fallback.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data())
        return fallback;
    return value;
}

bool Bool(std::string_view text) {
    text = Trim(text);
    if (text == "1")
        return true;
    // Only "1" or the four letters of true in any case give true; "yes" gives false.
    if (text.size() != 4)
        return false;
    std::string lower;
    for (char c : text)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "true";
}

std::vector<std::string> Split(std::string_view text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t pos = text.find(sep, start);
        // Empty text gives one empty piece, and "a,,b" gives a, an empty piece, then b.
        if (pos == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            break;
        }
        parts.emplace_back(text.substr(start, pos - start));
        start = pos + 1;
    }
    return parts;
}

DuiRect Rect(std::string_view text) {
    auto parts = Split(text, ',');
    int v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < 4 && i < parts.size(); ++i)
        v[i] = Int(parts[i]);
    return {v[0], v[1], v[2], v[3]};
}

DuiSize Size(std::string_view text) {
    auto parts = Split(text, ',');
    DuiSize size;
    if (!parts.empty())
        size.cx = Int(parts[0]);
    if (parts.size() > 1)
        size.cy = Int(parts[1]);
    return size;
}

std::string SlashPath(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

} // namespace DuiLib::parse
