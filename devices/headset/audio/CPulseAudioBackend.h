#pragma once

#include "devices/headset/audio/AudioRules.h"
#include "devices/headset/audio/IAudioBackend.h"

#include <functional>
#include <string>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_operation;

namespace zorvek::headset::audio {

// The audio back-end of the desktop's sound server, through libpulse
// (PulseAudio, or PipeWire's PulseAudio server). The headset is the sink
// and the source whose properties carry its USB ids (0C76:1630). The
// microphone is that source's volume and mute; the rest is made of the
// server's modules, each named after the program so that they are found
// again by any instance (the window, zorvekctl, the next start):
//   monitoring     a loopback of the microphone into the headset's output
//                  ("zorvek_monitoring"), present while monitoring is on;
//   equaliser      a LADSPA sink with the ten-band equaliser of caps in
//                  front of the headset's output ("zorvek_equaliser_a" or
//                  "_b": a change of bands loads the other and moves the
//                  streams over), the default output while it is on;
//   voice changer  a null sink ("zorvek_voice_sink") fed by the
//                  microphone through the pitch shifter of tap-plugins
//                  ("zorvek_voice_effect", "zorvek_voice_feed"), offered as
//                  the input "zorvek_voice_microphone".
// Values that have no module while the effect is off (the bands, the voice,
// the monitoring level) are kept here and used when it comes on. Every call
// waits for the server's answer. One thread at a time.
class CPulseAudioBackend : public IAudioBackend {
public:
    static constexpr const char* kVendor = "0c76";
    static constexpr const char* kProduct = "1630";

    CPulseAudioBackend();
    ~CPulseAudioBackend() override;
    CPulseAudioBackend(const CPulseAudioBackend&) = delete;
    CPulseAudioBackend& operator=(const CPulseAudioBackend&) = delete;

    int Init() override;
    void CreateDeviceList() override;
    int GetDeviceCount(int flow, int& count) override;
    int GetDeviceById(int flow, int index, AudioDeviceRecord& record) override;
    int PropertyControl(const AudioDeviceRecord& device, const char* property, AudioValue& value,
                        AudioValue* second, int direction) override;
    void Release() override;
    std::string Problem() const override { return m_problem; }

    // What the server has of ours and of the headset (public for the
    // record types' sake; filled by each call).
    struct Module {
        std::uint32_t index;
        std::string name, argument;
    };
    struct Node {
        std::uint32_t index = 0;
        std::string name;
        bool headset = false;
        bool monitor = false;
        std::uint32_t module = 0;
        std::uint8_t channels = 1;
        double volume = 0; // 0..1 and more
        bool mute = false;
    };
    struct Stream {
        std::uint32_t index = 0, sink = 0, module = 0;
        std::uint8_t channels = 1;
        double volume = 0;
    };

private:
    bool Connected() const;
    // Runs one operation and waits until it is done; false when the
    // server did not answer.
    bool Wait(pa_operation* operation);
    std::vector<Module> Modules();
    std::vector<Node> Sinks();
    std::vector<Node> Sources();
    std::vector<Stream> SinkInputs();
    std::string DefaultSink();
    std::uint32_t LoadModule(const std::string& name, const std::string& argument);
    void UnloadModule(std::uint32_t index);
    const Module* Find(const std::vector<Module>& modules, const std::string& marker) const;
    bool Exists(const std::string& marker);

    int ReadProperty(bool output, const std::string& name, AudioValue& value);
    int WriteProperty(bool output, const std::string& name, const AudioValue& value);
    int SetSourceVolume(double level);
    int SetSourceMute(bool mute);
    Node Source();
    int SetMonitoring(bool on);
    int SetMonitorLevel(double level);
    int SetEqualiser(bool on);
    int LoadEqualiser();
    void RemoveEqualiser();
    int SetVoice(bool on);
    int LoadVoiceEffect();
    void RemoveVoice();
    // Streams on from (and, with alsoHeadset, on the headset's output) go to
    // sink to; the default output follows.
    void MoveStreams(const std::string& from, const std::string& to, bool alsoHeadset);
    bool Ours(std::uint32_t module, const std::vector<Module>& modules) const;
    bool PluginFound(const char* file) const;

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    std::string m_problem;
    std::string m_sink, m_source; // the headset's, empty when not found
    std::uint32_t m_sinkIndex = 0, m_sourceIndex = 0;
    Bands m_bands{};
    int m_voice = 0;
    double m_monitorLevel = 0.5;
    bool m_echo = false;
};

} // namespace zorvek::headset::audio
