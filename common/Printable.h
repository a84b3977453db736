#pragma once

#include <string>
#include <string_view>

// Text from files and devices made safe to print on a terminal: a name can
// carry escape sequences that would move the cursor, retitle the window or
// hide what follows. Pure functions, thread-safe.
namespace zorvek::printable {

// The text with every control character written out: C0 controls and DEL as
// "\xHH", the C1 controls U+0080 to U+009F as "\u0080" to "\u009f", and the
// backslash doubled so that the result reads back unambiguously. Everything
// else (printable UTF-8, also malformed bytes) stays as it is.
std::string EscapeControls(std::string_view text);

// The same for a trace line, into a fixed buffer (NUL-terminated; an escape
// that does not fit whole ends the text there): line ends and tabs stay, as
// some trace texts carry them. Allocates nothing.
void EscapeControls(std::string_view text, char* buffer, std::size_t size);

// JSON text (as a JSON writer produced it) with DEL and the C1 controls,
// which JSON allows raw inside strings, written as "\u007f" and "\u0080" to
// "\u009f". The document means the same; a terminal shows it safely. C0
// controls are escaped by every JSON writer already.
std::string EscapeJsonControls(std::string_view json);

} // namespace zorvek::printable
