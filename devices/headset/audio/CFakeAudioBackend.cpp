/*
 * An in-memory back-end. The constructor seeds one text table per device type. GetDeviceCount and
 * GetDeviceById report one output and one input device unless hasDevices is false. PropertyControl
 * logs each call on a non-empty record, then applies the test's failing set and PropertySupported,
 * and reads from or writes to the table of the record's type. Writes and WriteCount replay that
 * log so a test can check what the page wrote.
 */
#include "devices/headset/audio/CFakeAudioBackend.h"

#include "devices/headset/audio/AudioRules.h"

#include <cstdio>

namespace zorvek::headset::audio {

namespace {

std::string TextOf(const AudioValue& value) {
    char text[32];
    switch (value.GetKind()) {
    case AudioValue::Kind::Int:
    case AudioValue::Kind::Ints:
        return std::to_string(value.Int());
    case AudioValue::Kind::Float:
        std::snprintf(text, sizeof text, "%.4f", value.Float());
        return text;
    case AudioValue::Kind::Text:
        break;
    }
    return value.Text();
}

} // namespace

CFakeAudioBackend::CFakeAudioBackend() {
    // The seeded scalars agree with the slider values beside them: "0.5000" with "50" and "0.3000"
    // with "30".
    input = {{property::kSupportFeature, FeatureText(kFeatureVoice | 0x7, 0, 0)},
             {property::kMaxVol, "100"},
             {property::kMinVol, "0"},
             {property::kVolStep, "1"},
             {property::kAAMaxVol, "100"},
             {property::kAAMinVol, "0"},
             {property::kAAVolStep, "1"},
             {property::kMute, "0"},
             {property::kVolumeScalar, "0.5000"},
             {property::kVolume, "50"},
             {property::kAAMute, "1"},
             {property::kAAVolumeScalar, "0.3000"},
             {property::kAAVolume, "30"},
             {property::kMagicVoice, "0"},
             {property::kMagicVoiceSelection, "0"},
             {property::kMicEcho, "0"}};
    // The output device starts with the equaliser off and ten band entries, kEqSlider followed by
    // "1" to "10", each set to "0".
    output = {{property::kSupportFeature, FeatureText(0x4, 0, 0)}, {property::kEqualiser, "0"}};
    for (int b = 1; b <= kBands; ++b)
        output[std::string(property::kEqSlider) + std::to_string(b)] = "0";
}

int CFakeAudioBackend::GetDeviceCount(int flow, int& count) {
    // Any flow other than the two known ones, or hasDevices false, counts 0, yet the call still
    // reports success.
    count = hasDevices && (flow == kOutputFlow || flow == kInputFlow) ? 1 : 0;
    return kAudioOk;
}

int CFakeAudioBackend::GetDeviceById(int flow, int index, AudioDeviceRecord& record) {
    // Only index 0 exists for each flow.
    if (!hasDevices || index != 0 || (flow != kOutputFlow && flow != kInputFlow))
        return kAudioNoDevice;
    record = AudioDeviceRecord{};
    // Fixed ids 10 and 20 let a test tell the two records apart.
    record.id = flow == kOutputFlow ? 10 : 20;
    record.type = flow == kOutputFlow ? kTypeOutput : kTypeInput;
    record.present = 1;
    return kAudioOk;
}

int CFakeAudioBackend::PropertyControl(const AudioDeviceRecord& device, const char* name,
                                       AudioValue& value, AudioValue* second, int direction) {
    (void)second;
    // An empty record is counted but not logged, so a test can check that no call was made with an
    // unfilled record.
    if (device.Empty()) {
        ++emptyRecordCalls;
        return kAudioNoDevice;
    }
    // Logging comes before the failure checks, so a failing or unsupported write still shows up in
    // calls and in Writes.
    calls.push_back({device.type, name, direction == kWrite ? TextOf(value) : "", direction});
    if (failing.count(name))
        return kAudioFailed;
    if (!PropertySupported(name))
        return kAudioNotSupported;
    // Any type other than input uses the output table.
    auto& table = device.type == kTypeInput ? input : output;
    if (direction == kWrite) {
        table[name] = TextOf(value);
        return kAudioOk;
    }
    auto it = table.find(name);
    // A read of a supported property that has no seeded entry fails instead of returning empty
    // text.
    if (it == table.end())
        return kAudioFailed;
    value.SetText(it->second);
    return kAudioOk;
}

std::vector<std::string> CFakeAudioBackend::Writes(const std::string& name) const {
    std::vector<std::string> values;
    for (const Call& c : calls) {
        if (c.direction == kWrite && c.property == name)
            values.push_back(c.value);
    }
    return values;
}

int CFakeAudioBackend::WriteCount() const {
    int n = 0;
    for (const Call& c : calls)
        n += c.direction == kWrite ? 1 : 0;
    return n;
}

} // namespace zorvek::headset::audio
