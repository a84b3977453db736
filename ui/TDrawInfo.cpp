/*
 * Turns an image string into a TDrawInfo. A string without '=' is a bare file name. Otherwise
 * quoted name='value' pairs are read left to right, and each known name sets its field. Unknown
 * names are skipped, and a repeated name overwrites the earlier value.
 */
#include "ui/TDrawInfo.h"

#include "ui/UiParse.h"

namespace DuiLib {

namespace {

// Reads name='value' pairs; stops at the first malformed piece.
template <typename F>
void ForEachPair(const CDuiString& s, F&& f) {
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        // The name runs from the current position up to the next '='. The value must open with a
        // quote right after it and ends at the next quote of the same kind, so a value cannot
        // contain that quote.
        size_t eq = s.find('=', i);
        if (eq == CDuiString::npos || eq + 1 >= s.size())
            return;
        char quote = s[eq + 1];
        if (quote != '\'' && quote != '"')
            return;
        size_t end = s.find(quote, eq + 2);
        if (end == CDuiString::npos)
            return;
        f(s.substr(i, eq - i), s.substr(eq + 2, end - eq - 2));
        // Spaces between pairs are skipped at the top of the loop, so "file='a.png' fade='128'"
        // yields the pairs file/a.png and fade/128.
        i = end + 1;
    }
}

} // namespace

TDrawInfo TDrawInfo::Parse(const CDuiString& image) {
    TDrawInfo info;
    if (image.find('=') == CDuiString::npos) {
        // Backslashes become '/', both here and for the file value below.
        info.file = parse::SlashPath(image);
        return info;
    }
    ForEachPair(image, [&info](const CDuiString& name, const CDuiString& value) {
        if (name == "file" || name == "res") {
            info.file = parse::SlashPath(value);
        } else if (name == "source") {
            info.source = parse::Rect(value);
            info.hasSource = true;
        } else if (name == "dest") {
            info.dest = parse::Rect(value);
            info.hasDest = true;
        } else if (name == "corner") {
            info.corner = parse::Rect(value);
        } else if (name == "fade") {
            // A malformed fade falls back to 255.
            info.fade = parse::Int(value, 255);
        }
    });
    return info;
}

} // namespace DuiLib
