// The headset's sound settings survive unplugging: the main window with the
// emulated headset and a private PulseAudio daemon whose sink and source
// carry the headset's USB ids. What the program made in the sound server
// (equaliser, voice changer, monitoring) goes when the headset is
// unplugged and comes back as it was when it is plugged in again; nothing
// of it is left when the window's program ends.
#include "MainWndFixture.h"
#include "devices/headset/CVanterHS6533Device.h"
#include "tests/devices/HeadsetSoundDevice.h"
#include "tests/lighting/music/CPrivatePulse.h"

namespace zorvek::core::test {
namespace {

using headset::audio::AudioStatus;
using headset::audio::kAudioOk;
using headset::audio::test::Count;
using headset::audio::test::kLoopback;
using headset::audio::test::PactlOut;
using lighting::test::CPrivatePulse;

class HeadsetSoundWire : public MainWndFixture {
protected:
    void SetUp() override {
        if (!CPrivatePulse::Available())
            GTEST_SKIP() << CPrivatePulse::kMissing;
        ASSERT_NE(m_pulse, nullptr) << "the private PulseAudio daemon did not start";
        ASSERT_TRUE(headset::audio::test::AddHeadsetSoundDevice(*m_pulse));
        m_plugFirst = {sim::SimAttachment::Headset};
        MainWndFixture::SetUp();
        ASSERT_TRUE(RunUntil([this] { return Connected(); }));
    }
    // Nothing the program made is left once the window is gone.
    void TearDown() override {
        MainWndFixture::TearDown();
        if (!IsSkipped()) {
            EXPECT_EQ(PactlOut("list short modules").find("zorvek_"), std::string::npos);
        }
    }

    CVanterHS6533Device& Headset() {
        return *dynamic_cast<CVanterHS6533Device*>(
            m_wnd->Devices().Devices(DeviceClass::Headset)[0]);
    }
    bool Connected() {
        auto& headsets = m_wnd->Devices().Devices(DeviceClass::Headset);
        return !headsets.empty() && Present(DeviceClass::Headset) &&
               headsets[0]->IsLightingThreadRunning();
    }
    // What the program has in the sound server: equaliser sinks with the
    // bands of type 3, virtual microphones, monitoring loopbacks.
    struct Made {
        int equalisers, type3, voices, loopbacks;
        bool operator==(const Made&) const = default;
    };
    static Made InServer() {
        const std::string modules = PactlOut("list short modules");
        return {Count(modules, "sink_name=zorvek_equaliser"),
                Count(modules, "control=10,4,0,-3,-4,-3,-2,-1,0,0"),
                Count(PactlOut("list short sources"), "zorvek_voice_microphone\t"),
                Count(modules, kLoopback)};
    }

    CPrivatePulse* m_pulse = CPrivatePulse::Shared();
};

TEST_F(HeadsetSoundWire, EqualiserVoiceAndMonitoringComeBackAfterReplugging) {
    headset::audio::HeadsetAudio& audio = Headset().Audio();
    ASSERT_EQ(audio.Status(), AudioStatus::Ready) << audio.Problem();
    const bool voice = audio.VoiceSupported();
    ASSERT_EQ(audio.SelectEqType(3), kAudioOk);
    if (voice) {
        ASSERT_EQ(audio.SelectMagicVoice(2), kAudioOk);
        ASSERT_EQ(audio.SetMagicVoiceSwitch(true), kAudioOk);
    }
    ASSERT_EQ(audio.SetMonitorLevel(35), kAudioOk);
    ASSERT_EQ(audio.ToggleMonitorMute(), kAudioOk);
    const Made on{1, 1, voice ? 1 : 0, 1};
    EXPECT_EQ(InServer(), on);

    Unplug(sim::SimAttachment::Headset);
    ASSERT_TRUE(RunUntil([this] { return !Present(DeviceClass::Headset); }));
    EXPECT_TRUE(RunUntil([] { return InServer() == Made{0, 0, 0, 0}; }));

    Plug(sim::SimAttachment::Headset);
    ASSERT_TRUE(RunUntil([this] { return Connected(); }));
    EXPECT_TRUE(RunUntil([&] { return InServer() == on; }));
    const profiles::HeadsetSystemRecord& r = audio.State().record;
    EXPECT_EQ(r.eqType, 3);
    EXPECT_EQ(r.micMonitorSelect, 1);
    EXPECT_EQ(r.micMonitorValue, 35);
    if (voice) {
        EXPECT_EQ(r.magicEnable, 1);
        EXPECT_EQ(r.magicType, 2);
        EXPECT_EQ(Count(PactlOut("list short modules"), "control=-4,0,-90,0"), 1);
    } else {
        std::printf("tap-plugins is not installed: the voice changer is not checked\n");
    }
}

} // namespace
} // namespace zorvek::core::test
