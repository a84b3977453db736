/*
 * Implements the audio back-end on a PulseAudio server through libpulse's threaded main loop. Init
 * connects one context. Each query or command goes through ZORVEK_PULSE_CALL, which starts an
 * operation under the loop lock and waits while its callback fills a caller-owned result through a
 * Waiter. CreateDeviceList finds the headset's sink and source by vendor and product id and
 * recovers state from modules an earlier instance left. Properties map onto server state:
 * microphone volume and mute on the source, monitoring as a loopback module, the equaliser as a
 * LADSPA sink, and the voice changer as a chain of four modules, each found again by a marker in
 * its module argument.
 */
#include "devices/headset/audio/CPulseAudioBackend.h"

#include "common/HandOver.h"
#include "common/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pulse/pulseaudio.h>
#include <sys/stat.h>

namespace zorvek::headset::audio {

namespace {

constexpr const char* kLog = "audio";
// LoadEqualiser appends "_a" or "_b" to this sink name. kEqMarker still finds either one because
// Find matches substrings.
constexpr const char* kEqualiser = "zorvek_equaliser";
constexpr const char* kMonitoring = "zorvek_monitoring";
constexpr const char* kVoiceSink = "zorvek_voice_sink";
constexpr const char* kVoiceEffect = "zorvek_voice_effect";
constexpr const char* kVoiceFeed = "zorvek_voice_feed";
constexpr const char* kVoiceMicrophone = "zorvek_voice_microphone";
// Band gains written by the page are rounded and clamped to this range.
constexpr int kMinGain = -48, kMaxGain = 24; // the caps equaliser's band range

using Module = CPulseAudioBackend::Module;
using Node = CPulseAudioBackend::Node;
using Stream = CPulseAudioBackend::Stream;

// What a call hands to its callback on libpulse's thread, and where the
// callback puts the answer. libpulse's loop lock orders the two sides (the
// caller waits under it, the callback runs under it); both also tell the
// thread sanitizer, which does not see that lock.
struct Waiter {
    // out points at the caller's result. Its type depends on the callback: an int, an index, a
    // string or a vector.
    pa_threaded_mainloop* loop;
    void* out;
};

// The callback's side: it takes the waiter on entry ...
Waiter* Take(void* data) {
    HandOverReceived(data);
    return static_cast<Waiter*>(data);
}

// ... and wakes the caller when its answer is complete (and touches the
// waiter no more after saying so).
void Answer(Waiter* w) {
    // The loop pointer is read before the hand-over, so nothing reads the waiter after the caller
    // may have moved on.
    pa_threaded_mainloop* loop = w->loop;
    HandOverSent(w);
    pa_threaded_mainloop_signal(loop, 0);
}

// Lowercases the text and drops a leading "0x", so "0x1A2B" and "1a2b" compare equal.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text.rfind("0x", 0) == 0)
        text.erase(0, 2);
    return text;
}

bool IsHeadset(const pa_proplist* props) {
    // A device that lacks either id is never taken for the headset.
    const char* vendor = pa_proplist_gets(props, "device.vendor.id");
    const char* product = pa_proplist_gets(props, "device.product.id");
    return vendor && product && Lower(vendor) == CPulseAudioBackend::kVendor &&
           Lower(product) == CPulseAudioBackend::kProduct;
}

double Level(const pa_cvolume& volume) {
    // The channel average is divided by PA_VOLUME_NORM, so a volume of 100% gives 1.0.
    return static_cast<double>(pa_cvolume_avg(&volume)) / PA_VOLUME_NORM;
}

pa_cvolume VolumeOf(double level, std::uint8_t channels) {
    pa_cvolume volume;
    // Levels are capped at 1.5, that is 150%. A channel count of 0 becomes 1 so the volume stays
    // valid. For example, 0.5 gives lround(0.5 * 65536) = 32768 on each channel.
    const double clamped = std::clamp(level, 0.0, 1.5);
    pa_cvolume_set(&volume, channels ? channels : 1,
                   static_cast<pa_volume_t>(std::lround(clamped * PA_VOLUME_NORM)));
    return volume;
}

void OnSuccess(pa_context*, int success, void* data) {
    Waiter* w = Take(data);
    *static_cast<int*>(w->out) = success;
    Answer(w);
}

void OnIndex(pa_context*, std::uint32_t index, void* data) {
    Waiter* w = Take(data);
    *static_cast<std::uint32_t*>(w->out) = index;
    Answer(w);
}

void OnModule(pa_context*, const pa_module_info* info, int eol, void* data) {
    // List callbacks run once per item and then once with eol nonzero, which is also the case on
    // error. Answering only on eol wakes the caller once, with the whole list.
    Waiter* w = Take(data);
    if (!eol && info)
        static_cast<std::vector<Module>*>(w->out)->push_back(
            {info->index, info->name ? info->name : "", info->argument ? info->argument : ""});
    if (eol)
        Answer(w);
}

// The fields sinks and sources share.
template <typename Info>
Node NodeOf(const Info& info) {
    Node n;
    n.index = info.index;
    n.name = info.name ? info.name : "";
    n.module = info.owner_module;
    n.channels = info.volume.channels;
    n.volume = Level(info.volume);
    n.mute = info.mute != 0;
    return n;
}

void OnSink(pa_context*, const pa_sink_info* info, int eol, void* data) {
    Waiter* w = Take(data);
    if (!eol && info) {
        Node n = NodeOf(*info);
        n.headset = IsHeadset(info->proplist);
        static_cast<std::vector<Node>*>(w->out)->push_back(n);
    }
    if (eol)
        Answer(w);
}

void OnSource(pa_context*, const pa_source_info* info, int eol, void* data) {
    Waiter* w = Take(data);
    if (!eol && info) {
        Node n = NodeOf(*info);
        // Monitor sources are never taken for the headset, so the headset sink's monitor is not
        // mistaken for its microphone.
        n.monitor = info->monitor_of_sink != PA_INVALID_INDEX;
        n.headset = !n.monitor && IsHeadset(info->proplist);
        static_cast<std::vector<Node>*>(w->out)->push_back(n);
    }
    if (eol)
        Answer(w);
}

void OnSinkInput(pa_context*, const pa_sink_input_info* info, int eol, void* data) {
    Waiter* w = Take(data);
    if (!eol && info) {
        Stream s;
        s.index = info->index;
        s.sink = info->sink;
        s.module = info->owner_module;
        s.channels = info->volume.channels;
        s.volume = Level(info->volume);
        static_cast<std::vector<Stream>*>(w->out)->push_back(s);
    }
    if (eol)
        Answer(w);
}

void OnServer(pa_context*, const pa_server_info* info, void* data) {
    Waiter* w = Take(data);
    // A server without a default sink leaves the string empty. MoveStreams then treats the default
    // as unknown.
    if (info && info->default_sink_name)
        *static_cast<std::string*>(w->out) = info->default_sink_name;
    Answer(w);
}

void OnContextState(pa_context*, void* loop) {
    // The state callback only wakes Init's wait loop, which reads the state again.
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

// The value of key= in a module argument (up to the next space).
std::string ArgumentValue(const std::string& argument, const std::string& key) {
    // The first "key=" anywhere in the argument counts. The value runs to the next space or to the
    // end: "sink_name=a master=b" with key "master" gives "b".
    std::size_t at = argument.find(key + "=");
    if (at == std::string::npos)
        return {};
    at += key.size() + 1;
    return argument.substr(at, argument.find(' ', at) - at);
}

// The bands of an equaliser module's "control=" list.
bool BandsOf(const std::string& argument, Bands& bands) {
    // Exactly ten numbers, rounded, must parse: "1,2.6,..." gives 1 and 3. Fewer numbers or an
    // unparsable one return false and leave bands unchanged. Numbers past the tenth are ignored.
    std::string list = ArgumentValue(argument, "control");
    Bands parsed{};
    int n = 0;
    const char* p = list.c_str();
    while (*p && n < kBands) {
        char* end = nullptr;
        parsed[n++] = static_cast<int>(std::lround(std::strtod(p, &end)));
        if (end == p)
            return false;
        p = *end == ',' ? end + 1 : end;
    }
    if (n != kBands)
        return false;
    bands = parsed;
    return true;
}

// A property list of one description, quoted for the module argument.
std::string Description(const char* text) {
    // The outer single quotes keep the whole property, spaces included, as one module argument
    // value.
    return std::string("'device.description=\"") + text + "\"'";
}

// What finds each module of ours in its argument.
const std::string kEqMarker = std::string("sink_name=") + kEqualiser;
const std::string kMonitorMarker = std::string("media.name=") + kMonitoring;
const std::string kVoiceSinkMarker = std::string("sink_name=") + kVoiceSink;
const std::string kVoiceEffectMarker = std::string("sink_name=") + kVoiceEffect;
const std::string kVoiceFeedMarker = std::string("media.name=") + kVoiceFeed;
const std::string kVoiceMicMarker = std::string("source_name=") + kVoiceMicrophone;

} // namespace

CPulseAudioBackend::CPulseAudioBackend() = default;

// The loop thread is stopped first, so no callback runs while the context is disconnected and
// released. The loop is freed last because the context was built on its API.
CPulseAudioBackend::~CPulseAudioBackend() {
    if (m_loop)
        pa_threaded_mainloop_stop(m_loop);
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_loop)
        pa_threaded_mainloop_free(m_loop);
}

