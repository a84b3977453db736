// The headset's audio through a private PulseAudio daemon: a null sink and a
// source carrying the headset's USB ids stand for its sound device,
// and what the program makes is checked through pactl and through the
// sound that comes out.
#include "devices/headset/audio/CPulseAudioBackend.h"
#include "devices/headset/audio/HeadsetAudio.h"
#include "tests/devices/HeadsetSoundDevice.h"
#include "tests/lighting/music/CPrivatePulse.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <pulse/simple.h>
#include <string>

namespace zorvek::headset::audio {
namespace {

using lighting::test::CPrivatePulse;
using lighting::test::CTonePlayer;
using test::AddHeadsetSoundDevice;
using test::Count;
using test::kLoopback;
using test::PactlOut;

int16_t Tone1k(uint64_t n) {
    return static_cast<int16_t>(6000.0 * std::sin(2.0 * M_PI * 1000.0 * n / 44100.0));
}

// The RMS of what the headset's output plays over a quarter second.
double OutputLevel() {
    pa_sample_spec format{PA_SAMPLE_FLOAT32NE, 44100, 1};
    int error = 0;
    pa_simple* s = pa_simple_new(nullptr, "zorvek test", PA_STREAM_RECORD, "hs_out.monitor",
                                 "level", &format, nullptr, nullptr, &error);
    if (!s)
        return -1;
    static float samples[44100 / 4];
    // The first buffers may still carry the sound of before.
    pa_simple_read(s, samples, sizeof samples, &error);
    pa_simple_read(s, samples, sizeof samples, &error);
    pa_simple_free(s);
    double sum = 0;
    for (float v : samples)
        sum += double(v) * v;
    return std::sqrt(sum / (sizeof samples / sizeof samples[0]));
}

// The output's level once it holds still: a change of the equaliser loads
// it again and moves the stream, which drops a moment of sound (longer on a
// loaded machine).
double SteadyLevel() {
    double last = OutputLevel();
    for (int i = 0; i < 20; ++i) {
        const double now = OutputLevel();
        if (last > 0 && now > 0 && std::fabs(20 * std::log10(now / last)) < 0.3)
            return now;
        last = now;
    }
    return last;
}

class SoundServer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!CPrivatePulse::Available())
            GTEST_SKIP() << CPrivatePulse::kMissing;
        pulse = CPrivatePulse::Shared();
        ASSERT_NE(pulse, nullptr);
        ASSERT_TRUE(AddHeadsetSoundDevice(*pulse));
        audio = std::make_unique<HeadsetAudio>(data, [this] { ++saves; });
        audio->Init(std::make_unique<CPulseAudioBackend>());
    }
    void TearDown() override {
        if (audio)
            audio->Release();
    }

    CPrivatePulse* pulse = nullptr;
    profiles::CHs6533Profiledata data;
    std::unique_ptr<HeadsetAudio> audio;
    int saves = 0;
};

TEST_F(SoundServer, FindsTheHeadsetAndItsMicrophoneFollowsThePage) {
    ASSERT_EQ(audio->Status(), AudioStatus::Ready) << audio->Problem();
    ASSERT_EQ(audio->SetMicInLevel(40), kAudioOk);
    EXPECT_NE(PactlOut("get-source-volume hs_in").find(" 40%"), std::string::npos);
    const int before = audio->State().micMute;
    ASSERT_EQ(audio->ToggleMicInMute(), kAudioOk);
    EXPECT_NE(PactlOut("get-source-mute hs_in").find(before ? "no" : "yes"), std::string::npos);
    ASSERT_EQ(audio->ToggleMicInMute(), kAudioOk);
    EXPECT_NE(PactlOut("get-source-mute hs_in").find(before ? "yes" : "no"), std::string::npos);
    // What the server has is what a new reading finds.
    ASSERT_EQ(pulse->Pactl("set-source-volume hs_in 70%"), 0);
    audio->ReadAudioState();
    EXPECT_EQ(audio->State().record.micInValue, 70);
}

TEST_F(SoundServer, MonitoringIsOneLoopbackWhileItIsOn) {
    ASSERT_EQ(audio->Status(), AudioStatus::Ready) << audio->Problem();
    ASSERT_EQ(audio->SetMonitorLevel(35), kAudioOk);
    ASSERT_EQ(audio->State().monitorMute, 1);
    ASSERT_EQ(audio->ToggleMonitorMute(), kAudioOk);
    EXPECT_EQ(Count(PactlOut("list short modules"), kLoopback), 1);
    // Turning it on again (a second start of the program) makes no other.
    audio->ApplyState();
    EXPECT_EQ(Count(PactlOut("list short modules"), kLoopback), 1);
    audio->ReadAudioState();
    EXPECT_EQ(audio->State().record.micMonitorValue, 35);
    ASSERT_EQ(audio->ToggleMonitorMute(), kAudioOk);
    EXPECT_EQ(Count(PactlOut("list short modules"), kLoopback), 0);
}

