// Music lighting end to end: sound played into a private PulseAudio
// daemon's null sink reaches the emulated keyboard's live frames through
// the main window's capture, whichever tab is shown, following the default
// output and the server's restart. Prints the time from the first sound to
// the first lit frame.
#include "MainWndFixture.h"
#include "devices/keyboard/CVanterKeyboardDevice.h"
#include "lighting/LightHandlers.h"
#include "tests/lighting/music/CPrivatePulse.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace zorvek::core::test {
namespace {

using lighting::CaptureState;
using lighting::test::CPrivatePulse;
using lighting::test::CTonePlayer;
using Clock = std::chrono::steady_clock;

constexpr double kRate = 44100;

int16_t Silence(uint64_t) {
    return 0;
}

// 1 kHz (bins 11 and 12: keyboard band 2), 150 ms on, 150 ms off: it keeps
// changing, so its flux does not fade as a steady tone's does. Quiet enough
// that its bins stay below the top of the scale.
int16_t PulsedTone(uint64_t n) {
    if (n % 13230 >= 6615)
        return 0;
    return static_cast<int16_t>(400 *
                                std::sin(6.283185307 * 1000.0 * static_cast<double>(n) / kRate));
}

// A drum-like hit twice a second: a low thump that dies away in tens of
// milliseconds, with a click of noise at its start.
constexpr double kHitsPerSecond = 2;
int16_t Drums(uint64_t n) {
    const double t = static_cast<double>(n % 22050) / kRate;
    const uint32_t noise = static_cast<uint32_t>(n) * 2654435761u;
    double v = 20000 * std::exp(-t / 0.08) * std::sin(6.283185307 * 70 * t) +
               8000 * std::exp(-t / 0.005) * (static_cast<double>(noise >> 16) / 32768.0 - 1);
    return static_cast<int16_t>(std::clamp(v, -32767.0, 32767.0));
}

class MusicWire : public MainWndFixture {
protected:
    void SetUp() override {
        if (!CPrivatePulse::Available())
            GTEST_SKIP() << CPrivatePulse::kMissing;
        ASSERT_NE(m_pulse, nullptr) << "the private PulseAudio daemon did not start";
        ASSERT_EQ(m_pulse->Pactl("set-default-sink music_a"), 0);
        m_plugFirst = {sim::SimAttachment::Keyboard};
        MainWndFixture::SetUp();
        ASSERT_TRUE(RunUntil([this] {
            auto& keyboards = m_wnd->Devices().Devices(DeviceClass::Keyboard);
            return !keyboards.empty() && keyboards[0]->TabLinkOpen() &&
                   keyboards[0]->IsLightingThreadRunning();
        }));
        // The capture runs while a keyboard lights by the music.
        ASSERT_TRUE(lighting::SetLightMode(Keyboard(), 29).has_value());
        ASSERT_TRUE(RunUntil([this] { return m_wnd->Music().State() == CaptureState::Running; }));
    }