int CPulseAudioBackend::Init() {
    // A second call does not reconnect. It only reports whether the existing context is ready.
    if (m_context)
        return Connected() ? kAudioOk : kAudioFailed;
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop) {
        m_problem = "libpulse could not start";
        return kAudioFailed;
    }
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "ZORVEK Z8 PRO");
    pa_context_set_state_callback(m_context, &OnContextState, m_loop);
    // The lock is taken before the loop starts, so a state change cannot be signalled between
    // reading the state and waiting. pa_threaded_mainloop_wait releases the lock while it blocks.
    pa_threaded_mainloop_lock(m_loop);
    const bool started =
        pa_threaded_mainloop_start(m_loop) == 0 &&
        pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0;
    // Waits until the context is ready or has failed. If start or connect failed, it does not wait
    // at all.
    while (started) {
        pa_context_state_t state = pa_context_get_state(m_context);
        if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state))
            break;
        pa_threaded_mainloop_wait(m_loop);
    }
    pa_threaded_mainloop_unlock(m_loop);
    if (!Connected()) {
        m_problem = "no sound server";
        return kAudioFailed;
    }
    return kAudioOk;
}

bool CPulseAudioBackend::Connected() const {
    return m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

// Called with the loop unlocked.
bool CPulseAudioBackend::Wait(pa_operation* operation) {
    // A null operation means the request was never started. The wait also ends when the context
    // leaves the ready state, so a lost server does not block it. Only a finished operation counts
    // as success.
    if (!operation)
        return false;
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING && Connected())
        pa_threaded_mainloop_wait(m_loop);
    const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa_operation_unref(operation);
    return done;
}

