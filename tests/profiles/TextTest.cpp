/*
 * Checks the text helpers: case-blind name comparison across several scripts, UTF-8 to UTF-16
 * conversion both ways, and which strings IsSafeId accepts as plain file identifiers.
 */
#include "profiles/Text.h"

#include <gtest/gtest.h>

using namespace zorvek::profiles;

TEST(Text, NamesCompareWithoutRegardToCase) {
    // The last pair differs only in the digit one against the letter l, which case folding must
    // not merge.
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {{"Profile 1", "PROFILE 1", true},   {"Профиль 2", "профиль 2", true},
                 {"配置文件 7", "配置文件 7", true}, {"Profile 1", "Profile 10", false},
                 {"Ärger", "ärger", true},           {"macro_1", "macro_l", false}};
    for (const auto& c : cases)
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(Text, Utf8AndWideConvertBothWays) {
    std::string text = "Profile Профиль 配置文件 😀";
    std::u16string wide = Utf8ToWide(text);
    // The count is 8 units for "Profile ", 8 for the Cyrillic word and its space, 5 for the four
    // CJK characters and their space, and 2 for the emoji, giving 23.
    EXPECT_EQ(wide.size(), 23u) << "the emoji is a surrogate pair";
    EXPECT_EQ(WideToUtf8(wide), text);
    // Each byte of the refused two-byte sequence becomes its own U+FFFD.
    EXPECT_EQ(Utf8ToWide("\xC0\xAF"), u"\uFFFD\uFFFD") << "overlong forms are refused";
}

TEST(Text, OnlyPlainFileNamesAreSafeIdentifiers) {
    for (const char* id : {"2019_03_07_14_05_09_042", "{4A2B}-x", "a.b"})
        EXPECT_TRUE(IsSafeId(id)) << id;
    // Refused here: the empty string, dot-dot, either slash, a leading dot and a space.
    for (const char* id : {"", "..", "../x", "a/b", "a\\b", ".hidden", "/etc/passwd", "a b"})
        EXPECT_FALSE(IsSafeId(id)) << id;
    EXPECT_EQ(FileStem("/home/u/Gaming.json"), "Gaming");
    EXPECT_EQ(FileStem("combo.mac"), "combo");
}
