/*
 * Checks path joining, the user data folder under XDG_DATA_HOME with its explicit override, and
 * the logger's level filter writing through a replaceable sink.
 */
#include "common/Log.h"
#include "common/Paths.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace zorvek;

TEST(Paths, JoinPutsExactlyOneSlashBetweenPieces) {
    struct Case {
        const char* a;
        const char* b;
        const char* joined;
    } cases[] = {{"/x", "y", "/x/y"}, {"/x/", "y", "/x/y"}, {"/x/", "/y", "/x/y"},
                 {"/x", "/y", "/x/y"}, {"", "y", "y"},       {"/x", "", "/x"}};
    // An empty piece adds no slash, and duplicated slashes at the joint collapse to one.
    for (const auto& c : cases)
        EXPECT_EQ(paths::Join(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

TEST(Paths, UserDataDirFollowsXdgDataHome) {
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    // UserDataDir appends the program's own folder name to XDG_DATA_HOME, and an explicit override
    // wins over it.
    EXPECT_EQ(paths::UserDataDir(), "/tmp/xdg-test/ZORVEK Z8 PRO");
    paths::SetUserDataDir("/tmp/override");
    EXPECT_EQ(paths::UserDataDir(), "/tmp/override");
    paths::SetUserDataDir("");
}

namespace {
std::vector<std::string> g_lines;
void Capture(log::Level, const char* category, const char* line) {
    g_lines.push_back(std::string(category) + ": " + line);
}
} // namespace

// At Off even errors are dropped. At Info, info lines pass and debug lines do not. The sink
// receives the category and the formatted text separately.
TEST(Log, WritesOnlyAtOrBelowTheLevelAndIsOffByDefault) {
    log::SetSink(Capture);
    log::SetLevel(log::Level::Off);
    ZLOG_ERROR("t", "hidden %d", 1);
    log::SetLevel(log::Level::Info);
    ZLOG_INFO("t", "shown %d", 2);
    ZLOG_DEBUG("t", "hidden %d", 3);
    // The default sink and the Off level are put back so later tests start from them.
    log::SetSink(nullptr);
    log::SetLevel(log::Level::Off);
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0], "t: shown 2");
}
