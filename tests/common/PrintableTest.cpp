#include "common/Printable.h"

#include "common/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace zorvek;

TEST(Printable, ControlCharactersAreWrittenOut) {
    struct Case {
        std::string raw, escaped;
    } cases[] = {
        {"Gaming", "Gaming"},
        {"Профиль 2 配置", "Профиль 2 配置"},
        {"\x1b]0;owned\x07red\x1b[31m", "\\x1b]0;owned\\x07red\\x1b[31m"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there\r\n", "tab\\x09here\\x0d\\x0a"},
        {"del\x7f", "del\\x7f"},
        {"csi\xc2\x9b"
         "2J and nbsp\xc2\xa0",
         "csi\\u009b2J and nbsp\xc2\xa0"},
        {"back\\slash", "back\\\\slash"},
        {"cut\xc2", "cut\xc2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printable::EscapeControls(c.raw), c.escaped) << c.escaped;

    // Eight bytes hold "ab" (2), the 4-character escape for ESC (6) and "c" (7), plus the
    // terminator.
    char buffer[8];
    printable::EscapeControls("ab\x1b"
                              "cd",
                              buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "ab\\x1bc") << "an escape that fits whole, then the end";
    // "ab\ncd" takes 5 bytes. The 4-character escape would need 9 plus the terminator, so it is
    // dropped whole.
    printable::EscapeControls("ab\ncd\x1b", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "ab\ncd") << "an escape that does not fit is left out whole";
}

TEST(Printable, JsonKeepsItsMeaningWithDelAndC1Escaped) {
    EXPECT_EQ(printable::EscapeJsonControls("{\"n\" : \"a\x7f\xc2\x9b\xc2\xa9\\u001b\"}"),
              "{\"n\" : \"a\\u007f\\u009b\xc2\xa9\\u001b\"}");
}

namespace {
std::vector<std::string> g_lines;
void Capture(log::Level, const char*, const char* line) {
    g_lines.emplace_back(line);
}
} // namespace

TEST(Printable, TraceLinesCarryNoRawControlCharacters) {
    log::SetSink(Capture);
    log::SetLevel(log::Level::Warn);
    // The ESC inside the argument is escaped, while the tab and the final newline of the format
    // stay raw.
    ZLOG_WARN("t", "refused '%s'\tend\n", "\x1b[2Jx");
    log::SetSink(nullptr);
    log::SetLevel(log::Level::Off);
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0], "refused '\\x1b[2Jx'\tend\n") << "line ends and tabs stay";
}
