// The capture against a real PulseAudio daemon of the test's own (null
// sinks): what plays reaches the spectra, the capture follows the default
// output and survives the daemon's restart, and says when there is no
// server.
#include "lighting/music/CAudioManager.h"
#include "tests/lighting/music/CPrivatePulse.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace zorvek::lighting {
namespace {

using test::CPrivatePulse;
using test::CTonePlayer;

int16_t Silence(uint64_t) {
    return 0;
}

// 1 kHz at 44.1 kHz, quiet enough to stay below the top of the scale: in
// 1024 interleaved stereo values (512 frames) its bin is
// 1000 / 44100 * 512 = 11.6.
int16_t Tone(uint64_t n) {
    return static_cast<int16_t>(500 *
                                std::sin(6.283185307 * 1000.0 * static_cast<double>(n) / 44100));
}

struct Recorder : IMusicTarget {
    std::vector<int32_t> last = std::vector<int32_t>(500, 0);
    int spectra = 0;
    CaptureState state = CaptureState::Stopped;
    void OnMusicSpectrum(std::span<const int32_t> v) override {
        last.assign(v.begin(), v.end());
        ++spectra;
    }
    void OnMusicNotice(int) override {}
    void OnCaptureStateChanged(CaptureState s) override { state = s; }
};

class PulseCapture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!CPrivatePulse::Available())
            GTEST_SKIP()
                << "the pulseaudio program is not installed (scripts/bootstrap installs it): "
                   "the capture is not tested against a sound server";
        ASSERT_NE(m_pulse, nullptr) << "the private PulseAudio daemon did not start";
        ASSERT_EQ(m_pulse->Pactl("set-default-sink music_a"), 0);
        manager.SetTarget(&recorder);
    }

    // Delivers on this thread (the interface thread's part) until what is
    // asked holds, for at most seconds.
    bool Within(double seconds, const std::function<bool()>& what) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            manager.Deliver();
            if (what())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    bool Loud(int bin) const { return recorder.last[static_cast<size_t>(bin)] > 1000; }
    int Peak() const {
        int best = 1;
        for (int k = 1; k < 500; ++k)
            if (recorder.last[static_cast<size_t>(k)] > recorder.last[static_cast<size_t>(best)])
                best = k;
        return best;
    }
    bool Quiet() const {
        for (int32_t v : recorder.last)
            if (v != 0)
                return false;
        return true;
    }
    CPrivatePulse* m_pulse = CPrivatePulse::Shared();
    Recorder recorder;
    CAudioManager manager;
};

TEST_F(PulseCapture, SilenceGivesEmptySpectraAndAToneLightsItsBins) {
    CTonePlayer player("music_a");
    player.Play(Silence);
    ASSERT_EQ(manager.StartCapture(), 1);
    EXPECT_EQ(manager.StartCapture(), 1); // a second start does nothing
    ASSERT_TRUE(Within(10, [&] { return recorder.state == CaptureState::Running; }));
    ASSERT_TRUE(Within(5, [&] { return recorder.spectra > 20; }));
    EXPECT_TRUE(Quiet());

    player.Play(Tone);
    ASSERT_TRUE(Within(5, [&] { return Loud(11) || Loud(12); }));
    // Past the tone's onset, whose spectrum spreads.
    const int onset = recorder.spectra;
    ASSERT_TRUE(Within(5, [&] { return recorder.spectra > onset + 5; }));
    EXPECT_TRUE(Peak() == 11 || Peak() == 12) << Peak();
    EXPECT_LT(recorder.last[100], recorder.last[static_cast<size_t>(Peak())] / 20);

    CAudioManager::Status status = manager.GetStatus();
    EXPECT_EQ(status.format.source, "music_a.monitor");
    EXPECT_EQ(status.format.rate, 44100);
    EXPECT_EQ(status.format.channels, 2);
    EXPECT_GT(status.periodMs, 0);
    std::printf("granted packet interval: %d ms\n", status.periodMs);
    manager.StopCapture();
    EXPECT_EQ(recorder.state, CaptureState::Stopped);
}

TEST_F(PulseCapture, FollowsTheDefaultOutputAndSurvivesARestartOfTheServer) {
    CTonePlayer player("music_b");
    player.Play(Tone);
    ASSERT_EQ(manager.StartCapture(), 1);
    ASSERT_TRUE(Within(10, [&] { return recorder.state == CaptureState::Running; }));
    ASSERT_TRUE(Within(5, [&] { return recorder.spectra > 20; }));
    EXPECT_TRUE(Quiet()); // the tone plays on the other output

    ASSERT_EQ(m_pulse->Pactl("set-default-sink music_b"), 0);
    ASSERT_TRUE(Within(5, [&] { return Loud(11) || Loud(12); }));
    EXPECT_EQ(manager.GetStatus().format.source, "music_b.monitor");

    // The output recorded goes away (headphones unplugged): the recording
    // moves to the output the server takes in its place.
    ASSERT_EQ(m_pulse->Pactl("load-module module-null-sink sink_name=music_c"), 0);
    ASSERT_EQ(m_pulse->Pactl("set-default-sink music_c"), 0);
    ASSERT_TRUE(Within(5, [&] { return manager.GetStatus().format.source == "music_c.monitor"; }));
    const int restarts = manager.GetStatus().restarts;
    ASSERT_EQ(m_pulse->Pactl("unload-module $(pactl list short modules | grep music_c | cut -f1)"),
              0);
    ASSERT_EQ(m_pulse->Pactl("set-default-sink music_b"), 0);
    ASSERT_TRUE(Within(5, [&] { return manager.GetStatus().format.source == "music_b.monitor"; }));
    EXPECT_GT(manager.GetStatus().restarts, restarts);
    recorder.last.assign(500, 0);
    EXPECT_TRUE(Within(5, [&] { return Loud(11) || Loud(12); }));

    m_pulse->Kill();
    ASSERT_TRUE(Within(5, [&] { return recorder.state == CaptureState::NoServer; }));
    ASSERT_TRUE(m_pulse->Restart());
    ASSERT_EQ(m_pulse->Pactl("set-default-sink music_b"), 0);
    recorder.last.assign(500, 0);
    ASSERT_TRUE(Within(20, [&] { return recorder.state == CaptureState::Running; }));
    EXPECT_TRUE(Within(10, [&] { return Loud(11) || Loud(12); }));
    EXPECT_GE(manager.GetStatus().restarts, 1);
    manager.StopCapture();
}

TEST_F(PulseCapture, WithoutAServerItSaysSoAndStopsPromptly) {
    const std::string server = std::getenv("PULSE_SERVER");
    setenv("PULSE_SERVER", "unix:/nonexistent/zorvek-no-server", 1);
    ASSERT_EQ(manager.StartCapture(), 1);
    EXPECT_TRUE(Within(5, [&] { return recorder.state == CaptureState::NoServer; }));
    // It waits between tries: a few seconds on, it has not found one either.
    EXPECT_FALSE(Within(1, [&] { return recorder.state == CaptureState::Running; }));
    manager.StopCapture();
    EXPECT_EQ(recorder.state, CaptureState::Stopped);
    setenv("PULSE_SERVER", server.c_str(), 1);
}

} // namespace
} // namespace zorvek::lighting
