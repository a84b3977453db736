#pragma once

#include "devices/headset/audio/AudioValue.h"

#include <cstdint>
#include <string>

namespace zorvek::headset::audio {

// The two flows of the device list: the headset's output and its input.
inline constexpr int kOutputFlow = 0;
inline constexpr int kInputFlow = 1;
// Device types: an output the page takes (1, then 12, 7, 4), an input (2).
inline constexpr std::uint32_t kTypeOutput = 1;
inline constexpr std::uint32_t kTypeInput = 2;

// Directions of PropertyControl.
inline constexpr int kRead = 0;
inline constexpr int kWrite = 1;

// Results of the back-end's calls: 0 done, negative otherwise.
inline constexpr int kAudioOk = 0;
inline constexpr int kAudioFailed = -1;
// The property has no effect that this back-end can give.
inline constexpr int kAudioNotSupported = -2;
// The device record names no device the back-end knows (or an empty one).
inline constexpr int kAudioNoDevice = -3;
// The value is not one the property takes.
inline constexpr int kAudioBadValue = -4;

// Feature bit of the input device's first feature word: the voice changer.
inline constexpr std::uint32_t kFeatureVoice = 0x20000;
// Bits of our own in the same word: what else the back-end can do.
inline constexpr std::uint32_t kFeatureMicrophone = 0x1;
inline constexpr std::uint32_t kFeatureMonitoring = 0x2;
inline constexpr std::uint32_t kFeatureEqualiser = 0x4;

// One device of the device list: identifier, type, a third value and the
// present flag; the three feature words are filled from "GetSupportFeature".
struct AudioDeviceRecord {
    std::uint32_t id = 0;
    std::uint32_t type = 0;
    std::uint32_t third = 0;
    std::uint32_t present = 0;
    std::uint32_t features[3] = {0, 0, 0};

    // A record no device list gave: no call is made with it.
    bool Empty() const { return type == 0; }
};

// Property names.
namespace property {
inline constexpr const char* kSupportFeature = "GetSupportFeature";
inline constexpr const char* kMaxVol = "GetMaxVol";
inline constexpr const char* kMinVol = "GetMinVol";
inline constexpr const char* kVolStep = "GetVolStep";
inline constexpr const char* kAAMaxVol = "GetAAMaxVol";
inline constexpr const char* kAAMinVol = "GetAAMinVol";
inline constexpr const char* kAAVolStep = "GetAAVolStep";
inline constexpr const char* kVolumeScalar = "VolumeScalarControl";
inline constexpr const char* kVolume = "VolumeControl";
inline constexpr const char* kMute = "MuteControl";
inline constexpr const char* kAAVolumeScalar = "AAVolumeScalarControl";
inline constexpr const char* kAAVolume = "AAVolumeControl";
inline constexpr const char* kAAMute = "AAMuteControl";
inline constexpr const char* kMagicVoice = "Enable_MAGICVOICE";
inline constexpr const char* kMagicVoiceSelection = "MagicVoice_Selection";
inline constexpr const char* kMicEcho = "Enable_MICECHO";
inline constexpr const char* kNoiseCancel = "Enable_ENC_LFX";
inline constexpr const char* kEqualiser = "Enable_EQ_GFX";
inline constexpr const char* kEqSlider = "EQ_Slider"; // + 1..10
inline constexpr const char* kSurround = "VirtualSurroundEffectControl";
inline constexpr const char* kRoomEffect = "Enable_RFX_GFX";
inline constexpr const char* kRoomEnvironment = "RFX_ENVIRONMENT";
inline constexpr const char* kRoomSize = "RFX_ROOMSIZE";
} // namespace property

// The headset's audio back-end: the device list and the property interface
// through which the audio page reads and changes the microphone, the
// monitoring, the equaliser and the voice changer. Reads answer numbers as
// text; writes take the kind the property needs (an integer switch or band,
// a float level). Implementations: CPulseAudioBackend (the sound server)
// and CFakeAudioBackend (tests). Calls come from one thread at a time.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    // kAudioOk when the back-end can work (its server answered).
    virtual int Init() = 0;
    // Looks for the headset's devices again.
    virtual void CreateDeviceList() = 0;
    virtual int GetDeviceCount(int flow, int& count) = 0;
    virtual int GetDeviceById(int flow, int index, AudioDeviceRecord& record) = 0;
    // Reads (kRead) or writes (kWrite) property of device; second, when not
    // null, is the property's second value.
    virtual int PropertyControl(const AudioDeviceRecord& device, const char* property,
                                AudioValue& value, AudioValue* second, int direction) = 0;
    // Removes what the back-end made in the sound server.
    virtual void Release() = 0;
    // Why Init failed or no device was found, for the user (may be empty).
    virtual std::string Problem() const = 0;
};

// Whether the property has an effect on Linux (surround, room effects and
// noise cancelling have none).
bool PropertySupported(const char* property);

} // namespace zorvek::headset::audio
