// The windowed program as main runs it (Qt backend, offscreen): how it ends
// on SIGTERM, as a second instance and on a wrong demo attachment.
#include "app/window/CWindowProgram.h"
#include "core/bus/CAppBus.h"
#include "link/HidBackend.h"
#include "tests/app/WindowTestSupport.h"
#include "ui/CPaintManagerUI.h"

#include <QTimer>
#include <gtest/gtest.h>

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

} // namespace
} // namespace zorvek::window
