/*
 * Keeps the headset's audio settings in step between the saved profile (m_data), an in-memory
 * state (m_state) and an audio back-end. Init takes the back-end and, if its Init succeeds,
 * SelectDevices picks one output and one input record, reads their feature words, probes each
 * property and reads the live microphone and monitoring values into the record. LoadProfile fills
 * m_state from the profile and ApplyState pushes it to the device. Each setter checks Ready,
 * writes through Call to the chosen device's PropertyControl, updates m_state.record, then Store
 * writes the record back to the profile and runs the save callback.
 */
#include "devices/headset/audio/HeadsetAudio.h"

#include "common/Log.h"

#include <algorithm>

namespace zorvek::headset::audio {

namespace {

constexpr const char* kLog = "audio";

std::vector<int> ToVector(const Bands& bands) {
    return std::vector<int>(bands.begin(), bands.end());
}

// Ten values of the profile (missing ones 0).
Bands FromVector(const std::vector<int>& values) {
    // Values past the tenth are ignored; e.g. three values set bands 0..2 and leave 3..9 at 0.
    Bands bands{};
    for (std::size_t i = 0; i < bands.size() && i < values.size(); ++i)
        bands[i] = values[i];
    return bands;
}

// Bands count from 0 but property names from 1: band 0 becomes kEqSlider followed by "1".
std::string SliderName(int band) {
    return std::string(property::kEqSlider) + std::to_string(band + 1);
}

} // namespace

HeadsetAudio::HeadsetAudio(profiles::CHs6533Profiledata& data, std::function<void()> save)
    : m_data(data), m_save(std::move(save)) {}

HeadsetAudio::~HeadsetAudio() = default;

// ---------------------------------------------------------------- set-up

void HeadsetAudio::Init(std::unique_ptr<IAudioBackend> backend) {
    m_backend = std::move(backend);
    // Both records are cleared first, so a null or failing back-end never leaves devices from an
    // earlier Init.
    m_output = m_input = AudioDeviceRecord{};
    if (!m_backend)
        return;
    if (m_backend->Init() != kAudioOk) {
        ZLOG_WARN(kLog, "ConfLibInit called failed! %s", m_backend->Problem().c_str());
        // Dropping the failed back-end makes Status report NoBackend and every later call return
        // early.
        m_backend.reset();
        return;
    }
    SelectDevices();
}

bool HeadsetAudio::SelectDevices() {
    m_output = m_input = AudioDeviceRecord{};
    if (!m_backend)
        return false;
    m_backend->CreateDeviceList();
    int count = 0;
    if (m_backend->GetDeviceCount(kOutputFlow, count) != kAudioOk || count == 0)
        return false;
    // The output: the first present device of type 1, else 12, 7, 4.
    for (std::uint32_t type : {1u, 12u, 7u, 4u}) {
        // The inner condition stops once m_output is set, so the later types in the outer list are
        // tried only while nothing matched; type 1 wins over 12, 12 over 7, and so on.
        for (int i = 0; i < count && m_output.Empty(); ++i) {
            AudioDeviceRecord r;
            if (m_backend->GetDeviceById(kOutputFlow, i, r) == kAudioOk && r.present &&
                r.type == type)
                m_output = r;
        }
    }
    int inputs = 0;
    if (m_backend->GetDeviceCount(kInputFlow, inputs) == kAudioOk) {
        for (int i = 0; i < inputs && m_input.Empty(); ++i) {
            AudioDeviceRecord r;
            // The first input of type kTypeInput is taken; unlike the output, presence is not
            // checked.
            if (m_backend->GetDeviceById(kInputFlow, i, r) == kAudioOk && r.type == kTypeInput)
                m_input = r;
        }
    }
    for (AudioDeviceRecord* record : {&m_input, &m_output}) {
        if (record->Empty())
            continue;
        AudioValue features;
        // A failed read or unparsable feature text is only logged; the device stays selected.
        if (m_backend->PropertyControl(*record, property::kSupportFeature, features, nullptr,
                                       kRead) != kAudioOk ||
            !ParseFeatureWords(features.Text(), record->features))
            ZLOG_WARN(kLog, "UpdateAPOAvailable failed!");
    }
    // Defaults and state are read only when both directions were found; otherwise the result is
    // false and nothing is read.
    if (m_output.Empty() || m_input.Empty())
        return false;
    ApplyAudioDefaults();
    ReadAudioState();
    return true;
}

// Every property is read once, as the device's defaults are looked at; a
// read that fails writes nothing (a 0 would silence a real microphone).
void HeadsetAudio::ApplyAudioDefaults() {
    struct Probe {
        bool output;
        const char* name;
    };
    static constexpr Probe kProbes[] = {
        {true, property::kSurround},      {false, property::kNoiseCancel},
        {false, property::kVolume},       {true, property::kEqualiser},
        {true, property::kRoomEffect},    {true, property::kRoomEnvironment},
        {true, property::kRoomSize},      {false, property::kMute},
        {false, property::kVolumeScalar}, {false, property::kAAVolume},
        {false, property::kAAMute},       {false, property::kAAVolumeScalar},
        {false, property::kMagicVoice},   {false, property::kMagicVoiceSelection},
    };
    if (!Ready())
        return;
    for (const Probe& p : kProbes) {
        AudioValue value;
        if (Call(p.output, p.name, value, nullptr, kRead) != kAudioOk)
            ZLOG_DEBUG(kLog, "%s cannot be read: left as it is", p.name);
    }
}

void HeadsetAudio::ReadAudioState() {
    if (!Ready())
        return;
    profiles::HeadsetSystemRecord& r = m_state.record;
    double v = 0;
    // The mute flag and the profile's select flag are kept opposite: a read of 1 gives micMute 1
    // and micInSelect 0.
    if (ReadNumber(property::kMute, v)) {
        m_state.micMute = v != 0 ? 1 : 0;
        r.micInSelect = m_state.micMute ? 0 : 1;
    }
    AudioValue second;
    // The second value -1 goes with the microphone level and 0 with the monitoring level, the same
    // pairing SetMicInLevel and SetMonitorLevel use when writing.
    second.SetInt(-1);
    if (ReadNumber(property::kVolumeScalar, v, &second))
        r.micInValue = SliderOfLevel(v);
    // Monitoring values are read only when kAAMaxVol can be read; that read's value itself is
    // discarded as v is overwritten.
    if (ReadNumber(property::kAAMaxVol, v)) {
        if (ReadNumber(property::kAAMute, v)) {
            m_state.monitorMute = v != 0 ? 1 : 0;
            r.micMonitorSelect = m_state.monitorMute ? 0 : 1;
        }
        second.SetInt(0);
        if (ReadNumber(property::kAAVolumeScalar, v, &second))
            r.micMonitorValue = SliderOfLevel(v);
    }
    if ((m_input.features[0] & kFeatureVoice) && ReadNumber(property::kMagicVoice, v))
        r.magicEnable = v != 0 ? 1 : 0;
    // The device counts voices from 0 and the record from 1: a selection of 2 gives magicType 3.
    // Values outside 0..3 leave magicType unchanged.
    if (ReadNumber(property::kMagicVoiceSelection, v) && v >= 0 && v <= 3)
        r.magicType = static_cast<int>(v) + 1;
}

void HeadsetAudio::LoadProfile() {
    m_state.record = m_data.GetHeadsetSystem();
    m_state.presets = m_data.GetCustomEqNames();
    profiles::HeadsetSystemRecord& r = m_state.record;
    const int presets = static_cast<int>(m_state.presets.size());
    // A preset index outside the name list falls back to built-in type 1, so the bands below are
    // always loaded from a list that exists.
    if (r.eqType == kPresetType &&
        (r.customEqSelectIndex < 0 || r.customEqSelectIndex >= presets)) {
        // A preset that is gone: the first built-in type in its place.
        r.eqType = 1;
        r.customEqSelectIndex = -1;
    }
    if (r.eqType == kPresetType)
        m_state.bands = FromVector(m_data.GetCustomEqValues(r.customEqSelectIndex));
    else
        m_state.bands = FromVector(m_data.GetEqValues(r.eqType));
    // The profile's select flags are stored inverted as mute flags, the form ToggleMute works on.
    m_state.micMute = r.micInSelect ? 0 : 1;
    m_state.monitorMute = r.micMonitorSelect ? 0 : 1;
}

void HeadsetAudio::ApplyState() {
    if (!Ready())
        return;
    const profiles::HeadsetSystemRecord& r = m_state.record;
    // Types 1..kPresetType switch the equaliser on and write the bands; any other type switches it
    // off.
    if (r.eqType >= 1 && r.eqType <= kPresetType) {
        WriteInt(true, property::kEqualiser, 1);
        WriteBands();
    } else {
        WriteInt(true, property::kEqualiser, 0);
    }
    // The voice selection is written only for an enabled, in-range type, while the switch itself
    // is always written.
    if (r.magicEnable && r.magicType >= 1 && r.magicType <= kVoices)
        WriteInt(false, property::kMagicVoiceSelection, r.magicType - 1);
    WriteInt(false, property::kMagicVoice, r.magicEnable ? 1 : 0);
    // Only the monitoring level and mute are pushed; the microphone's own volume and mute are left
    // as the device has them.
    WriteLevel(property::kAAVolumeScalar, r.micMonitorValue, 0);
    WriteInt(false, property::kAAMute, r.micMonitorSelect ? 0 : 1);
}

void HeadsetAudio::Release() {
    if (m_backend)
        m_backend->Release();
}

AudioStatus HeadsetAudio::Status() const {
    if (!m_backend)
        return AudioStatus::NoBackend;
    return m_output.Empty() || m_input.Empty() ? AudioStatus::NoDevice : AudioStatus::Ready;
}

std::string HeadsetAudio::Problem() const {
    return m_backend ? m_backend->Problem() : std::string();
}

bool HeadsetAudio::VoiceSupported() const {
    return (m_input.features[0] & kFeatureVoice) != 0;
}

bool HeadsetAudio::EqualiserSupported() const {
    return (m_output.features[0] & kFeatureEqualiser) != 0;
}

bool HeadsetAudio::ReadText(bool output, const char* name, std::string& text) {
    AudioValue value;
    if (!Ready() || Call(output, name, value, nullptr, kRead) != kAudioOk)
        return false;
    text = value.Text();
    return true;
}

// ---------------------------------------------------------------- calls

int HeadsetAudio::Call(bool output, const char* name, AudioValue& value, AudioValue* second,
                       int direction) {
    // output chooses the output record, otherwise the input record; a device not found gives
    // kAudioNoDevice.
    const AudioDeviceRecord& device = output ? m_output : m_input;
    if (!m_backend || device.Empty())
        return kAudioNoDevice;
    return m_backend->PropertyControl(device, name, value, second, direction);
}

int HeadsetAudio::WriteInt(bool output, const char* name, int v) {
    AudioValue value;
    value.SetInt(v);
    return Call(output, name, value, nullptr, kWrite);
}

int HeadsetAudio::WriteLevel(const char* name, int sliderValue, int second) {
    AudioValue value, secondValue;
    // Slider values are hundredths of the level: 75 is written as 0.75.
    value.SetFloat(static_cast<float>(sliderValue) / 100.0f);
    secondValue.SetInt(second);
    return Call(false, name, value, &secondValue, kWrite);
}

int HeadsetAudio::WriteBands() {
    // All ten bands are always written; the result is the first failing one, or kAudioOk when none
    // failed.
    int first = kAudioOk;
    for (int i = 0; i < kBands; ++i) {
        int result = WriteInt(true, SliderName(i).c_str(), m_state.bands[i]);
        if (first == kAudioOk)
            first = result;
    }
    return first;
}

bool HeadsetAudio::ReadNumber(const char* name, double& out, AudioValue* second) {
    AudioValue value;
    // Numbers are read only from the input device.
    return Call(false, name, value, second, kRead) == kAudioOk && value.Number(out);
}

void HeadsetAudio::Store() {
    m_data.SetHeadsetSystem(m_state.record);
    if (m_save)
        m_save();
}

// --------------------------------------------------------------- voice

int HeadsetAudio::SetMagicVoiceSwitch(bool on) {
    if (!Ready())
        return kAudioNoDevice;
    int result = WriteInt(false, property::kMagicVoice, on ? 1 : 0);
    // Turning the voice on also writes kMicEcho 0, and the first failure of the two writes is
    // returned. The record is updated and stored even when a write failed.
    if (on) {
        int echo = WriteInt(false, property::kMicEcho, 0);
        result = result == kAudioOk ? echo : result;
    }
    m_state.record.magicEnable = on ? 1 : 0;
    Store();
    return result;
}

int HeadsetAudio::SelectMagicVoice(int n) {
    if (!Ready())
        return kAudioNoDevice;
    // An out-of-range voice is ignored and still reported as kAudioOk.
    if (n < 1 || n > kVoices)
        return kAudioOk;
    int result = WriteInt(false, property::kMagicVoiceSelection, n - 1);
    m_state.record.magicType = n;
    Store();
    return result;
}

// ---------------------------------------------------------- microphone

// The flag and the option change only when the call succeeded.
int HeadsetAudio::ToggleMute(const char* name, int& flag, std::int32_t& on) {
    if (!Ready())
        return kAudioNoDevice;
    // The written value flips the current flag: flag 0 writes 1, then sets flag to 1 and the
    // select flag to 0.
    const int muted = flag ? 0 : 1;
    int result = WriteInt(false, name, muted);
    if (result != kAudioOk)
        return result;
    flag = muted;
    on = muted ? 0 : 1;
    Store();
    return result;
}

int HeadsetAudio::ToggleMicInMute() {
    return ToggleMute(property::kMute, m_state.micMute, m_state.record.micInSelect);
}

int HeadsetAudio::ToggleMonitorMute() {
    return ToggleMute(property::kAAMute, m_state.monitorMute, m_state.record.micMonitorSelect);
}

// A level the sound server took is kept in the profile.
int HeadsetAudio::SetLevel(const char* property, int second, int value, std::int32_t& kept) {
    if (!Ready())
        return kAudioNoDevice;
    // The profile keeps the level only when the write succeeded, so a refused level leaves the old
    // value saved.
    int result = WriteLevel(property, value, second);
    if (result == kAudioOk) {
        kept = value;
        Store();
    }
    return result;
}

int HeadsetAudio::SetMicInLevel(int value) {
    return SetLevel(property::kVolumeScalar, -1, value, m_state.record.micInValue);
}

int HeadsetAudio::SetMonitorLevel(int value) {
    return SetLevel(property::kAAVolumeScalar, 0, value, m_state.record.micMonitorValue);
}

// ----------------------------------------------------------- equaliser

int HeadsetAudio::SelectEqType(int n) {
    if (!Ready())
        return kAudioNoDevice;
    if (n < 1 || n > kPresetType)
        return kAudioOk;
    // The preset type reapplies the stored preset index; when that index is invalid SelectCustomEq
    // writes nothing and returns kAudioOk, yet the type is still stored.
    if (n == kPresetType) {
        m_state.record.eqType = kPresetType;
        int result = SelectCustomEq(m_state.record.customEqSelectIndex);
        Store();
        return result;
    }
    int result = WriteInt(true, property::kEqualiser, 1);
    m_state.bands = BuiltInBands(n);
    int bands = WriteBands();
    m_state.record.eqType = n;
    // Stored by hand rather than through Store because the built-in bands for type n are saved to
    // the profile as well.
    m_data.SetHeadsetSystem(m_state.record);
    m_data.SetEqValues(n, ToVector(m_state.bands));
    if (m_save)
        m_save();
    // A failure to switch the equaliser on takes precedence over a band failure.
    return result == kAudioOk ? bands : result;
}

int HeadsetAudio::SetEqBand(int i, int value) {
    if (!Ready())
        return kAudioNoDevice;
    if (i < 0 || i >= kBands)
        return kAudioBadValue;
    // Moving a slider turns the type into the preset type with no preset selected; only m_state
    // changes here, nothing is stored.
    if (m_state.record.eqType != kPresetType) {
        m_state.record.eqType = kPresetType;
        m_state.record.customEqSelectIndex = -1;
    }
    m_state.bands[i] = value;
    return WriteInt(true, SliderName(i).c_str(), value);
}

int HeadsetAudio::SelectCustomEq(int k) {
    if (!Ready())
        return kAudioNoDevice;
    // An index outside the list is ignored and reported as kAudioOk.
    if (k < 0 || k >= static_cast<int>(m_state.presets.size()))
        return kAudioOk;
    m_state.bands = FromVector(m_data.GetCustomEqValues(k));
    int result = WriteInt(true, property::kEqualiser, 1);
    int bands = WriteBands();
    m_state.record.customEqSelectIndex = k;
    Store();
    return result == kAudioOk ? bands : result;
}

int HeadsetAudio::SaveEqPreset(const std::string& name, const Bands& bands, int selection) {
    // Unlike the other methods, this returns -1 when refused, 0 for a duplicate name and 1 when
    // saved.
    if (!Ready())
        return -1;
    const int count = static_cast<int>(m_state.presets.size());
    // An empty name overwrites the selected preset's values in place; eqType is left as it was.
    if (name.empty()) {
        if (selection < 0 || selection >= count)
            return -1;
        m_state.bands = bands;
        m_state.record.customEqSelectIndex = selection;
        m_data.SetHeadsetSystem(m_state.record);
        m_data.SetCustomEqValues(selection, ToVector(bands));
        if (m_save)
            m_save();
        return 1;
    }
    // At the limit no new preset is added, before names are even compared.
    if (count >= kMaxPresets)
        return -1;
    for (const std::string& existing : m_state.presets) {
        // A name SameName matches to an existing preset is refused with 0.
        if (SameName(existing, name))
            return 0;
    }
    m_state.presets.push_back(name);
    m_state.bands = bands;
    m_state.record.eqType = kPresetType;
    // The new preset goes at the end, index count, and becomes the selected preset type.
    m_state.record.customEqSelectIndex = count;
    m_data.SetHeadsetSystem(m_state.record);
    m_data.SetCustomEqValues(count, ToVector(bands));
    m_data.SetCustomEqNames(m_state.presets);
    if (m_save)
        m_save();
    return 1;
}

int HeadsetAudio::DeleteEqPreset(int k) {
    if (!Ready())
        return kAudioNoDevice;
    const int count = static_cast<int>(m_state.presets.size());
    if (k < 0 || k >= count)
        return kAudioOk;
    // After removal, the first remaining preset is selected, or built-in type 1 when none are
    // left. With presets remaining, eqType is not changed here.
    m_data.RemoveCustomEqValues(k);
    m_state.presets.erase(m_state.presets.begin() + k);
    if (m_state.presets.empty()) {
        m_state.record.eqType = 1;
        m_state.record.customEqSelectIndex = -1;
        m_data.SetHeadsetSystem(m_state.record);
        m_state.bands = FromVector(m_data.GetEqValues(1));
    } else {
        m_state.record.customEqSelectIndex = 0;
        m_data.SetHeadsetSystem(m_state.record);
        m_state.bands = FromVector(m_data.GetCustomEqValues(0));
    }
    m_data.SetCustomEqNames(m_state.presets);
    if (m_save)
        m_save();
    // What the sliders show is what the equaliser plays.
    int result = WriteInt(true, property::kEqualiser, 1);
    int bands = WriteBands();
    return result == kAudioOk ? bands : result;
}

} // namespace zorvek::headset::audio
