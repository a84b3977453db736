// SIGINT and SIGTERM reach the window as one call from the event loop, and
// the program's signal dispositions are given back afterwards.
#include "app/window/CSignalWatch.h"
#include "tests/app/WindowTestSupport.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace zorvek::window {
namespace {

using test::App;
using test::RunUntil;
using test::TermHandler;

// Ignored while the tests run, so that a signal the watch failed to take
// cannot end the test program; what the watch gives back.
class SignalWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        std::signal(SIGTERM, SIG_IGN);
        std::signal(SIGINT, SIG_IGN);
    }
    void TearDown() override {
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
    }
};

TEST_F(SignalWatchTest, SignalsAreOneCallFromTheLoop) {
    int calls = 0;
    {
        CSignalWatch watch([&] { ++calls; });
        ASSERT_TRUE(watch.Start());
        // More signals than the socket holds bytes: the handler never blocks,
        // and nothing runs inside it.
        for (int i = 0; i < 5000; ++i)
            std::raise(i % 2 ? SIGINT : SIGTERM);
        EXPECT_EQ(calls, 0);
        ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
        QApplication::processEvents();
        EXPECT_EQ(calls, 1);

        // One watch at a time: a second cannot take the signals over.
        CSignalWatch second([] {});
        EXPECT_FALSE(second.Start());
        std::raise(SIGTERM);
        EXPECT_TRUE(RunUntil([&] { return calls == 2; }));
    }
    EXPECT_EQ(TermHandler(), SIG_IGN);
    // With the watch gone, another may start.
    CSignalWatch next([] {});
    EXPECT_TRUE(next.Start());
}

TEST_F(SignalWatchTest, WithoutADescriptorLeftTheSignalsStayAsTheyWere) {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit none = saved;
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    CSignalWatch watch([] {});
    bool started = watch.Start();
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_FALSE(started);
    EXPECT_FALSE(watch.Running());
    EXPECT_EQ(TermHandler(), SIG_IGN);
}

} // namespace
} // namespace zorvek::window
