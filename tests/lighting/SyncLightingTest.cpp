/*
 * Tests the synchronised lighting stepper and the thread that uses it. The stepper turns a
 * lighting state and a time in ms into one colour word per step. The thread steps it and paints
 * the LEDs of the synchronised devices it was given. Word builds expected colours in the stepper's
 * byte order. StopSignal and WaitFor let a test run the thread's loop on a worker, wait for its
 * frames with a bound, and end it on cue.
 */
#include "LightingTestSupport.h"
#include "devices/LightingEngine.h"
#include "lighting/CSyncLightingStepper.h"
#include "lighting/CSyncLightingThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace zorvek;
using namespace zorvek::lighting;
using lightingtest::RecordingDevice;

namespace {

// Red goes in the low byte, then green, blue, and brightness in the top byte, so Word(1, 2, 3,
// 255) is 0xFF030201. bright is widened first because 255 shifted left by 24 as an int would
// overflow.
uint32_t Word(uint8_t r, uint8_t g, uint8_t b, uint8_t bright) {
    return r | g << 8 | b << 16 | uint32_t{bright} << 24;
}

// A stop signal for Run: the wait ends early once Stop is called.
struct StopSignal {
    std::mutex m;
    std::condition_variable cv;
    bool stop = false;
    bool Wait(int ms) {
        std::unique_lock lock(m);
        // The predicate form returns true once stop is set, whether before or during the wait, and
        // false when ms passes with no stop.
        return cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop; });
    }
    void Stop() {
        std::lock_guard lock(m);
        // stop is set under the mutex so a waiter cannot test the predicate, miss this notify and
        // sleep the full time.
        stop = true;
        cv.notify_all();
    }
};

