#pragma once

#include "devices/headset/audio/AudioRules.h"
#include "devices/headset/audio/IAudioBackend.h"
#include "profiles/CHs6533Profiledata.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zorvek::headset::audio {

// What the audio page can do: nothing without a back-end (no sound server),
// nothing while the headset's sound devices are not found.
enum class AudioStatus { NoBackend, NoDevice, Ready };

// The audio state the headset holds: the profile's eight values, the two
// mute flags as last set or read, the current bands and the preset names.
// customEqSelectIndex is -1 while no preset is chosen.
struct AudioState {
    profiles::HeadsetSystemRecord record;
    int micMute = 0;
    int monitorMute = 1;
    Bands bands{};
    std::vector<std::string> presets;
};

// The headset's audio: its state, every operation of the audio page
// carried out through the audio back-end and stored in the headset profile.
// No interface code; the page (HeadsetAudioPage) shows the state and hands
// the controls' values in, and zorvekctl calls the same operations.
// Operations return the back-end's result (kAudioOk, or the first failing
// one); without a ready back-end they do nothing and return kAudioNoDevice.
// User-interface thread only.
class HeadsetAudio {
public:
    // save writes the profile file (the device's SaveProfile).
    HeadsetAudio(profiles::CHs6533Profiledata& data, std::function<void()> save);
    ~HeadsetAudio();

    // The back-end's start and the device list. A back-end whose start
    // failed is not used.
    void Init(std::unique_ptr<IAudioBackend> backend);
    // Looks for the headset's sound devices (again) and, when found, reads
    // their features, the defaults and the state. True when found.
    bool SelectDevices();
    void ApplyAudioDefaults();
    void ReadAudioState();
    // The audio half of the profile: the record, the bands of its type or
    // preset, the preset names.
    void LoadProfile();
    // Makes again, from the held state, what the program creates in the
    // sound server: the equaliser, the voice changer, the monitoring.
    void ApplyState();
    // Removes what the back-end made (the headset left, the program ends).
    void Release();

    AudioStatus Status() const;
    std::string Problem() const;
    const AudioState& State() const { return m_state; }
    IAudioBackend* Backend() { return m_backend.get(); }
    bool VoiceSupported() const;
    bool EqualiserSupported() const;
    // Reads property of the input (or output) device as text; false when it
    // cannot be read.
    bool ReadText(bool output, const char* property, std::string& text);

    int SetMagicVoiceSwitch(bool on);
    int SelectMagicVoice(int n);
    int ToggleMicInMute();
    int SetMicInLevel(int value);
    int ToggleMonitorMute();
    int SetMonitorLevel(int value);
    // n 1..12 built-in, 13 the chosen preset; another n does nothing.
    int SelectEqType(int n);
    // Band i (0..9) to value; a built-in type becomes type 13 without a
    // preset. Not stored.
    int SetEqBand(int i, int value);
    // The preset k; -1 (none) does nothing.
    int SelectCustomEq(int k);
    // -1 refused, 0 a preset of that name exists, 1 saved. bands are the
    // sliders'; selection the chosen preset (-1: none).
    int SaveEqPreset(const std::string& name, const Bands& bands, int selection);
    // The preset k is removed; the bands shown then also go to the equaliser.
    int DeleteEqPreset(int k);

private:
    bool Ready() const { return Status() == AudioStatus::Ready; }
    int Call(bool output, const char* property, AudioValue& value, AudioValue* second,
             int direction);
    int WriteInt(bool output, const char* property, int value);
    int WriteLevel(const char* property, int sliderValue, int second);
    int WriteBands();
    bool ReadNumber(const char* property, double& value, AudioValue* second = nullptr);
    void Store();
    int ToggleMute(const char* property, int& flag, std::int32_t& on);
    int SetLevel(const char* property, int second, int value, std::int32_t& kept);

    profiles::CHs6533Profiledata& m_data;
    std::function<void()> m_save;
    std::unique_ptr<IAudioBackend> m_backend;
    AudioDeviceRecord m_output;
    AudioDeviceRecord m_input;
    AudioState m_state;
};

} // namespace zorvek::headset::audio
