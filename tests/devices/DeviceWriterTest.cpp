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
        // Applying a profile: its own write at once; the older queued one
        // must not follow it.
        DeviceWriter::Immediate now(m_writer);
        EXPECT_EQ(m_writer.Run(Writing(5)), link::kResultOk);
    }
    release.join();
    ASSERT_TRUE(m_writer.WaitIdle(10s));
    EXPECT_EQ(Started(), (std::vector<int>{1, 2, 3, 5}));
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