// Waits (bounded) until cond holds.
template <class Cond>
bool WaitFor(Cond cond) {
    // This polls once a millisecond for at most 5000 rounds, about five seconds. The last check
    // lets a condition that turned true during the final sleep still count.
    for (int i = 0; i < 5000 && !cond(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return cond();
}

} // namespace

TEST(SyncLightingStepper, FrameIntervalsBySpeedStep) {
    const int expected[] = {8, 6, 4, 2, 1};
    // Speeds 0 to 4 give 8, 6, 4, 2 and 1. Speeds outside that range give the end values: 9 gives
    // 1 and -3 gives 8.
    for (int speed = 0; speed < 5; ++speed)
        EXPECT_EQ(CSyncLightingStepper::FrameInterval(speed), expected[speed]);
    EXPECT_EQ(CSyncLightingStepper::FrameInterval(9), 1);
    EXPECT_EQ(CSyncLightingStepper::FrameInterval(-3), 8);
}

TEST(SyncLightingStepper, StaticOffAndUnknownKinds) {
    CSyncLightingStepper s;
    uint32_t rgba = 0x12345678;
    const uint8_t bright[] = {0, 80, 135, 195, 255};
    for (uint8_t b = 0; b < 5; ++b) {
        // Kind 1 keeps the colour and maps brightness steps 0 to 4 to 0, 80, 135, 195 and 255 in
        // the top byte.
        ASSERT_TRUE(s.Step({1, b, 0, 0, 0, 10, 20, 30}, 0, rgba));
        EXPECT_EQ(rgba, Word(10, 20, 30, bright[b]));
    }
    // Kind 4 writes 0. Kind 5 is not handled: Step returns false and leaves the word as it was,
    // here 7.
    ASSERT_TRUE(s.Step({4, 4, 0, 0, 0, 10, 20, 30}, 0, rgba));
    EXPECT_EQ(rgba, 0u);
    rgba = 7;
    EXPECT_FALSE(s.Step({5, 4, 0, 0, 0, 10, 20, 30}, 0, rgba));
    EXPECT_EQ(rgba, 7u);
}

TEST(SyncLightingStepper, BreathingFollowsTheCurveAndAdvancesColoursTwicePerBreath) {
    CSyncLightingStepper s;
    const auto& curve = lighting::BreathingCurve();
    const auto& wheel = lighting::ColourWheel();
    uint32_t rgba = 0;
    SyncLightingState single{0, 4, 2, 1, 0, 100, 50, 25};
    ASSERT_TRUE(s.Step(single, 0, rgba));
    EXPECT_EQ(s.BreathingPosition(), 1);
    // One step moves the position from 0 to 1, and the brightness is 255 times curve[1], shifted
    // right by 8.
    EXPECT_EQ(rgba, Word(100, 50, 25, static_cast<uint8_t>(255 * curve[1] >> 8)));
    // Backward from 1: 0, then wraps to 127.
    SyncLightingState back = single;
    back.direction = 0;
    s.Step(back, 0, rgba);
    s.Step(back, 0, rgba);
    EXPECT_EQ(s.BreathingPosition(), 127);

    CSyncLightingStepper multi;
    SyncLightingState colours{0, 4, 2, 1, 1, 0, 0, 0};
    int advances = 0;
    uint8_t index = 0;
    for (int frame = 0; frame < 256; ++frame) {
        multi.Step(colours, 0, rgba);
        if (multi.ColourIndex() != index) {
            ++advances;
            index = multi.ColourIndex();
            // The colour index only changes as a breath restarts, at position 0 or 1.
            EXPECT_TRUE(multi.BreathingPosition() <= 1) << frame;
        }
        Rgb c = wheel[multi.ColourIndex()];
        // Only the low 24 bits are compared, because brightness changes along the curve while the
        // colour is the current wheel entry.
        EXPECT_EQ(rgba & 0xFFFFFFu, Word(c.red, c.green, c.blue, 0));
    }
    // Two breaths of 128 frames (positions 1..127, 0, 1, ...): two advances each.
    EXPECT_EQ(advances, 4);
    // Over the four advances, the index ends at wheel entry 64.
    EXPECT_EQ(index, 64);
}

TEST(SyncLightingStepper, SpectrumWalksTheWheelAndFlashTogglesByTime) {
    CSyncLightingStepper s;
    const auto& wheel = lighting::ColourWheel();
    uint32_t rgba = 0;
    for (int i = 0; i < 192; ++i)
        s.Step({3, 4, 0, 0, 0, 0, 0, 0}, 0, rgba);
    EXPECT_EQ(s.SpectrumPosition(), 0); // 192 steps wrap round
    // After the wrap, one more step reaches position 1 and shows that wheel entry at brightness
    // 255.
    s.Step({3, 4, 0, 0, 0, 0, 0, 0}, 0, rgba);
    EXPECT_EQ(rgba, Word(wheel[1].red, wheel[1].green, wheel[1].blue, 255));

    // Speed 4: 200 ms per phase; speed 0: 1600 ms.
    CSyncLightingStepper f;
    SyncLightingState flash{2, 4, 4, 0, 0, 1, 2, 3};
    // The first step is 200 ms after time 0, a full phase at speed 4. It toggles the light on, and
    // each toggle moves the flash position by 14.
    f.Step(flash, 200, rgba);
    EXPECT_TRUE(f.FlashOn());
    EXPECT_EQ(rgba, Word(1, 2, 3, 255));
    EXPECT_EQ(f.FlashPosition(), 14);
    // At 399 ms, only 199 ms have passed since the toggle at 200, so the light stays on. At 400 ms
    // it toggles off and the word is 0.
    f.Step(flash, 399, rgba);
    EXPECT_TRUE(f.FlashOn());
    f.Step(flash, 400, rgba);
    EXPECT_FALSE(f.FlashOn());
    EXPECT_EQ(rgba, 0u);
    flash.speed = 0;
    // At speed 0, 1999 is 1599 ms after the toggle at 400, so nothing changes. At 2000 ms it
    // toggles on, the third toggle, so the position is 42.
    f.Step(flash, 1999, rgba);
    EXPECT_FALSE(f.FlashOn());
    f.Step(flash, 2000, rgba);
    EXPECT_TRUE(f.FlashOn());
    // With multicolour the wheel colour at the flash position; the position
    // goes back to 0 at 192 or more.
    flash.multicolour = 1;
    uint32_t now = 2000;
    // Each step lands exactly 1600 ms later and toggles once. After these 11 toggles the light is
    // off.
    for (int i = 0; i < 11; ++i)
        f.Step(flash, now += 1600, rgba);
    EXPECT_EQ(f.FlashPosition(), 0); // 42 + 11 x 14 = 196 -> 0
    // The twelfth toggle turns it on and moves the position from 0 to 14.
    f.Step(flash, now += 1600, rgba);
    ASSERT_TRUE(f.FlashOn());
    EXPECT_EQ(rgba, Word(wheel[14].red, wheel[14].green, wheel[14].blue, 255));
}

TEST(SyncLightingThread, FansOutToSynchronisedDevicesAndStopsOnRequest) {
    RecordingDevice mouse(2), pad(3), idle(1);
    mouse.SetLedCount(3);
    pad.SetLedCount(2);
    idle.SetLedCount(2);
    CSyncLightingThread sync;
    sync.SetState({1, 4, 4, 0, 0, 9, 8, 7});
    // Four device slots are given, and the last one is empty.
    sync.SetDevices({{&idle}, {&mouse}, {&pad}, {}});
    sync.RefreshDevices();
    EXPECT_FALSE(sync.AnyActive());
    mouse.SetSyncLighting(true); // but its link is closed
    // A device that is synchronised but whose link is closed does not make the thread active.
    EXPECT_FALSE(sync.AnyActive());
    mouse.Connect();
    pad.SetSyncLighting(true); // link closed: painted all the same
    EXPECT_TRUE(sync.AnyActive());

    StopSignal stop;
    // Run gets a wait callback. The test ends Run by making that wait return true with Stop.
    std::thread worker([&] { sync.Run([&](int ms) { return stop.Wait(ms); }); });
    EXPECT_TRUE(WaitFor([&] { return sync.Frames() >= 3; }));
    // Kind 1 at brightness step 4 gives brightness 255 on the last LED of each synchronised
    // device. idle was never synchronised, so it stays 0.
    EXPECT_EQ(mouse.GetLedColour(2), Word(9, 8, 7, 255));
    EXPECT_EQ(pad.GetLedColour(1), Word(9, 8, 7, 255));
    EXPECT_EQ(idle.GetLedColour(0), 0u);
    stop.Stop();
    worker.join();
}

TEST(SyncLightingThread, AFrameNeverMixesTwoStates) {
    RecordingDevice mouse(2);
    mouse.SetLedCount(1);
    mouse.Connect();
    mouse.SetSyncLighting(true);
    CSyncLightingThread sync;
    sync.SetState({1, 4, 4, 0, 0, 0, 0, 0});
    sync.SetDevices({{}, {&mouse}, {}, {}});
    StopSignal stop;
    std::thread worker([&] { sync.Run([&](int ms) { return stop.Wait(ms); }); });
    std::atomic<bool> mixed{false};
    // A grey of a new value is set as fast as possible while the worker paints. A frame built from
    // two states would show unequal channels. The loop is capped at a million rounds in case
    // frames stall.
    for (int i = 0; sync.Frames() < 5 && i < 1000000; ++i) {
        uint8_t v = static_cast<uint8_t>(i);
        sync.SetState({1, 4, 4, 0, 0, v, v, v});
        uint32_t rgba = mouse.GetLedColour(0);
        uint8_t r = rgba & 0xFF, g = (rgba >> 8) & 0xFF, b = (rgba >> 16) & 0xFF;
        if (r != g || g != b)
            mixed = true;
        // A short sleep every 100 rounds gives the worker time to run.
        if (i % 100 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stop.Stop();
    worker.join();
    EXPECT_FALSE(mixed);
    // This confirms the loop ended on frames, not on the round cap, so real frames were checked.
    EXPECT_GE(sync.Frames(), 5u);
}
