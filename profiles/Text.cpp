/*
 * Converts between UTF-8 and UTF-16, and compares, counts and cuts UTF-8 names, all through
 * Decode. Decode reads one code point and turns any malformed, overlong or surrogate sequence into
 * U+FFFD. Encode writes a code point back as UTF-8, and Fold lowercases the capitals of a few
 * scripts for EqualsNoCase. The file-name and identifier checks at the end work on bytes.
 */
#include "profiles/Text.h"

#include <cstdint>

namespace zorvek::profiles {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at pos; advances pos.
char32_t Decode(const std::string& text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos++);
    if (lead < 0x80)
        return lead;
    // The lead byte gives the number of continuation bytes: 0xC2..0xDF one, 0xE0..0xEF two,
    // 0xF0..0xF4 three. Leads 0x80..0xC1 and 0xF5 and above are refused after consuming that one
    // byte.
    int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (extra < 0 || lead >= 0xF5)
        return kReplacement;
    // The mask keeps the lead's payload bits (0x1F, 0x0F or 0x07). Example: C3 A9 gives 3, then (3
    // << 6) | 0x29 = 0xE9.
    char32_t code = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // A missing or wrong continuation byte is not consumed, so the next Decode starts at it.
        if (pos >= text.size() || (byte(pos) & 0xC0) != 0x80)
            return kReplacement;
        code = (code << 6) | (byte(pos++) & 0x3F);
    }
    static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms (E0 80 80 decodes to 0, which is below 0x800), values past 0x10FFFF,
    // and surrogates.
    if (code < kMin[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return kReplacement;
    return code;
}

void Encode(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Folding only maps capitals to small letters, so both sides of a comparison land on the same
// value: most capitals map 32 code points up, while Cyrillic 0x400..0x40F map 80 up. 0xD7 and
// 0x3A2 are left out of their ranges and stay unchanged.
char32_t Fold(char32_t c) {
    if (c >= U'A' && c <= U'Z')
        return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) // Latin-1 capitals
        return c + 32;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) // Greek capitals
        return c + 32;
    if (c >= 0x410 && c <= 0x42F) // Cyrillic А..Я
        return c + 32;
    if (c >= 0x400 && c <= 0x40F) // Cyrillic Ѐ..Џ
        return c + 80;
    return c;
}

} // namespace

std::u16string Utf8ToWide(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t code = Decode(text, pos);
        // Code points above the BMP become a surrogate pair: U+1F600 leaves 0xF600 after the
        // subtraction, then gives 0xD83D and 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

std::string WideToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // Only a high surrogate followed by a low one is joined; a lone half of either kind
        // becomes U+FFFD.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = kReplacement;
        }
        Encode(code, out);
    }
    return out;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // Both sides advance one code point at a time, so names of different byte lengths can
        // still match. Any two malformed sequences both decode to U+FFFD and therefore match.
        if (Fold(Decode(a, i)) != Fold(Decode(b, j)))
            return false;
    }
    // Equal only when both strings ran out together, so "ab" and "abc" differ.
    return i == a.size() && j == b.size();
}

std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    // Each Decode call counts one, so a truncated sequence counts as one character together with
    // the continuation bytes it consumed.
    for (std::size_t pos = 0; pos < text.size(); ++count)
        Decode(text, pos);
    return count;
}

std::string LeadingCharacters(const std::string& text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n)
        Decode(text, pos);
    // pos only stops after a whole Decode, so a multi-byte character is never cut.
    return text.substr(0, pos);
}

bool IsBlank(const std::string& text) {
    // Bytes are tested one by one, so only ASCII white space counts, and empty text is blank.
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f')
            return false;
    }
    return true;
}

std::string FileStem(const std::string& path) {
    auto slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = name.rfind('.');
    // dot > 0 keeps a name that only starts with a dot: ".config" stays whole, and "a.b.json"
    // gives "a.b".
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

bool IsSafeId(const std::string& id) {
    // A leading '.' refuses "." and "..". Because no slash is allowed, dots later in the
    // identifier cannot lead out of the folder.
    if (id.empty() || id.size() > 128 || id[0] == '.')
        return false;
    for (char c : id) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.' || c == '{' || c == '}';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace zorvek::profiles
