/*
 * Copies the text one character at a time, swapping each "%" plus the conversion for the next
 * value and collapsing "%%".
 */
#include "core/MessageFormat.h"

namespace zorvek::core {

std::string FormatWith(const std::string& text, char conversion,
                       const std::vector<std::string>& values) {
    std::string out;
    size_t used = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            char next = text[i + 1];
            if (next == '%') {
                out += '%';
                ++i;
                continue;
            }
            // For text "%s of %s", conversion 's' and values {"3"}, the result is "3 of %s"; a
            // final lone '%' is copied as is.
            if (next == conversion && used < values.size()) {
                out += values[used++];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace zorvek::core
