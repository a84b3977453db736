// The routing table on its own: names, prefixes with an index, case.
#include "core/EventRoutes.h"

#include <gtest/gtest.h>
#include <string>

namespace zorvek::core::test {
namespace {

// Prefix entries only match with an index after them, so "3" is appended; a plain name is used as
// it stands.
std::string SenderName(const RouteEntry& entry) {
    return std::string(entry.name) + (entry.prefix ? "3" : "");
}

TEST(EventRoutes, EveryEntryIsFoundByItsNameOrPrefixWithIndex) {
    for (const RouteEntry& entry : RouteTable()) {
        SCOPED_TRACE(std::string(entry.type) + " " + entry.name);
        // Comparing pointers also checks that no earlier entry of the same type matches this name
        // first.
        EXPECT_EQ(FindRoute(entry.type, SenderName(entry)), &entry);
    }
}

TEST(EventRoutes, PrefixesNeedAnIndexAndIgnoreCase) {
    struct Case {
        const char* type;
        const char* name;
        const char* expectedName; // null: not routed
    };
    // The cases show that matching ignores case (COLOR_OPTION_12), that a bare prefix with no
    // index is not routed, that an extra segment (light_0_3) does not match "light_", and that
    // click_wpadd routes any name to an entry with an empty name.
    const Case cases[] = {
        {"click", "COLOR_OPTION_12", "color_option_"},
        {"click", "audiocolor_option_0", "audiocolor_option_"},
        {"click", "DPI_color_option_4", "DPI_color_option_"},
        {"click", "color_option_", nullptr},
        {"click", "key_butt_keysave", "key_butt_keysave"},
        {"click", "key_7", "key_"},
        {"click", "light_14", "light_"},
        {"click", "light_0_3", nullptr},
        {"return", "device_profile_name_edit", "device_profile_name_edit"},
        {"click", "windowdeviceset_1", "windowdeviceset_"},
        {"click", "no_such_button", nullptr},
        {"valuechanged", "closebtn", nullptr},
        {"movevaluechanged", "noviq_DPI_slider_2", "noviq_DPI_slider_"},
        {"click_wpadd", "anything", ""},
        {"timer", "root", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.name);
        const RouteEntry* route = FindRoute(c.type, c.name);
        if (!c.expectedName) {
            EXPECT_EQ(route, nullptr);
        } else {
            ASSERT_NE(route, nullptr);
            EXPECT_STREQ(route->name, c.expectedName);
        }
    }
    // The index is taken after the last underscore and everything before it stays the prefix:
    // light_0_12 gives light_0_ and 12.
    EXPECT_EQ(SplitIndexedName("light_0_12").index, 12);
    EXPECT_EQ(SplitIndexedName("light_0_12").prefix, "light_0_");
}

} // namespace
} // namespace zorvek::core::test
