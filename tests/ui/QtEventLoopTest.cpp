#include "QtTestApp.h"
#include "ui/qt/CQtEventLoop.h"

#include <QApplication>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using DuiLib::CQtEventLoop;

namespace {

// Posted tasks on the Qt event loop: each test has a loop of its own (the
// application runs them all from its event loop).
struct QtEventLoop : ::testing::Test {
    static inline std::unique_ptr<QApplication> app;
    static void SetUpTestSuite() { app = uitest::MakeTestApp(); }
    static void TearDownTestSuite() { app.reset(); }

    CQtEventLoop loop;
    std::vector<std::string> ran; // touched by the tasks only, on the loop's thread
    bool offThread = false;       // a task ran on another thread

    std::function<void()> Record(std::string name) {
        return [this, name = std::move(name)] {
            offThread |= QThread::currentThread() != app->thread();
            ran.push_back(name);
        };
    }
    bool RunUntilRan(size_t count) {
        return loop.RunUntil([&] { return ran.size() >= count; }, 10000);
    }
};

TEST_F(QtEventLoop, PostsFromManyThreadsAllRunInTheOrderEachThreadMadeThem) {
    constexpr int kThreads = 8;
    constexpr int kPosts = 250;
    // The threads post while the loop runs (under the thread sanitizer the
    // hand-over of each task is checked): they start once it ran a task.
    std::atomic<bool> running{false};
    loop.Post([&running] { running = true; });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t, &running] {
            while (!running)
                std::this_thread::yield();
            for (int i = 0; i < kPosts; ++i)
                loop.Post(Record(std::to_string(t) + " " + std::to_string(i)));
        });
    const bool all = RunUntilRan(kThreads * kPosts);
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_TRUE(all) << ran.size() << " ran";
    EXPECT_FALSE(offThread);
    std::vector<int> next(kThreads, 0);
    for (const std::string& name : ran) {
        int t = std::stoi(name);
        EXPECT_EQ(name, std::to_string(t) + " " + std::to_string(next[t])) << "out of order";
        ++next[t];
    }
    EXPECT_EQ(next, std::vector<int>(kThreads, kPosts));
}

// A post that follows another (the second thread starts after the first
// posted) runs after it, whichever thread made them.
TEST_F(QtEventLoop, PostsKeepTheirOrderAcrossThreads) {
    std::thread([this] { loop.Post(Record("first")); }).join();
    std::thread([this] { loop.Post(Record("second")); }).join();
    loop.Post(Record("third"));
    std::thread([this] { loop.Post(Record("fourth")); }).join();
    ASSERT_TRUE(RunUntilRan(4));
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third", "fourth"}));
}

TEST_F(QtEventLoop, APostFromTheLoopThreadRunsLaterNotInsideTheCaller) {
    loop.Post([this] {
        ran.push_back("outer");
        loop.Post(Record("posted by outer"));
        ran.push_back("outer ends");
    });
    loop.Post(Record("queued before"));
    EXPECT_TRUE(ran.empty());
    ASSERT_TRUE(RunUntilRan(4));
    EXPECT_EQ(
        ran, (std::vector<std::string>{"outer", "outer ends", "queued before", "posted by outer"}));
}

// A task that opens a modal loop (a message window) lets that loop run the
// tasks queued after it, still in their order.
TEST_F(QtEventLoop, ATaskRunningANestedLoopLetsTheLaterTasksRunInOrder) {
    loop.Post([this] {
        ran.push_back("modal opens");
        EXPECT_TRUE(RunUntilRan(3));
        ran.push_back("modal closes");
    });
    loop.Post(Record("second"));
    loop.Post(Record("third"));
    ASSERT_TRUE(RunUntilRan(4));
    loop.RunUntil([] { return false; }, 50); // nothing more comes
    EXPECT_EQ(ran, (std::vector<std::string>{"modal opens", "second", "third", "modal closes"}));
}

TEST_F(QtEventLoop, TasksStillQueuedWhenTheLoopDiesAreDroppedWithoutRunning) {
    auto doomed = std::make_unique<CQtEventLoop>();
    auto held = std::make_shared<int>(0);
    bool dropped = false;
    doomed->Post([held, &dropped] { dropped = true; });
    std::thread([&doomed, held, &dropped] {
        doomed->Post([held, &dropped] { dropped = true; });
    }).join();
    EXPECT_EQ(held.use_count(), 3);
    doomed.reset();
    EXPECT_EQ(held.use_count(), 1) << "the queued tasks are destroyed with the loop";
    loop.RunUntil([] { return false; }, 50);
    EXPECT_FALSE(dropped);
}

} // namespace