    CVanterKeyboardDevice& Keyboard() {
        return *dynamic_cast<CVanterKeyboardDevice*>(
            m_wnd->Devices().Devices(DeviceClass::Keyboard)[0]);
    }
    // Music mode with the audio mode and blue on black.
    void MusicMode(int audioMode) {
        ASSERT_TRUE(lighting::SetLightMode(Keyboard(), 29).has_value());
        Keyboard().SetAudioLightState(static_cast<uint32_t>(audioMode), 0x00FF0000, 0);
    }
    bool Lit() {
        auto frame =
            m_sim.Firmware(sim::SimDevice::Keyboard).Read(sim::FirmwareMemory::Region::LiveFrame);
        return std::any_of(frame.begin(), frame.end(), [](uint8_t b) { return b != 0; });
    }
    // Frames keep coming and every one of them stays dark for ms.
    bool StaysDark(int ms) {
        const uint64_t frames = Keyboard().Keyboard().FramesSent();
        bool lit = false;
        RunUntil(
            [&] {
                lit = lit || Lit();
                return lit;
            },
            ms);
        return !lit && Keyboard().Keyboard().FramesSent() > frames + 5;
    }
    bool BecomesLit(int ms = kWaitMs) {
        return RunUntil([&] { return Lit(); }, ms);
    }
    // Waits until the next few spectra were handled (the capture delivers).
    bool Spectra(int count) {
        const uint64_t start = m_wnd->Music().Spectra();
        return RunUntil([&] { return m_wnd->Music().Spectra() >= start + count; });
    }
    CPrivatePulse* m_pulse = CPrivatePulse::Shared();
};

TEST_F(MusicWire, SilenceLightsNothingAToneLightsItsBandWhicheverTabIsShown) {
    CTonePlayer player("music_a");
    player.Play(Silence);
    MusicMode(0); // bars over the columns
    ASSERT_TRUE(Spectra(30));
    EXPECT_TRUE(StaysDark(1000));

    player.Play(PulsedTone);
    ASSERT_TRUE(BecomesLit());
    const int64_t lit = Clock::now().time_since_epoch().count();
    std::printf("sound to light: %.1f ms (from the first tone buffer taken by the server, 10 ms "
                "ahead of the sink, to the first lit live frame)\n",
                static_cast<double>(lit - player.StartedAt()) / 1e6);
    // The band of its frequency leads, over a second of it.
    const auto& bands = m_wnd->Music().Bands().KeyboardBands();
    std::array<uint64_t, 25> sums{};
    RunUntil(
        [&] {
            for (size_t i = 0; i < sums.size(); ++i)
                sums[i] += bands[i];
            return false;
        },
        1000);
    EXPECT_EQ(std::max_element(sums.begin(), sums.end()) - sums.begin(), 2);

    // Another device's tab, and the window in the tray: the keyboard follows.
    Plug(sim::SimAttachment::Mouse);
    ASSERT_TRUE(RunUntil([this] { return Present(DeviceClass::Mouse); }));
    m_wnd->Devices().SelectTab(TabOf(DeviceClass::Mouse));
    m_wnd->HideToTray();
    player.Play(Silence);
    ASSERT_TRUE(Spectra(30));
    EXPECT_TRUE(StaysDark(500));
    player.Play(PulsedTone);
    EXPECT_TRUE(BecomesLit());
}

// Nothing is captured while no keyboard lights by the music: the capture
// stops a few seconds after the last one left music mode and starts again
// when one comes back to it.
TEST_F(MusicWire, TheCaptureRunsOnlyWhileAKeyboardIsInMusicMode) {
    ASSERT_TRUE(lighting::SetLightMode(Keyboard(), 1).has_value());
    ASSERT_TRUE(
        RunUntil([this] { return m_wnd->Music().State() == CaptureState::Stopped; }, 15000));
    ASSERT_TRUE(lighting::SetLightMode(Keyboard(), 29).has_value());
    EXPECT_TRUE(RunUntil([this] { return m_wnd->Music().State() == CaptureState::Running; }));
    EXPECT_TRUE(Spectra(3));
}

TEST_F(MusicWire, FollowsTheDefaultOutputAndTheServersRestart) {
    CTonePlayer player("music_b");
    player.Play(PulsedTone);
    MusicMode(0);
    ASSERT_TRUE(Spectra(30));
    EXPECT_TRUE(StaysDark(1000)); // the tone plays on the other output

    ASSERT_EQ(m_pulse->Pactl("set-default-sink music_b"), 0);
    ASSERT_TRUE(BecomesLit());

    m_pulse->Kill();
    ASSERT_TRUE(RunUntil([&] { return m_wnd->Music().State() == CaptureState::NoServer; }));
    ASSERT_TRUE(RunUntil([&] { return !Lit(); }));
    ASSERT_TRUE(m_pulse->Restart());
    ASSERT_EQ(m_pulse->Pactl("set-default-sink music_b"), 0);
    ASSERT_TRUE(RunUntil([&] { return m_wnd->Music().State() == CaptureState::Running; }, 20000));
    EXPECT_TRUE(BecomesLit());
    ASSERT_EQ(m_pulse->Pactl("set-default-sink music_a"), 0);
}

TEST_F(MusicWire, DrumHitsFireTheBeatAtTheirRate) {
    CTonePlayer player("music_a");
    player.Play(Silence);
    MusicMode(2); // ripples started by the beats
    ASSERT_TRUE(Spectra(30));
    EXPECT_TRUE(StaysDark(1000));
    EXPECT_EQ(Keyboard().Music().beats, 0u);

    player.Play(Drums);
    ASSERT_TRUE(BecomesLit());
    const uint32_t first = Keyboard().Music().beats;
    const auto start = Clock::now();
    RunUntil([] { return false; }, 4000);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const uint32_t beats = Keyboard().Music().beats - first;
    std::printf("%u beats in %.1f s of %.0f hits a second\n", beats, seconds, kHitsPerSecond);
    // About one beat per hit: not none, and not a beat every few spectra.
    EXPECT_GE(beats, static_cast<uint32_t>(seconds * kHitsPerSecond * 0.5));
    EXPECT_LE(beats, static_cast<uint32_t>(seconds * kHitsPerSecond * 2));
}

} // namespace
} // namespace zorvek::core::test
