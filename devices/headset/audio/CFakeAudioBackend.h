#pragma once

#include "devices/headset/audio/IAudioBackend.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zorvek::headset::audio {

// An audio back-end in memory, for the tests of the audio page: one output
// and one input device (or none), properties kept as text, every call
// logged, and the failures a test asks for. Answers the properties the
// sound-server back-end supports and refuses the others as it does.
class CFakeAudioBackend : public IAudioBackend {
public:
    struct Call {
        std::uint32_t deviceType;
        std::string property;
        std::string value; // as text; empty for a read
        int direction;
    };

    CFakeAudioBackend();

    int Init() override { return initResult; }
    void CreateDeviceList() override { ++listings; }
    int GetDeviceCount(int flow, int& count) override;
    int GetDeviceById(int flow, int index, AudioDeviceRecord& record) override;
    int PropertyControl(const AudioDeviceRecord& device, const char* property, AudioValue& value,
                        AudioValue* second, int direction) override;
    void Release() override { ++releases; }
    std::string Problem() const override { return problem; }

    // The writes made so far of property (their values as text).
    std::vector<std::string> Writes(const std::string& property) const;
    // Writes of any property.
    int WriteCount() const;

    // What the test sets up.
    int initResult = kAudioOk;
    bool hasDevices = true;
    std::string problem;
    std::set<std::string> failing; // properties whose calls fail
    std::map<std::string, std::string> input, output;

    // What happened.
    std::vector<Call> calls;
    int listings = 0;
    int releases = 0;
    int emptyRecordCalls = 0;
};

} // namespace zorvek::headset::audio
