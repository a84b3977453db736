// The audio page's operations on the fake back-end: what reaches the
// back-end, what the state and the profile keep, and the mends.
#include "devices/headset/audio/HeadsetAudio.h"

#include "devices/headset/audio/CFakeAudioBackend.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zorvek::headset::audio {
namespace {

using Strings = std::vector<std::string>;

// Start builds HeadsetAudio on the test's profile data with a save counter, loads the profile,
// then hands over the fake. fake stays a raw pointer into the back-end that audio then holds,
// nulled if Init dropped it. The call log and saves are reset so only the test's own steps count.
class AudioPage : public ::testing::Test {
protected:
    // Calling Start again inside a test replaces audio and its back-end; data keeps what earlier
    // steps stored.
    void Start(std::unique_ptr<CFakeAudioBackend> backend = std::make_unique<CFakeAudioBackend>()) {
        fake = backend.get();
        audio = std::make_unique<HeadsetAudio>(data, [this] { ++saves; });
        audio->LoadProfile();
        audio->Init(std::move(backend));
        // A back-end whose start failed is dropped.
        if (!audio->Backend())
            fake = nullptr;
        else
            fake->calls.clear();
        saves = 0;
    }
    void SetUp() override { Start(); }
    Strings AllBands(const std::string& value) { return Strings(kBands, value); }
    // For EQ_Slider1..kBands, the last value written, or "-" for a band never written.
    Strings BandWrites() {
        Strings out;
        for (int b = 1; b <= kBands; ++b) {
            Strings w = fake->Writes("EQ_Slider" + std::to_string(b));
            out.push_back(w.empty() ? "-" : w.back());
        }
        return out;
    }
    // Integer field of the SystemSetStages block in the device section of the profile data.
    int Stored(const char* field) {
        return data.GetDeviceSection()["SystemSetStages"][field].asInt();
    }
    // Saves presets P0..Pn-1, each with first band i, as new ones (index -1); 1 means saved.
    void AddPresets(int n) {
        for (int i = 0; i < n; ++i) {
            Bands values{};
            values[0] = i;
            ASSERT_EQ(audio->SaveEqPreset("P" + std::to_string(i), values, -1), 1);
        }
    }