// When disconnected the lambda returns false without a call, leaving out at the caller's initial
// value. Otherwise the waiter lives on the caller's stack through the whole wait. The request is
// issued under the loop lock, so its callback cannot answer before Wait starts waiting. Callers
// judge the result by out: LoadModule's index staying PA_INVALID_INDEX means failure.
#define ZORVEK_PULSE_CALL(out, call)                                                               \
    [&] {                                                                                          \
        if (!Connected())                                                                          \
            return false;                                                                          \
        Waiter w{m_loop, &(out)};                                                                  \
        HandOverSent(&w);                                                                          \
        pa_threaded_mainloop_lock(m_loop);                                                         \
        bool ok = Wait(call);                                                                      \
        pa_threaded_mainloop_unlock(m_loop);                                                       \
        HandOverReceived(&w);                                                                      \
        return ok;                                                                                 \
    }()

std::vector<Module> CPulseAudioBackend::Modules() {
    std::vector<Module> modules;
    ZORVEK_PULSE_CALL(modules, pa_context_get_module_info_list(m_context, &OnModule, &w));
    return modules;
}

std::vector<Node> CPulseAudioBackend::Sinks() {
    std::vector<Node> sinks;
    ZORVEK_PULSE_CALL(sinks, pa_context_get_sink_info_list(m_context, &OnSink, &w));
    return sinks;
}

std::vector<Node> CPulseAudioBackend::Sources() {
    std::vector<Node> sources;
    ZORVEK_PULSE_CALL(sources, pa_context_get_source_info_list(m_context, &OnSource, &w));
    return sources;
}

std::vector<Stream> CPulseAudioBackend::SinkInputs() {
    std::vector<Stream> streams;
    ZORVEK_PULSE_CALL(streams, pa_context_get_sink_input_info_list(m_context, &OnSinkInput, &w));
    return streams;
}

std::string CPulseAudioBackend::DefaultSink() {
    std::string name;
    ZORVEK_PULSE_CALL(name, pa_context_get_server_info(m_context, &OnServer, &w));
    return name;
}

std::uint32_t CPulseAudioBackend::LoadModule(const std::string& name, const std::string& argument) {
    // The index stays invalid when disconnected or when the server refuses the module; both cases
    // are logged.
    std::uint32_t index = PA_INVALID_INDEX;
    ZORVEK_PULSE_CALL(
        index, pa_context_load_module(m_context, name.c_str(), argument.c_str(), &OnIndex, &w));
    if (index == PA_INVALID_INDEX)
        ZLOG_WARN(kLog, "the sound server did not load %s %s", name.c_str(), argument.c_str());
    return index;
}

void CPulseAudioBackend::UnloadModule(std::uint32_t index) {
    int success = 0;
    ZORVEK_PULSE_CALL(success, pa_context_unload_module(m_context, index, &OnSuccess, &w));
}

