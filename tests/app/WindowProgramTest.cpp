// The windowed program as main runs it (Qt backend, offscreen): how it ends
// on SIGTERM, as a second instance and on a wrong demo attachment; what it
// says about devices the user may not open.
#include "app/window/CWindowProgram.h"
#include "core/bus/CAppBus.h"
#include "link/HidBackend.h"
#include "sim/Simulator.h"
#include "tests/app/WindowTestSupport.h"
#include "ui/CPaintManagerUI.h"

#include <QTimer>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace zorvek::window {
namespace {

using test::PrivateUserFolders;

// A run that does not end by itself fails with 99 instead of hanging.
void EndAfterAWhile() {
    QTimer::singleShot(30000, [] { DuiLib::CPaintManagerUI::PostQuitMessage(99); });
}

TEST(WindowProgram, SigtermClosesTheWindowAndTheProgramEndsCleanly) {
    PrivateUserFolders folders;
    test::App();
    // Were the watch missing, the signal would be ignored and the run time out.
    std::signal(SIGTERM, SIG_IGN);
    WindowOptions options;
    options.demo = true;
    options.demoDevices = "mouse";
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    EndAfterAWhile();
    EXPECT_EQ(CWindowProgram(options).Run(), 0);
    EXPECT_EQ(test::TermHandler(), SIG_IGN);
    EXPECT_EQ(link::HidBusAddress(), "");
    std::signal(SIGTERM, SIG_DFL);
}

TEST(WindowProgram, ASecondStartEndsAtOnceWithoutAWindow) {
    PrivateUserFolders folders;
    test::App();
    bus::CAppBus first;
    ASSERT_TRUE(first.ClaimSingleInstance());
    // The first instance was asked to come forward before any demo device
    // or window was made (the attachment name is never looked at).
    WindowOptions options;
    options.demo = true;
    options.demoDevices = "trackball";
    EndAfterAWhile();
    EXPECT_EQ(CWindowProgram(options).Run(), 0);
}

TEST(WindowProgram, AnUnknownDemoAttachmentIsAUsageError) {
    PrivateUserFolders folders;
    test::App();
    WindowOptions options;
    options.demo = true;
    options.demoDevices = "mouse,trackball";
    ::testing::internal::CaptureStderr();
    int status = CWindowProgram(options).Run();
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    EXPECT_NE(said.find("zorvek: unknown demo attachment 'trackball'"), std::string::npos) << said;
    EXPECT_EQ(link::HidBusAddress(), "");
}

// Standard error into a file for the object's length, readable meanwhile.
class StderrFile {
public:
    StderrFile()
        : m_path(std::filesystem::temp_directory_path() /
                 ("zorvek-stderr-" + std::to_string(getpid()))) {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        int fd = open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    ~StderrFile() {
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        std::filesystem::remove(m_path);
    }
    std::string Text() const {
        std::fflush(stderr);
        std::ostringstream text;
        text << std::ifstream(m_path).rdbuf();
        return text.str();
    }

private:
    std::filesystem::path m_path;
    int m_saved = -1;
};

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Two devices whose nodes the user may not open: the window says so as
// zorvekctl does, the udev rule's hint once, each node once.
TEST(WindowProgram, NoPermissionIsSaidOnceWithTheUdevRule) {
    PrivateUserFolders folders;
    test::App();
    sim::Simulator sim;
    ASSERT_TRUE(sim.Start());
    sim.Server().RefuseOpens(true);
    ASSERT_TRUE(sim.Plug(sim::SimAttachment::Mouse));
    ASSERT_TRUE(sim.Plug(sim::SimAttachment::Keyboard));
    link::SetHidBusAddress(sim.Address());
    std::string said;
    {
        StderrFile err;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (err.Text().find(" either") != std::string::npos)
                DuiLib::CPaintManagerUI::PostQuitMessage(0);
        });
        poll.start(50);
        EndAfterAWhile();
        WindowOptions options;
        EXPECT_EQ(CWindowProgram(options).Run(), 0);
        said = err.Text();
    }
    link::SetHidBusAddress("");
    // The first node found gets the hint, the other one line.
    EXPECT_EQ(Count(said, "print-udev-rules"), 1u) << said;
    EXPECT_EQ(Count(said, "; install the udev rule that gives the user at the seat access"), 1u)
        << said;
    EXPECT_EQ(Count(said, "zorvek: no permission to open vhid:"), 2u) << said;
    EXPECT_EQ(Count(said, " either\n"), 1u) << said;
    EXPECT_EQ(Count(said, "vhid:mouse"), 1u) << said;
    EXPECT_EQ(Count(said, "vhid:keyboard"), 1u) << said;
}

} // namespace
} // namespace zorvek::window
