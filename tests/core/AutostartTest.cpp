// "Start with the session": the XDG autostart entry written and removed in
// a temporary configuration folder, checked by desktop-file-validate where
// it is installed, and zorvekctl's autostart command.
#include "core/CAutostart.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace zorvek::core {
namespace {

namespace fs = std::filesystem;

// Reads the whole file; a missing file gives an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class AutostartTest : public ::testing::Test {
protected:
    // Each test gets its own folder, used as the configuration home, so the real autostart folder
    // is never touched.
    void SetUp() override {
        char pattern[] = "/tmp/zorvek-autostart-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_home = pattern;
    }
    void TearDown() override { fs::remove_all(m_home); }
    fs::path m_home;
};

TEST_F(AutostartTest, OnWritesAnEntryStartingTheProgramInTheTrayAndOffRemovesIt) {
    // A program path containing a space exercises the quoting of the Exec line.
    CAutostart autostart(m_home.string(), "/opt/zorvek 1.0/bin/zorvek");
    const fs::path entry = m_home / "autostart/io.zorvek.Z8Pro.desktop";
    EXPECT_EQ(autostart.EntryPath(), entry.string());
    EXPECT_FALSE(autostart.IsEnabled());

    std::string error;
    ASSERT_TRUE(autostart.SetEnabled(true, error)) << error;
    EXPECT_TRUE(autostart.IsEnabled());
    std::string text = ReadText(entry);
    // Newlines on both sides make sure the quoted program and --tray form a whole line.
    EXPECT_NE(text.find("\nExec=\"/opt/zorvek 1.0/bin/zorvek\" --tray\n"), std::string::npos)
        << text;
    // desktop-file-validate runs only where it is installed.
    if (std::system("command -v desktop-file-validate >/dev/null") == 0) {
        std::string command = "desktop-file-validate '" + entry.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << text;
    }

    ASSERT_TRUE(autostart.SetEnabled(false, error)) << error;
    EXPECT_FALSE(autostart.IsEnabled());
    EXPECT_FALSE(fs::exists(entry));
    // Switching off an entry that is already absent still counts as success.
    EXPECT_TRUE(autostart.SetEnabled(false, error)) << "off when already off: " << error;
}

TEST_F(AutostartTest, AnEntryTheDesktopSwitchedOffIsOffUntilSwitchedOnAgain) {
    CAutostart autostart(m_home.string(), "/usr/bin/zorvek");
    fs::create_directories(m_home / "autostart");
    // Either marker makes an existing entry read as off. Switching on rewrites the entry so that
    // it reads as on again.
    for (const char* off : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
        std::ofstream(m_home / "autostart/io.zorvek.Z8Pro.desktop")
            << "[Desktop Entry]\nType=Application\nExec=/usr/bin/zorvek --tray\n"
            << off << "\n";
        EXPECT_FALSE(autostart.IsEnabled()) << off;
        std::string error;
        ASSERT_TRUE(autostart.SetEnabled(true, error)) << error;
        EXPECT_TRUE(autostart.IsEnabled()) << off;
    }
}

TEST_F(AutostartTest, AFolderThatCannotBeMadeIsAFailureNamingIt) {
    // A regular file named "autostart" blocks creating the folder, and the error text must contain
    // that path.
    std::ofstream(m_home / "autostart") << "a file where the folder goes";
    CAutostart autostart(m_home.string(), "/usr/bin/zorvek");
    std::string error;
    EXPECT_FALSE(autostart.SetEnabled(true, error));
    EXPECT_NE(error.find((m_home / "autostart").string()), std::string::npos) << error;
    EXPECT_FALSE(autostart.IsEnabled());
}

TEST(AutostartExec, TheProgramIsQuotedAsAnExecLineWantsIt) {
    const struct {
        const char* program;
        const char* argument;
    } cases[] = {
        {"/usr/bin/zorvek", "/usr/bin/zorvek"},
        {"zorvek", "zorvek"},
        {"/home/a b/zorvek", "\"/home/a b/zorvek\""},
        {"/x/$HOME/\"q\"/`c`/b\\s", "\"/x/\\$HOME/\\\"q\\\"/\\`c\\`/b\\\\s\""},
        {"/x/100%/zorvek", "\"/x/100%%/zorvek\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAutostart::ExecArgument(c.program), c.argument) << c.program;
}

TEST_F(AutostartTest, ZorvekctlSwitchesAndShowsIt) {
    // XDG_CONFIG_HOME points zorvekctl at this test's folder, so its entry lands where ReadText
    // looks.
    const std::string prefix =
        "XDG_CONFIG_HOME='" + m_home.string() + "' " + ZORVEKCTL_PROGRAM + " autostart ";
    auto run = [&](const std::string& words) {
        // 2>&1 merges stderr into the captured output, so error messages are checked too.
        FILE* pipe = popen((prefix + words + " 2>&1").c_str(), "r");
        std::string output;
        char chunk[512];
        size_t n;
        while (pipe && (n = fread(chunk, 1, sizeof chunk, pipe)) > 0)
            output.append(chunk, n);
        int status = pipe ? pclose(pipe) : -1;
        // WIFEXITED decodes pclose's status; -1 stands for a signal or a failed popen.
        return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, output);
    };
    // rfind(text, 0) == 0 is a prefix test on the output.
    EXPECT_EQ(run("on").second.rfind("autostart: on", 0), 0u);
    // The entry starts the zorvek beside zorvekctl.
    std::string text = ReadText(m_home / "autostart/io.zorvek.Z8Pro.desktop");
    EXPECT_NE(text.find("/zorvek --tray\n"), std::string::npos) << text;
    // With no word the command only shows the current state.
    EXPECT_EQ(run("").second.rfind("autostart: on", 0), 0u);
    EXPECT_EQ(run("off").second.rfind("autostart: off", 0), 0u);
    // An unknown word is a usage error, exit code 2.
    EXPECT_EQ(run("maybe").first, 2);
}

} // namespace
} // namespace zorvek::core