const Module* CPulseAudioBackend::Find(const std::vector<Module>& modules,
                                       const std::string& marker) const {
    // Returns the first module whose argument contains the marker. The pointer refers into the
    // given vector, so callers keep that vector in a named local while they use it.
    for (const Module& m : modules) {
        if (m.argument.find(marker) != std::string::npos)
            return &m;
    }
    return nullptr;
}

bool CPulseAudioBackend::Exists(const std::string& marker) {
    return Find(Modules(), marker) != nullptr;
}

bool CPulseAudioBackend::Ours(std::uint32_t module, const std::vector<Module>& modules) const {
    for (const Module& m : modules) {
        // Any module whose argument mentions "zorvek_" counts as ours.
        if (m.index == module && m.argument.find("zorvek_") != std::string::npos)
            return true;
    }
    return false;
}

bool CPulseAudioBackend::PluginFound(const char* file) const {
    // Searches the colon-separated LADSPA_PATH, then three fixed directories, for the file. Empty
    // entries are skipped: with LADSPA_PATH unset, the path starts with ":" and its first entry is
    // empty.
    std::string path = std::getenv("LADSPA_PATH") ? std::getenv("LADSPA_PATH") : "";
    path += ":/usr/lib/ladspa:/usr/local/lib/ladspa:/usr/lib/x86_64-linux-gnu/ladspa";
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find(':', start);
        // When no colon follows, substr with npos takes the rest of the path.
        std::string dir = path.substr(start, end == std::string::npos ? end : end - start);
        struct stat st;
        if (!dir.empty() && stat((dir + "/" + file).c_str(), &st) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

// ------------------------------------------------------------ device list

// The headset's sink and source; the values kept here come from what an
// earlier instance left, and a module of ours found twice loses the older.
void CPulseAudioBackend::CreateDeviceList() {
    // The names are cleared so a vanished headset leaves no device. The indices are left as they
    // were, but GetDeviceCount goes by the names.
    m_sink.clear();
    m_source.clear();
    if (!Connected())
        return;
    for (const Node& n : Sinks()) {
        // The first headset sink whose name does not start with "zorvek_" is taken, so none of our
        // own sinks is mistaken for the headset.
        if (n.headset && m_sink.empty() && n.name.rfind("zorvek_", 0) != 0) {
            m_sink = n.name;
            m_sinkIndex = n.index;
        }
    }
    for (const Node& n : Sources()) {
        if (n.headset && m_source.empty() && n.name.rfind("zorvek_", 0) != 0) {
            m_source = n.name;
            m_sourceIndex = n.index;
        }
    }
    std::vector<Module> modules = Modules();
    std::vector<std::string> seen;
    // Walking backward keeps the last-listed module of each role and unloads any earlier module
    // with the same role.
    for (auto it = modules.rbegin(); it != modules.rend(); ++it) {
        std::string role = ArgumentValue(it->argument, "sink_name");
        // The equaliser's "_a" and "_b" names fold into one role. Loopbacks have no sink_name and
        // are told apart by their media.name. The remapped microphone is found by its source_name.
        if (role.rfind(kEqualiser, 0) == 0)
            role = kEqualiser;
        if (role.empty() && it->argument.find(kMonitoring) != std::string::npos)
            role = kMonitoring;
        if (role.empty() && it->argument.find(kVoiceFeed) != std::string::npos)
            role = kVoiceFeed;
        if (role.empty())
            role = ArgumentValue(it->argument, "source_name");
        if (role.rfind("zorvek_", 0) != 0)
            continue;
        if (std::find(seen.begin(), seen.end(), role) != seen.end()) {
            UnloadModule(it->index);
            continue;
        }
        seen.push_back(role);
        if (role == kEqualiser)
            BandsOf(it->argument, m_bands);
        if (role == kVoiceEffect) {
            // The voice is recovered by comparing the effect's first control value with each
            // voice's shift. No match leaves m_voice unchanged.
            const int semitones = std::atoi(ArgumentValue(it->argument, "control").c_str());
            for (int v = 0; v < kVoices; ++v)
                m_voice = VoiceSemitones(v) == semitones ? v : m_voice;
        }
    }
}

int CPulseAudioBackend::GetDeviceCount(int flow, int& count) {
    // The count comes only from the names CreateDeviceList found. A zero count also records a
    // problem text unless one is already set. The result code reflects the connection, not the
    // count.
    count = 0;
    if (flow == kOutputFlow)
        count = m_sink.empty() ? 0 : 1;
    else if (flow == kInputFlow)
        count = m_source.empty() ? 0 : 1;
    if (count == 0 && m_problem.empty())
        m_problem = "the headset's sound device was not found";
    return Connected() ? kAudioOk : kAudioFailed;
}

int CPulseAudioBackend::GetDeviceById(int flow, int index, AudioDeviceRecord& record) {
    int count = 0;
    // Reusing GetDeviceCount makes 0 the only valid index. The record's id is the server's own
    // index for the sink or source.
    GetDeviceCount(flow, count);
    if (index < 0 || index >= count)
        return kAudioNoDevice;
    record = AudioDeviceRecord{};
    record.id = flow == kOutputFlow ? m_sinkIndex : m_sourceIndex;
    record.type = flow == kOutputFlow ? kTypeOutput : kTypeInput;
    record.present = 1;
    return kAudioOk;
}

// ------------------------------------------------------------ properties

int CPulseAudioBackend::PropertyControl(const AudioDeviceRecord& device, const char* property,
                                        AudioValue& value, AudioValue* second, int direction) {
    (void)second;
    // Any type other than input is treated as output. A record whose id no longer matches the
    // current sink or source index is refused as no device.
    if (device.Empty() || !property)
        return kAudioNoDevice;
    if (!Connected())
        return kAudioFailed;
    const bool output = device.type != kTypeInput;
    if ((output && (m_sink.empty() || device.id != m_sinkIndex)) ||
        (!output && (m_source.empty() || device.id != m_sourceIndex)))
        return kAudioNoDevice;
    if (!PropertySupported(property))
        return kAudioNotSupported;
    return direction == kWrite ? WriteProperty(output, property, value)
                               : ReadProperty(output, property, value);
}

int CPulseAudioBackend::ReadProperty(bool output, const std::string& name, AudioValue& value) {
    namespace p = property;
    // Every answer is text: scalars use "%.4f" and the rest are whole numbers, so callers parse
    // them through AudioValue::Number.
    char text[32];
    auto number = [&](double v) {
        std::snprintf(text, sizeof text, "%.4f", v);
        value.SetText(text);
        return kAudioOk;
    };
    auto whole = [&](int v) {
        value.SetText(std::to_string(v));
        return kAudioOk;
    };
    if (name == p::kSupportFeature) {
        // Input always reports microphone and monitoring, and reports voice only when tap_pitch.so
        // is found. Output reports the equaliser only when caps.so is found.
        std::uint32_t features = 0;
        if (!output)
            features = kFeatureMicrophone | kFeatureMonitoring |
                       (PluginFound("tap_pitch.so") ? kFeatureVoice : 0);
        else
            features = PluginFound("caps.so") ? kFeatureEqualiser : 0;
        value.SetText(FeatureText(features, 0, 0));
        return kAudioOk;
    }
    if (output) {
        if (name == p::kEqualiser)
            return whole(Exists(kEqMarker) ? 1 : 0);
        if (name.rfind(p::kEqSlider, 0) == 0) {
            // The digits after the prefix name the band: prefix + "3" reads m_bands[2]. A missing
            // number, which atoi turns into 0, or one beyond 10 is refused.
            const int band = std::atoi(name.c_str() + std::strlen(p::kEqSlider));
            return band >= 1 && band <= kBands ? whole(m_bands[band - 1]) : kAudioNotSupported;
        }
        return kAudioNotSupported;
    }
    // Both the microphone and the monitoring report a fixed range of 0..100 in steps of 1.
    if (name == p::kMaxVol || name == p::kAAMaxVol)
        return whole(100);
    if (name == p::kMinVol || name == p::kAAMinVol)
        return whole(0);
    if (name == p::kVolStep || name == p::kAAVolStep)
        return whole(1);
    if (name == p::kVolumeScalar || name == p::kVolume || name == p::kMute) {
        // Read from the server each time, so a change made elsewhere shows up.
        Node source = Source();
        if (source.name.empty())
            return kAudioNoDevice;
        if (name == p::kMute)
            return whole(source.mute ? 1 : 0);
        return name == p::kVolume ? whole(SliderOfLevel(source.volume)) : number(source.volume);
    }
    if (name == p::kAAMute)
        return whole(Exists(kMonitorMarker) ? 0 : 1);
    if (name == p::kAAVolumeScalar || name == p::kAAVolume) {
        // The stored level is used unless the loopback's stream exists, in which case its live
        // volume wins.
        double level = m_monitorLevel;
        const std::vector<Module> modules = Modules();
        if (const Module* loopback = Find(modules, kMonitorMarker)) {
            for (const Stream& s : SinkInputs())
                level = s.module == loopback->index ? s.volume : level;
        }
        return name == p::kAAVolume ? whole(SliderOfLevel(level)) : number(level);
    }
    if (name == p::kMagicVoice)
        return whole(Exists(kVoiceMicMarker) ? 1 : 0);
    if (name == p::kMagicVoiceSelection)
        return whole(m_voice);
    if (name == p::kMicEcho)
        return whole(m_echo ? 1 : 0);
    return kAudioNotSupported;
}

int CPulseAudioBackend::WriteProperty(bool output, const std::string& name,
                                      const AudioValue& value) {
    namespace p = property;
    double v = 0;
    // Every write must be numeric, and any nonzero value means on. Slider properties are
    // percentages: 75 becomes a level of 0.75.
    if (!value.Number(v))
        return kAudioBadValue;
    if (output) {
        if (name == p::kEqualiser)
            return SetEqualiser(v != 0);
        if (name.rfind(p::kEqSlider, 0) == 0) {
            const int band = std::atoi(name.c_str() + std::strlen(p::kEqSlider));
            if (band < 1 || band > kBands)
                return kAudioNotSupported;
            // Gains are rounded and clamped: 30.4 gives 24 and -3.6 gives -4. An unchanged gain
            // makes no server call. A running equaliser is reloaded with the new bands; otherwise
            // the gain is kept for the next time it is turned on.
            const int gain = std::clamp(static_cast<int>(std::lround(v)), kMinGain, kMaxGain);
            if (m_bands[band - 1] == gain)
                return kAudioOk;
            m_bands[band - 1] = gain;
            return Exists(kEqMarker) ? LoadEqualiser() : kAudioOk;
        }
        return kAudioNotSupported;
    }
    if (name == p::kVolumeScalar)
        return SetSourceVolume(v);
    if (name == p::kVolume)
        return SetSourceVolume(v / 100.0);
    if (name == p::kMute)
        return SetSourceMute(v != 0);
    if (name == p::kAAVolumeScalar)
        return SetMonitorLevel(v);
    if (name == p::kAAVolume)
        return SetMonitorLevel(v / 100.0);
    // A mute value of 0 turns monitoring on.
    if (name == p::kAAMute)
        return SetMonitoring(v == 0);
    if (name == p::kMagicVoice)
        return SetVoice(v != 0);
    if (name == p::kMagicVoiceSelection) {
        // The value is truncated, so 2.9 selects voice 2. The effect is rebuilt only while the
        // voice changer is loaded.
        const int voice = static_cast<int>(v);
        if (voice < 0 || voice >= kVoices)
            return kAudioBadValue;
        if (voice == m_voice)
            return kAudioOk;
        m_voice = voice;
        return Exists(kVoiceMicMarker) ? LoadVoiceEffect() : kAudioOk;
    }
    if (name == p::kMicEcho) {
        // There is no echo effect here: only "off" is taken.
        if (v != 0)
            return kAudioNotSupported;
        m_echo = false;
        return kAudioOk;
    }
    return kAudioNotSupported;
}

Node CPulseAudioBackend::Source() {
    // The source is looked up by name each time so its volume, mute and channels are current. An
    // empty Node means it has gone.
    for (const Node& n : Sources()) {
        if (n.name == m_source)
            return n;
    }
    return Node{};
}

int CPulseAudioBackend::SetSourceVolume(double level) {
    Node source = Source();
    if (source.name.empty())
        return kAudioNoDevice;
    // Clamped to 0..1 here, although VolumeOf allows up to 1.5.
    pa_cvolume volume = VolumeOf(std::clamp(level, 0.0, 1.0), source.channels);
    int success = 0;
    ZORVEK_PULSE_CALL(success, pa_context_set_source_volume_by_name(m_context, m_source.c_str(),
                                                                    &volume, &OnSuccess, &w));
    return success ? kAudioOk : kAudioFailed;
}

int CPulseAudioBackend::SetSourceMute(bool mute) {
    int success = 0;
    // The result follows the server's success flag, which stays 0 when no call was made.
    ZORVEK_PULSE_CALL(success, pa_context_set_source_mute_by_name(m_context, m_source.c_str(),
                                                                  mute ? 1 : 0, &OnSuccess, &w));
    return success ? kAudioOk : kAudioFailed;
}

// ------------------------------------------------------------ monitoring

int CPulseAudioBackend::SetMonitoring(bool on) {
    // Turning monitoring on twice keeps the first loopback. The loopback joins the headset's
    // source to its sink with 20 ms latency and both ends pinned. media.name tags its streams so
    // that Find and CreateDeviceList recognise them.
    const std::vector<Module> modules = Modules();
    const Module* loopback = Find(modules, kMonitorMarker);
    if (!on) {
        if (loopback)
            UnloadModule(loopback->index);
        return kAudioOk;
    }
    if (loopback)
        return kAudioOk;
    const std::string argument = "source=" + m_source + " sink=" + m_sink +
                                 " latency_msec=20 source_dont_move=true sink_dont_move=true"
                                 " sink_input_properties=media.name=" +
                                 kMonitoring +
                                 " source_output_properties=media.name=" + kMonitoring;
    if (LoadModule("module-loopback", argument) == PA_INVALID_INDEX)
        return kAudioFailed;
    // The stored level is applied because a new loopback does not start at that level.
    return SetMonitorLevel(m_monitorLevel);
}

int CPulseAudioBackend::SetMonitorLevel(double level) {
    // The level is stored even with monitoring off, so SetMonitoring applies it later. If the
    // loopback exists but has no stream yet, the call fails.
    m_monitorLevel = std::clamp(level, 0.0, 1.0);
    const std::vector<Module> modules = Modules();
    const Module* loopback = Find(modules, kMonitorMarker);
    if (!loopback)
        return kAudioOk;
    for (const Stream& s : SinkInputs()) {
        if (s.module != loopback->index)
            continue;
        pa_cvolume volume = VolumeOf(m_monitorLevel, s.channels);
        int success = 0;
        ZORVEK_PULSE_CALL(
            success, pa_context_set_sink_input_volume(m_context, s.index, &volume, &OnSuccess, &w));
        return success ? kAudioOk : kAudioFailed;
    }
    return kAudioFailed;
}

// ------------------------------------------------------------ equaliser

int CPulseAudioBackend::SetEqualiser(bool on) {
    if (!on) {
        RemoveEqualiser();
        return kAudioOk;
    }
    const std::vector<Module> modules = Modules();
    const Module* current = Find(modules, kEqMarker);
    Bands playing{};
    // Turning the equaliser on while a sink with the same bands runs does nothing. Otherwise the
    // sink is (re)loaded.
    if (current && BandsOf(current->argument, playing) && playing == m_bands)
        return kAudioOk;
    return LoadEqualiser();
}

// The new sink comes up beside the old one, takes its streams and the
// default output, and the old one goes: nothing playing stops.
int CPulseAudioBackend::LoadEqualiser() {
    if (!PluginFound("caps.so"))
        return kAudioNotSupported;
    const std::vector<Module> modules = Modules();
    const Module* old = Find(modules, kEqMarker);
    const std::string oldName = old ? ArgumentValue(old->argument, "sink_name") : "";
    // The name alternates: an old "_a" sink gives a new "_b" sink and anything else gives "_a", so
    // the old and new sinks can exist side by side.
    const std::string name =
        std::string(kEqualiser) + (oldName == std::string(kEqualiser) + "_a" ? "_b" : "_a");
    std::string controls;
    for (int b = 0; b < kBands; ++b)
        controls += (b ? "," : "") + std::to_string(m_bands[b]);
    const std::string argument = "sink_name=" + name + " master=" + m_sink +
                                 " plugin=caps label=Eq10X2 control=" + controls +
                                 " sink_properties=" + Description("ZORVEK equaliser");
    if (LoadModule("module-ladspa-sink", argument) == PA_INVALID_INDEX)
        return kAudioFailed;
    // Streams on the old sink, and those going straight to the headset, move to the new sink
    // before the old one is unloaded.
    MoveStreams(oldName, name, true);
    if (old)
        UnloadModule(old->index);
    return kAudioOk;
}

void CPulseAudioBackend::RemoveEqualiser() {
    const std::vector<Module> modules = Modules();
    const Module* old = Find(modules, kEqMarker);
    if (!old)
        return;
    // Streams on the equaliser go back to the headset sink. Streams already on the headset are not
    // touched.
    MoveStreams(ArgumentValue(old->argument, "sink_name"), m_sink, false);
    UnloadModule(old->index);
}

void CPulseAudioBackend::MoveStreams(const std::string& from, const std::string& to,
                                     bool alsoHeadset) {
    // Both indices come from the current sink list. With no target sink nothing moves and the
    // default is left alone.
    std::uint32_t fromIndex = PA_INVALID_INDEX, toIndex = PA_INVALID_INDEX;
    for (const Node& n : Sinks()) {
        fromIndex = n.name == from ? n.index : fromIndex;
        toIndex = n.name == to ? n.index : toIndex;
    }
    if (toIndex == PA_INVALID_INDEX)
        return;
    const std::vector<Module> modules = Modules();
    for (const Stream& s : SinkInputs()) {
        const bool wanted = s.sink == fromIndex || (alsoHeadset && s.sink == m_sinkIndex);
        // Streams of our own modules are skipped. This keeps the monitoring and voice loopbacks,
        // and an equaliser's own feed into the headset, where they are.
        if (!wanted || s.sink == toIndex || Ours(s.module, modules))
            continue;
        int success = 0;
        ZORVEK_PULSE_CALL(success, pa_context_move_sink_input_by_index(m_context, s.index, toIndex,
                                                                       &OnSuccess, &w));
    }
    const std::string current = DefaultSink();
    // The default moves when it was the old sink, when it was the headset (only with alsoHeadset),
    // or when it is unknown.
    if (current == from || (alsoHeadset && current == m_sink) || current.empty()) {
        int success = 0;
        ZORVEK_PULSE_CALL(success,
                          pa_context_set_default_sink(m_context, to.c_str(), &OnSuccess, &w));
    }
}

// ------------------------------------------------------------ voice

int CPulseAudioBackend::SetVoice(bool on) {
    // The chain is a mono null sink, a pitch-shift sink playing into it fed from the microphone,
    // and a remapped source that exposes the null sink's monitor. An existing remapped source
    // means the chain is already on. Leftovers are cleared first, and any failed step tears the
    // whole chain down.
    if (!on) {
        RemoveVoice();
        return kAudioOk;
    }
    if (Exists(kVoiceMicMarker))
        return kAudioOk;
    if (!PluginFound("tap_pitch.so"))
        return kAudioNotSupported;
    RemoveVoice();
    const std::string sink = std::string("sink_name=") + kVoiceSink +
                             " channels=1 sink_properties=" + Description("ZORVEK voice");
    if (LoadModule("module-null-sink", sink) == PA_INVALID_INDEX)
        return kAudioFailed;
    if (int result = LoadVoiceEffect(); result != kAudioOk) {
        RemoveVoice();
        return result;
    }
    const std::string microphone =
        std::string("source_name=") + kVoiceMicrophone + " master=" + kVoiceSink +
        ".monitor source_properties=" + Description("ZORVEK voice changer");
    if (LoadModule("module-remap-source", microphone) == PA_INVALID_INDEX) {
        RemoveVoice();
        return kAudioFailed;
    }
    return kAudioOk;
}

// The pitch shifter and the microphone's feed into it, made again for
// another voice.
int CPulseAudioBackend::LoadVoiceEffect() {
    // Unloads the old feed and effect, then loads the effect with the current voice's shift as its
    // first control value. A 30 ms loopback then carries the headset microphone into the effect.
    std::vector<Module> modules = Modules();
    // The feed goes before the effect, so the loopback is removed before the sink it plays into.
    for (const std::string* marker : {&kVoiceFeedMarker, &kVoiceEffectMarker}) {
        if (const Module* m = Find(modules, *marker))
            UnloadModule(m->index);
    }
    const std::string effect = std::string("sink_name=") + kVoiceEffect + " master=" + kVoiceSink +
                               " channels=1 plugin=tap_pitch label=tap_pitch control=" +
                               std::to_string(VoiceSemitones(m_voice)) + ",0,-90,0";
    if (LoadModule("module-ladspa-sink", effect) == PA_INVALID_INDEX)
        return kAudioFailed;
    const std::string feed = "source=" + m_source + " sink=" + kVoiceEffect +
                             " latency_msec=30 source_dont_move=true sink_dont_move=true"
                             " sink_input_properties=media.name=" +
                             kVoiceFeed + " source_output_properties=media.name=" + kVoiceFeed;
    return LoadModule("module-loopback", feed) == PA_INVALID_INDEX ? kAudioFailed : kAudioOk;
}

void CPulseAudioBackend::RemoveVoice() {
    // Each consumer goes before what it reads from. The list is read again for each marker so
    // every lookup sees the modules left by the previous unload.
    for (const std::string* marker :
         {&kVoiceMicMarker, &kVoiceFeedMarker, &kVoiceEffectMarker, &kVoiceSinkMarker}) {
        std::vector<Module> modules = Modules();
        if (const Module* m = Find(modules, *marker))
            UnloadModule(m->index);
    }
}

void CPulseAudioBackend::Release() {
    // Does nothing when disconnected. The connection and the stored bands, voice and monitoring
    // level are kept. Removing the equaliser moves its streams back to the headset first.
    if (!Connected())
        return;
    RemoveEqualiser();
    RemoveVoice();
    std::vector<Module> modules = Modules();
    if (const Module* loopback = Find(modules, kMonitorMarker))
        UnloadModule(loopback->index);
}

} // namespace zorvek::headset::audio