TEST_F(SoundServer, EqualiserSinkCarriesTheTypeAndCutsTheBand) {
    ASSERT_EQ(audio->Status(), AudioStatus::Ready) << audio->Problem();
    ASSERT_EQ(audio->SelectEqType(2), kAudioOk);
    std::string modules = PactlOut("list short modules");
    EXPECT_EQ(Count(modules, "zorvek_equaliser"), 1);
    EXPECT_NE(modules.find("control=7,11,6,-3,-11,-1,6,13,6,13"), std::string::npos) << modules;
    EXPECT_NE(PactlOut("get-default-sink").find("zorvek_equaliser"), std::string::npos);

    // A tone played to the default output, through the equaliser.
    ASSERT_EQ(audio->SelectEqType(5), kAudioOk);
    const std::string sink = PactlOut("get-default-sink");
    CTonePlayer player(sink.substr(0, sink.find('\n')));
    player.Play(&Tone1k);
    const double flat = SteadyLevel();
    ASSERT_EQ(audio->SetEqBand(5, -12), kAudioOk); // the 1 kHz band
    const double cut = SteadyLevel();
    ASSERT_EQ(audio->SetEqBand(4, -12), kAudioOk);
    ASSERT_EQ(audio->SetEqBand(6, -12), kAudioOk);
    const double wide = SteadyLevel();
    player.Stop();
    ASSERT_GT(flat, 0.01);
    // The caps equaliser's bands are an octave wide and overlap: one band
    // at -12 dB takes about 3.4 dB off a tone at its centre, the band with
    // both neighbours about 8.7 dB (measured).
    const double one = 20 * std::log10(cut / flat), three = 20 * std::log10(wide / flat);
    EXPECT_NEAR(one, -3.4, 1.0) << flat << " " << cut;
    EXPECT_NEAR(three, -8.7, 1.5) << flat << " " << wide;
    EXPECT_EQ(Count(PactlOut("list short modules"), "zorvek_equaliser"), 1);
    EXPECT_EQ(audio->State().record.eqType, kPresetType);
}

TEST_F(SoundServer, VoiceChangerOffersItsMicrophoneWhileOn) {
    ASSERT_EQ(audio->Status(), AudioStatus::Ready) << audio->Problem();
    if (!audio->VoiceSupported())
        GTEST_SKIP() << "tap-plugins is not installed (scripts/bootstrap installs it)";
    ASSERT_EQ(audio->SelectMagicVoice(3), kAudioOk);
    ASSERT_EQ(audio->SetMagicVoiceSwitch(true), kAudioOk);
    EXPECT_NE(PactlOut("list short sources").find("zorvek_voice_microphone"), std::string::npos);
    EXPECT_NE(PactlOut("list short modules").find("control=9,0,-90,0"), std::string::npos);
    ASSERT_EQ(audio->SelectMagicVoice(2), kAudioOk);
    EXPECT_EQ(Count(PactlOut("list short modules"), "sink_name=zorvek_voice_effect"), 1);
    ASSERT_EQ(audio->SetMagicVoiceSwitch(false), kAudioOk);
    EXPECT_EQ(PactlOut("list short sources").find("zorvek_voice"), std::string::npos);
}

// A second instance finds what the first made and takes its values; once
// released nothing of ours is left.
TEST_F(SoundServer, FoundAgainAndNothingLeftAfterRelease) {
    ASSERT_EQ(audio->Status(), AudioStatus::Ready) << audio->Problem();
    ASSERT_EQ(audio->SelectEqType(3), kAudioOk);
    ASSERT_EQ(audio->ToggleMonitorMute(), kAudioOk);
    profiles::CHs6533Profiledata other;
    HeadsetAudio again(other, nullptr);
    again.Init(std::make_unique<CPulseAudioBackend>());
    std::string text;
    ASSERT_TRUE(again.ReadText(true, "EQ_Slider1", text));
    EXPECT_EQ(text, "10");
    EXPECT_EQ(again.State().monitorMute, 0);
    again.Release();
    EXPECT_EQ(PactlOut("list short modules").find("zorvek_"), std::string::npos);
    EXPECT_EQ(PactlOut("get-default-sink").find("zorvek_"), std::string::npos);
}

TEST(SoundServerMissing, NoServerLeavesNoBackend) {
    const char* was = std::getenv("PULSE_SERVER");
    const std::string old = was ? was : "";
    setenv("PULSE_SERVER", "unix:/nonexistent/zorvek-no-server", 1);
    profiles::CHs6533Profiledata data;
    HeadsetAudio audio(data, nullptr);
    audio.Init(std::make_unique<CPulseAudioBackend>());
    EXPECT_EQ(audio.Status(), AudioStatus::NoBackend);
    EXPECT_EQ(audio.SetMicInLevel(10), kAudioNoDevice);
    if (was)
        setenv("PULSE_SERVER", old.c_str(), 1);
    else
        unsetenv("PULSE_SERVER");
}

} // namespace
} // namespace zorvek::headset::audio