    profiles::CHs6533Profiledata data;
    CFakeAudioBackend* fake = nullptr;
    std::unique_ptr<HeadsetAudio> audio;
    int saves = 0;
};

// Each case pairs a mute property with its toggle, state flag and stored field. Example: before 0,
// so a good toggle writes "1", sets the flag to 1 and stores 0, because the stored value means on,
// i.e. not muted.
TEST_F(AudioPage, MuteChangesOnlyWhenTheCallSucceeds) {
    struct Case {
        const char* property;
        int (HeadsetAudio::*toggle)();
        int AudioState::*flag;
        const char* stored;
    } cases[] = {
        {"MuteControl", &HeadsetAudio::ToggleMicInMute, &AudioState::micMute, "MicInSelect"},
        {"AAMuteControl", &HeadsetAudio::ToggleMonitorMute, &AudioState::monitorMute,
         "MicMoniterSelect"},
    };
    for (const Case& c : cases) {
        const int before = audio->State().*c.flag;
        fake->failing = {c.property};
        EXPECT_EQ((audio.get()->*c.toggle)(), kAudioFailed);
        EXPECT_EQ(audio->State().*c.flag, before) << c.property;
        EXPECT_EQ(saves, 0);
        fake->failing.clear();
        EXPECT_EQ((audio.get()->*c.toggle)(), kAudioOk);
        EXPECT_EQ(audio->State().*c.flag, 1 - before);
        EXPECT_EQ(fake->Writes(c.property).back(), std::to_string(1 - before));
        EXPECT_EQ(Stored(c.stored), before) << c.property; // on = not muted
        EXPECT_EQ(saves, 1);
        saves = 0;
    }
}

// 45 becomes the fraction "0.4500"; the failed monitor write keeps the 30 read at Init, and saves
// stays at the one from the mic.
TEST_F(AudioPage, LevelsAreSentAsFractionsAndStoredOnlyWhenTaken) {
    EXPECT_EQ(audio->SetMicInLevel(45), kAudioOk);
    EXPECT_EQ(fake->Writes("VolumeScalarControl"), Strings{"0.4500"});
    EXPECT_EQ(Stored("MicInValue"), 45);
    fake->failing = {"AAVolumeScalarControl"};
    EXPECT_EQ(audio->SetMonitorLevel(20), kAudioFailed);
    EXPECT_EQ(audio->State().record.micMonitorValue, 30); // as read from the back-end
    EXPECT_EQ(saves, 1);
}

// Type 0 writes nothing; type 3 is sent as index 2, one lower, but stored as 3.
TEST_F(AudioPage, VoiceChanger) {
    EXPECT_EQ(audio->SelectMagicVoice(0), kAudioOk);
    EXPECT_EQ(fake->WriteCount(), 0);
    EXPECT_EQ(audio->SelectMagicVoice(3), kAudioOk);
    EXPECT_EQ(fake->Writes("MagicVoice_Selection"), Strings{"2"});
    EXPECT_EQ(Stored("MagicType"), 3);
    EXPECT_EQ(audio->SetMagicVoiceSwitch(true), kAudioOk);
    EXPECT_EQ(fake->Writes("Enable_MAGICVOICE"), Strings{"1"});
    EXPECT_EQ(fake->Writes("Enable_MICECHO"), Strings{"0"});
    EXPECT_EQ(Stored("MagicEnable"), 1);
}

// Type 5 enables the equaliser and sends every band as 0; type 2 sends its table, which matches
// data's values (band 4 is -11). Out-of-range types 0, 14 and -1 return OK and call nothing.
TEST_F(AudioPage, BuiltInTypesGoToTheEqualiserAndTheProfile) {
    EXPECT_EQ(audio->SelectEqType(5), kAudioOk);
    EXPECT_EQ(fake->Writes("Enable_EQ_GFX"), Strings{"1"});
    EXPECT_EQ(BandWrites(), AllBands("0"));
    EXPECT_EQ(audio->SelectEqType(2), kAudioOk);
    EXPECT_EQ(BandWrites(), (Strings{"7", "11", "6", "-3", "-11", "-1", "6", "13", "6", "13"}));
    EXPECT_EQ(data.GetEqValues(2)[4], -11);
    EXPECT_EQ(Stored("EqType"), 2);
    fake->calls.clear();
    for (int n : {0, 14, -1})
        EXPECT_EQ(audio->SelectEqType(n), kAudioOk);
    EXPECT_TRUE(fake->calls.empty());
}

// A band moved under a built-in type: type 13 without a preset, sent but
// not stored.
TEST_F(AudioPage, BandMoveMakesTheCustomTypeWithoutAPreset) {
    // One saved preset exists, yet the band move must not select it (index -1).
    AddPresets(1);
    audio->SelectEqType(4);
    saves = 0;
    EXPECT_EQ(audio->SetEqBand(2, -7), kAudioOk);
    EXPECT_EQ(fake->Writes("EQ_Slider3").back(), "-7");
    EXPECT_EQ(audio->State().record.eqType, kPresetType);
    EXPECT_EQ(audio->State().record.customEqSelectIndex, -1);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(Stored("EqType"), 4);
}

// An empty name for a new preset is refused (-1), as is a save beyond kMaxPresets (20). Reusing a
// name returns 0 regardless of case; an index saves into that preset. Preset 3's first band is 3,
// so selecting it writes "3" to EQ_Slider1.
TEST_F(AudioPage, PresetsSaveRefuseAndSelect) {
    Bands bands{};
    EXPECT_EQ(audio->SaveEqPreset("", bands, -1), -1);
    AddPresets(kMaxPresets);
    EXPECT_EQ(audio->SaveEqPreset("Twenty-one", bands, -1), -1);
    EXPECT_EQ(audio->State().presets.size(), 20u);
    EXPECT_EQ(audio->DeleteEqPreset(19), kAudioOk);
    EXPECT_EQ(audio->SaveEqPreset("p3", bands, -1), 0); // letter case aside, P3 exists
    bands[9] = 4;
    EXPECT_EQ(audio->SaveEqPreset("", bands, 2), 1); // into the chosen one
    EXPECT_EQ(data.GetCustomEqValues(2)[9], 4);
    fake->calls.clear();
    EXPECT_EQ(audio->SelectCustomEq(3), kAudioOk);
    EXPECT_EQ(fake->Writes("EQ_Slider1").back(), "3");
    EXPECT_EQ(Stored("CustomEqSeletIndex"), 3);
}

// Deleting preset 0 of 3 shifts the others down: P1, first band 1, is now index 0, stays selected
// and is sent. Deleting the last two falls back to type 1 and removes the name list.
TEST_F(AudioPage, DeletingPresetsKeepsTheOthersAndSendsWhatIsShown) {
    AddPresets(3);
    fake->calls.clear();
    EXPECT_EQ(audio->DeleteEqPreset(0), kAudioOk);
    EXPECT_EQ(audio->State().presets, (Strings{"P1", "P2"}));
    EXPECT_EQ(data.GetCustomEqValues(0)[0], 1);
    EXPECT_EQ(data.GetCustomEqValues(1)[0], 2);
    EXPECT_EQ(audio->State().record.customEqSelectIndex, 0);
    EXPECT_EQ(BandWrites()[0], "1"); // the mend: the equaliser plays what is shown

    audio->DeleteEqPreset(0);
    audio->DeleteEqPreset(0);
    EXPECT_EQ(audio->State().record.eqType, 1);
    EXPECT_TRUE(data.GetDeviceSection()["CustomEQNameInfo"].isNull());
}

// A custom type whose index 4 has no preset (only one name) loads as type 1; index 0 with stored
// values loads as the custom type with those bands.
TEST_F(AudioPage, StoredCustomTypeWithAMissingPresetLoadsAsTypeOne) {
    profiles::HeadsetSystemRecord r;
    r.eqType = kPresetType;
    r.customEqSelectIndex = 4;
    data.SetHeadsetSystem(r);
    data.SetCustomEqNames({"Only"});
    audio->LoadProfile();
    EXPECT_EQ(audio->State().record.eqType, 1);
    r.customEqSelectIndex = 0;
    data.SetHeadsetSystem(r);
    data.SetCustomEqValues(0, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    audio->LoadProfile();
    EXPECT_EQ(audio->State().record.eqType, kPresetType);
    EXPECT_EQ(audio->State().bands[9], 5);
}

// A failed back-end start leaves NoBackend with no back-end kept. With no devices, every operation
// returns kAudioNoDevice or -1 and calls nothing, not even the empty-record call, and saves
// nothing.
TEST_F(AudioPage, WithoutBackendOrDeviceNothingIsCalled) {
    auto failing = std::make_unique<CFakeAudioBackend>();
    failing->initResult = kAudioFailed;
    Start(std::move(failing));
    EXPECT_EQ(audio->Status(), AudioStatus::NoBackend);
    EXPECT_EQ(audio->Backend(), nullptr); // a failed start: not used

    auto empty = std::make_unique<CFakeAudioBackend>();
    empty->hasDevices = false;
    Start(std::move(empty));
    EXPECT_EQ(audio->Status(), AudioStatus::NoDevice);
    EXPECT_EQ(audio->SetMicInLevel(10), kAudioNoDevice);
    EXPECT_EQ(audio->SelectEqType(3), kAudioNoDevice);
    EXPECT_EQ(audio->SaveEqPreset("x", {}, -1), -1);
    EXPECT_EQ(fake->emptyRecordCalls, 0);
    EXPECT_TRUE(fake->calls.empty());
    EXPECT_EQ(saves, 0);
}

TEST_F(AudioPage, ReadingTheStateAndTheDefaults) {
    struct Case {
        const char* features;
        int magicEnable;
    } cases[] = {{"131072,0,0,0,0,0,0", 1}, {"0,0,0,0,0,0,0", 0}, {"131072,0", 0}};
    for (const Case& c : cases) {
        auto backend = std::make_unique<CFakeAudioBackend>();
        backend->input["GetSupportFeature"] = c.features;
        backend->input["Enable_MAGICVOICE"] = "1";
        backend->input["MagicVoice_Selection"] = "3";
        backend->input["VolumeScalarControl"] = "0.29";
        Start(std::move(backend));
        EXPECT_EQ(audio->State().record.magicEnable, c.magicEnable) << c.features;
        // The back-end's "3" is read as type 4, one higher, the reverse of the write at 750.
        EXPECT_EQ(audio->State().record.magicType, 4);
        EXPECT_EQ(audio->State().record.micInValue, 29);
    }
    // The defaults are read, and a read that fails writes nothing.
    auto backend = std::make_unique<CFakeAudioBackend>();
    backend->failing = {"MuteControl", "Enable_ENC_LFX"};
    CFakeAudioBackend* raw = backend.get();
    // A null save callback is accepted; failing reads of MuteControl and Enable_ENC_LFX leave
    // micMute 0 and write nothing back.
    audio = std::make_unique<HeadsetAudio>(data, nullptr);
    audio->Init(std::move(backend));
    EXPECT_EQ(raw->WriteCount(), 0);
    EXPECT_EQ(audio->State().micMute, 0);
}

// Text is cut to kSize-1 characters plus the terminator. Number accepts only text that is wholly a
// number ("12abc" fails). Integers are read by index, and a float round-trips exactly.
TEST(AudioValueBuffer, TextIsCutAndTerminatedAndNumbersRead) {
    AudioValue v;
    v.SetText(std::string(5000, '7'));
    EXPECT_EQ(std::string(v.Text()).size(), AudioValue::kSize - 1);
    double d = 0;
    v.SetText("0.75");
    EXPECT_TRUE(v.Number(d));
    EXPECT_DOUBLE_EQ(d, 0.75);
    v.SetText("12abc");
    EXPECT_FALSE(v.Number(d));
    v.SetInts({4, -1, 0});
    EXPECT_EQ(v.IntAt(1), -1);
    v.SetFloat(0.5f);
    EXPECT_EQ(v.Float(), 0.5f);
}

} // namespace
} // namespace zorvek::headset::audio
