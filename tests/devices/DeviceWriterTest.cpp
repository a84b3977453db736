#include "devices/DeviceWriter.h"

#include "link/CDeviceLink.h"
#include "link/LinkResult.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zorvek {
namespace {

using namespace std::chrono_literals;

// A writer whose writes record the value they carry, and whose first write
// can be held in the middle (a device slow to answer).
class DeviceWriterTest : public ::testing::Test {
protected:
    DeviceWriter::Write Writing(int value, int result = link::kResultOk) {
        return [this, value, result](link::CDeviceLink&) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_started.push_back(value);
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return !m_hold; });
            return result;
        };
    }
    void WaitStarted(size_t count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        ASSERT_TRUE(m_changed.wait_for(lock, 10s, [&] { return m_started.size() >= count; }));
    }
    void Release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hold = false;
        m_changed.notify_all();
    }
    std::vector<int> Started() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_started;
    }
    std::vector<std::pair<int, std::string>> Told() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_told;
    }
    void Apart() {
        m_writer.WriteApart([this](int result, const std::string& control) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_told.emplace_back(result, control);
        });
    }

    link::CDeviceLink m_link;
    DeviceWriter m_writer{m_link};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_hold = true;
    std::vector<int> m_started;
    std::vector<std::pair<int, std::string>> m_told;
};

TEST_F(DeviceWriterTest, WritesOfTheWindowGoApartAndTheNewestQueuedOneWins) {
    Apart();
    m_writer.SetAction("DPI_slider_0");
    EXPECT_EQ(m_writer.Run(Writing(1)), link::kResultPending);
    WaitStarted(1); // the device holds the first write
    // Steps made meanwhile: only the last one is written after it.
    EXPECT_EQ(m_writer.Run(Writing(2)), link::kResultPending);
    m_writer.SetAction("deng_light_slider");
    EXPECT_EQ(m_writer.Run(Writing(3, link::kResultRejected)), link::kResultPending);
    Release();
    ASSERT_TRUE(m_writer.WaitIdle(10s));
    EXPECT_EQ(Started(), (std::vector<int>{1, 3}));
    EXPECT_EQ(Told(), (std::vector<std::pair<int, std::string>>{
                          {link::kResultOk, "DPI_slider_0"},
                          {link::kResultRejected, "deng_light_slider"}}));
}

TEST_F(DeviceWriterTest, OtherThreadsAndImmediateWritesRunAtOnceAndSupersedeTheQueue) {
    // Not apart (the command line): at once.
    Release();
    EXPECT_EQ(m_writer.Run(Writing(1, link::kResultFailed)), link::kResultFailed);
    Apart();
    int other = 0;
    std::thread([&] { other = m_writer.Run(Writing(2)); }).join();
    EXPECT_EQ(other, link::kResultOk);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hold = true;
    }
    m_writer.Run(Writing(3)); // held on the writer
    WaitStarted(3);
    m_writer.Run(Writing(4)); // queued behind it
    std::thread release([&] {
        std::this_thread::sleep_for(50ms);
        Release();
    });
    {
        // An operation that needs each result at once (the command line's
        // apply): its own write at once; the older queued one must not
        // follow it.
        DeviceWriter::Immediate now(m_writer);
        EXPECT_EQ(m_writer.Run(Writing(5)), link::kResultOk);
    }
    release.join();
    ASSERT_TRUE(m_writer.WaitIdle(10s));
    EXPECT_EQ(Started(), (std::vector<int>{1, 2, 3, 5}));
}

// Applying a profile or a key: the writes are taken while the state is
// read, then made together apart, and the outcome goes to its own callback.
TEST_F(DeviceWriterTest, CollectedWritesAreMadeTogetherAsOneOperation) {
    Apart();
    DeviceWriter::Write first, none, third;
    {
        DeviceWriter::Collect collect(m_writer);
        EXPECT_EQ(m_writer.Run(Writing(1)), link::kResultPending);
        first = collect.Take(0);
        none = collect.Take(7); // the device had nothing to write
        EXPECT_EQ(m_writer.RunHere(Writing(3, link::kResultRejected)), link::kResultPending);
        third = collect.Take(0);
    }
    EXPECT_TRUE(Started().empty()) << "nothing is made while it is collected";
    auto operation = [=](link::CDeviceLink& link) {
        return first(link) * 1000 + none(link) * 100 + third(link);
    };
    std::atomic<int> result{0};
    std::atomic<bool> onWriter{false};
    const std::thread::id window = std::this_thread::get_id();
    EXPECT_TRUE(m_writer.RunThen(operation, DeviceWriter::Kind::Profile, [&](int made) {
        onWriter = std::this_thread::get_id() != window;
        result = made;
    }));
    Release();
    ASSERT_TRUE(m_writer.WaitIdle(10s));
    EXPECT_EQ(Started(), (std::vector<int>{1, 3}));
    EXPECT_EQ(result, 1000 + 700 + link::kResultRejected);
    EXPECT_TRUE(onWriter);
    EXPECT_TRUE(Told().empty()) << "the window's done callback is not the operation's";
    // Another thread's operation is made at once, its callback before the
    // call returns.
    std::thread([&] {
        int got = 0;
        EXPECT_FALSE(m_writer.RunThen([](link::CDeviceLink&) { return 5; },
                                      DeviceWriter::Kind::Keys, [&got](int made) { got = made; }));
        EXPECT_EQ(got, 5);
    }).join();
}

TEST_F(DeviceWriterTest, StoppingWritesWhatIsQueuedThenWritesAtOnce) {
    Apart();
    m_writer.Run(Writing(1));
    WaitStarted(1);
    m_writer.Run(Writing(2));
    std::thread release([&] {
        std::this_thread::sleep_for(50ms);
        Release();
    });
    m_writer.Stop();
    release.join();
    EXPECT_EQ(Started(), (std::vector<int>{1, 2}));
    EXPECT_EQ(m_writer.Run(Writing(3)), link::kResultOk);
}

} // namespace
} // namespace zorvek
