#include "common/Printable.h"

#include <cstdio>

namespace zorvek::printable {
namespace {

// True when text[i] starts the two-byte UTF-8 form of a C1 control.
bool IsC1At(std::string_view text, std::size_t i) {
    return i + 1 < text.size() && static_cast<unsigned char>(text[i]) == 0xC2 &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

void AppendCode(std::string& out, const char* format, unsigned code) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, format, code);
    out += escaped;
}

// Calls put with each piece of the escaped text (one character or one
// escape); stops early when put returns false. With keepLayout, line ends
// and tabs stay as they are.
template <class Put>
void EachEscapedPiece(std::string_view text, bool keepLayout, Put put) {
    char escaped[8];
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        std::string_view piece(&text[i], 1);
        if (keepLayout && (c == '\n' || c == '\t')) {
            // as it is
        } else if (c < 0x20 || c == 0x7F) {
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            piece = escaped;
        } else if (c == '\\') {
            piece = "\\\\";
        } else if (IsC1At(text, i)) {
            std::snprintf(escaped, sizeof escaped, "\\u%04x",
                          static_cast<unsigned char>(text[++i]));
            piece = escaped;
        }
        if (!put(piece))
            return;
    }
}

} // namespace

std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    EachEscapedPiece(text, false, [&out](std::string_view piece) {
        out += piece;
        return true;
    });
    return out;
}

void EscapeControls(std::string_view text, char* buffer, std::size_t size) {
    if (size == 0)
        return;
    std::size_t used = 0;
    EachEscapedPiece(text, true, [&](std::string_view piece) {
        if (used + piece.size() >= size)
            return false;
        piece.copy(buffer + used, piece.size());
        used += piece.size();
        return true;
    });
    buffer[used] = '\0';
}

std::string EscapeJsonControls(std::string_view json) {
    std::string out;
    out.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        auto c = static_cast<unsigned char>(json[i]);
        if (c == 0x7F)
            AppendCode(out, "\\u%04x", c);
        else if (IsC1At(json, i))
            AppendCode(out, "\\u%04x", static_cast<unsigned char>(json[++i]));
        else
            out += static_cast<char>(c);
    }
    return out;
}

} // namespace zorvek::printable
