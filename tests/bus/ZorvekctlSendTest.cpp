// "zorvekctl send ..." against the service on the test's private bus.
#include "core/bus/CAppBus.h"
#include "core/bus/DeviceQueryBlock.h"
#include "tests/bus/BusFixture.h"

#include <QProcess>
#include <QStringList>

namespace zorvek::bus::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// exitCode stays -1 when zorvekctl did not exit normally, for example after a crash or the kill in
// Ctl, so it never looks like a real exit code.
struct CtlResult {
    int exitCode = -1;
    std::string out, err;
};

class ZorvekctlSendTest : public BusFixture {
protected:
    // Runs zorvekctl while this thread's event loop keeps serving the bus.
    CtlResult Ctl(const QStringList& args) {
        QProcess process;
        process.start(QStringLiteral(ZORVEKCTL_PATH), args);
        // WaitFor gives up after 5 s; the expectation then fails the test instead of hanging it.
        EXPECT_TRUE(WaitFor([&] { return process.state() == QProcess::NotRunning; }));
        // A process still running after the wait is killed and reaped, so QProcess is never
        // destroyed while its child runs.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput().toStdString(),
                process.readAllStandardError().toStdString()};
    }
};

// Each command must produce exactly one recorded callback line. The cases cover game-colour with
// and without '#' and in either case, and "0x10" read as hex 16. A spectrum is reported with a
// count of 500 whatever was typed, its trailing zeros left out, while levels keep their own count
// of 6.
TEST_F(ZorvekctlSendTest, EachCommandReachesItsCallback) {
    const struct {
        QStringList args;
        const char* expected;
    } cases[] = {
        {{"send", "activate"}, "activate"},
        {{"send", "game", "Game_Start", "0", "7"}, "game Game_Start 0 7"},
        {{"send", "game", "Game_Kill", "2", "-9"}, "game Game_Kill 2 -9"},
        {{"send", "game-colour", "FF8000"}, "game colour 255 128 0"},
        {{"send", "game-colour", "#0a0B0c"}, "game colour 10 11 12"},
        {{"send", "light-control", "take"}, "light take"},
        {{"send", "light-control", "release"}, "light release"},
        {{"send", "installer", "4", "60"}, "installer 4 60"},
        {{"send", "spectrum", "5", "0", "0x10"}, "spectrum 500: 5 0 16"},
        {{"send", "levels", "1", "2", "3", "4", "5", "-6"}, "levels 6: 1 2 3 4 5 -6"},
    };
    CAppBus bus;
    Record(bus);
    // The instance must be claimed before zorvekctl runs; otherwise it reports that no program is
    // running.
    ASSERT_TRUE(bus.ClaimSingleInstance());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Events are cleared for each case, so ElementsAre sees only this command's callback.
        events.clear();
        const CtlResult result = Ctl(c.args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_THAT(events, ElementsAre(c.expected));
    }
}

TEST_F(ZorvekctlSendTest, BadCommandLinesSendNothing) {
    // Covers missing or surplus arguments, unknown commands and game events, a number too large,
    // malformed colours, an unknown light-control word and seven levels where six is the most.
    const QStringList cases[] = {
        {"send"},
        {"send", "bogus"},
        {"send", "activate", "now"},
        {"send", "game", "Game_Over", "1", "2"},
        {"send", "game", "Game_End", "1"},
        {"send", "game", "Game_End", "1", "99999999999"},
        {"send", "light-control", "maybe"},
        {"send", "game-colour", "FF80"},
        {"send", "game-colour", "GG8000"},
        {"send", "game-colour", "FF8000", "1"},
        {"send", "installer", "x", "1"},
        {"send", "spectrum"},
        {"send", "levels", "1", "2", "3", "4", "5", "6", "7"},
    };
    CAppBus bus;
    Record(bus);
    ASSERT_TRUE(bus.ClaimSingleInstance());
    // Events are not cleared in this loop. The final check that only one event exists therefore
    // shows that none of these command lines reached a callback.
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CtlResult result = Ctl(args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_THAT(result.err, HasSubstr("zorvekctl:"));
    }
    // A spectrum of 501 values is refused too; 500 is the most one block holds.
    QStringList spectrum = {"send", "spectrum"};
    // Values 0 to 500 make 501 numbers, one over the limit.
    for (int i = 0; i < 501; ++i)
        spectrum << QString::number(i);
    EXPECT_EQ(Ctl(spectrum).exitCode, 2);
    // Dropping the last value leaves 0 to 499, exactly 500, which is accepted. It becomes the
    // single event checked below, whose first 21 characters are "spectrum 500: 0 1 2 3".
    spectrum.removeLast();
    EXPECT_EQ(Ctl(spectrum).exitCode, 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].substr(0, 21), "spectrum 500: 0 1 2 3");
}

TEST_F(ZorvekctlSendTest, QueryPrintsTheDeviceRows) {
    CAppBus bus;
    bus.OnDeviceQuery = [] {
        return BuildDeviceQueryBlock({{0x1a2b, 0x0101, 1}, {0x1a2b, 0x0202, 9}});
    };
    ASSERT_TRUE(bus.ClaimSingleInstance());
    const CtlResult result = Ctl({"send", "query"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The first four head values print as the header and the fifth as the row count. Each row then
    // prints vendor and product in hex.
    EXPECT_EQ(result.out, "header: 2 3 0 2\n"
                          "rows: 2\n"
                          "  vendor 0x1a2b product 0x0101 kind 1\n"
                          "  vendor 0x1a2b product 0x0202 kind 9\n");
    const CtlResult json = Ctl({"--json", "send", "query"});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    // In JSON the product 0x0202 appears as the decimal 514.
    EXPECT_THAT(json.out, HasSubstr("\"product_id\" : 514"));
}

TEST_F(ZorvekctlSendTest, MusicStateShowsTheProgramsAnswer) {
    CAppBus bus;
    ASSERT_TRUE(bus.ClaimSingleInstance());
    // Before the program answers the question fails.
    EXPECT_EQ(Ctl({"send", "music-state"}).exitCode, 1);
    bus.OnMusicState = [] {
        return std::string(R"({"state":"running","periodMs":10,"keyboardBands":[3,0,7]})");
    };
    const CtlResult result = Ctl({"send", "music-state"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Plain output lists the JSON keys in sorted order, with array elements separated by spaces.
    EXPECT_EQ(result.out, "keyboardBands: 3 0 7\nperiodMs: 10\nstate: running\n");
    const CtlResult json = Ctl({"--json", "send", "music-state"});
    EXPECT_THAT(json.out, HasSubstr("\"state\" : \"running\""));
    // An answer that is not JSON is an error too, exit code 1.
    bus.OnMusicState = [] { return std::string("not json"); };
    EXPECT_EQ(Ctl({"send", "music-state"}).exitCode, 1);
}

TEST_F(ZorvekctlSendTest, NoRunningProgramIsAnError) {
    // No instance was claimed in this test, so nothing owns the name on the private bus.
    CtlResult result = Ctl({"send", "activate"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.err, HasSubstr("not running"));

    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    result = Ctl({"send", "activate"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.err, HasSubstr("no session bus"));
    EXPECT_THAT(result.out, IsEmpty());
}

} // namespace
} // namespace zorvek::bus::test
