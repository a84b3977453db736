// What the keyboard's live lighting costs and reaches: live frames (the 378
// bytes of 126 keys with CMD_STREAM_LIGHT, every chunk answered by the
// emulated keyboard) per second through CDeviceLink, by cable and through the
// receiver; the same beside a stream of settings writes, with the chunks the
// link dropped because another transaction was under way; and the link's
// ceiling, one answered chunk at a time. Real time: the frames wait for the
// emulator's answers.
#include "EmulatedDesk.h"
#include "devices/keyboard/CVanterKeyboardDevice.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace zorvek;

constexpr int kKeyboardCommand = 0;
constexpr int kReceiverCommand = 2;
constexpr int kFrameBytes = 126 * 3;

// One emulated keyboard and a connected keyboard device object.
struct Bench {
    bench::EmulatedDesk desk;
    CVanterKeyboardDevice keyboard;
    bool receiver = false;

    bool Start(bool viaReceiver) {
        receiver = viaReceiver;
        if (!desk.Start("zorvek-keyboard-bench-",
                        {sim::SimAttachment::Keyboard, sim::SimAttachment::KeyboardReceiver}) ||
            !bench::EmulatedDesk::Open(keyboard, receiver ? kReceiverCommand : kKeyboardCommand,
                                       receiver))
            return false;
        keyboard.SetKeyCount(170);
        keyboard.SetLedCount(170);
        keyboard.SetProfileId("bench");
        keyboard.Core().SetFolderName("keyboard");
        keyboard.Core().SetConfigName("noviq_light");
        return keyboard.ReadDeviceKeys() && keyboard.LoadProfile() == 1;
    }
    int ChunksPerFrame() const {
        int chunk = receiver ? link::kReceiverChunk : link::kWiredChunk;
        return (kFrameBytes + chunk - 1) / chunk;
    }
    // Live-frame chunks the keyboard received since the log was cleared.
    int ChunksReceived() {
        int chunks = 0;
        for (const auto& e :
             desk.simulator.Log().Entries(receiver ? "keyboard-receiver" : "keyboard"))
            if (e.direction == sim::FrameLog::Direction::ToDevice && e.bytes.size() > 3 &&
                e.bytes[3] == link::CMD_STREAM_LIGHT)
                ++chunks;
        return chunks;
    }
};

bool Started(Bench& bench, benchmark::State& state) {
    if (bench.Start(state.range(0) != 0))
        return true;
    state.SkipWithError("emulator not available");
    return false;
}

std::vector<LedColour> Frame() {
    std::vector<LedColour> leds(170);
    for (size_t i = 0; i < leds.size(); ++i)
        leds[i] = {static_cast<uint8_t>(i), 0x80, static_cast<uint8_t>(255 - i), 255};
    return leds;
}

void Dropped(benchmark::State& state, Bench& bench, int sent) {
    int expected = sent * bench.ChunksPerFrame();
    int received = bench.ChunksReceived();
    state.counters["chunks_dropped_%"] =
        expected > 0 ? 100.0 * (expected - received) / expected : 0.0;
}

// Live frames on an idle link: every chunk goes out and is answered.
void BM_LiveFrames(benchmark::State& state) {
    Bench bench;
    if (!Started(bench, state))
        return;
    std::vector<LedColour> leds = Frame();
    bench.desk.simulator.Log().Clear();
    int sent = 0;
    for (auto _ : state) {
        if (!bench.keyboard.Keyboard().StreamFrame(leds)) {
            state.SkipWithError("live frame failed");
            break;
        }
        ++sent;
    }
    bench::Rate(state, "frames/s");
    Dropped(state, bench, sent);
}
BENCHMARK(BM_LiveFrames)->Arg(0)->Arg(1)->ArgName("receiver")->Iterations(500)->UseRealTime();

// Live frames while another thread writes the settings block: chunks that
// meet a transaction under way are dropped, never queued. Argument 1: the
// writes follow each other without a pause and the frames too (the worst
// case); otherwise a frame every 1/64 s, as the lighting thread sends them
// in the music mode, beside a write every 33 ms (a slider being dragged).
void BM_LiveFramesBesideSettingsWrites(benchmark::State& state) {
    Bench bench;
    if (!Started(bench, state))
        return;
    const bool paced = state.range(1) == 0;
    const auto frameTime = std::chrono::microseconds(paced ? 15625 : 0);
    const auto writeTime = std::chrono::milliseconds(paced ? 33 : 0);
    std::vector<LedColour> leds = Frame();
    std::atomic<bool> writing{true};
    std::atomic<int> writes{0};
    bench.desk.simulator.Log().Clear();
    std::thread writer([&] {
        while (writing.load()) {
            if (bench.keyboard.WriteParams(0, 0) == 1)
                writes.fetch_add(1);
            std::this_thread::sleep_for(writeTime);
        }
    });
    int sent = 0;
    auto next = std::chrono::steady_clock::now();
    for (auto _ : state) {
        bench.keyboard.Keyboard().StreamFrame(leds);
        ++sent;
        next += frameTime;
        std::this_thread::sleep_until(next);
    }
    writing.store(false);
    writer.join();
    bench::Rate(state, "frames/s");
    state.counters["writes/s"] =
        benchmark::Counter(static_cast<double>(writes.load()), benchmark::Counter::kIsRate);
    Dropped(state, bench, sent);
}
BENCHMARK(BM_LiveFramesBesideSettingsWrites)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->ArgNames({"receiver", "back_to_back"})
    ->Iterations(128)
    ->UseRealTime();

// The link's ceiling: one answered chunk of the live frame per iteration;
// frames/s is what a frame of this many chunks could reach at best.
void BM_LinkChunkCeiling(benchmark::State& state) {
    Bench bench;
    if (!Started(bench, state))
        return;
    std::vector<uint8_t> chunk(bench.receiver ? link::kReceiverChunk : link::kWiredChunk, 0x40);
    link::CDeviceLink& l = bench.keyboard.Link();
    for (auto _ : state) {
        if (l.StreamLight(chunk.data(), chunk.size()) != link::kResultOk) {
            state.SkipWithError("chunk failed");
            break;
        }
    }
    bench::Rate(state, "chunks/s");
    state.counters["ceiling_frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / bench.ChunksPerFrame(),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LinkChunkCeiling)->Arg(0)->Arg(1)->ArgName("receiver")->UseRealTime();

// One frame of the music effect and the live frame built from it, without
// I/O (the lighting thread's work per frame).
void BM_MusicFrame(benchmark::State& state) {
    CVanterKeyboardDevice keyboard;
    keyboard.SetLedCount(170);
    keyboard.SetLightState(29 | 4 << 8 | 2 << 16, 0, 0, 0);
    std::vector<float> spectrum(25);
    for (size_t i = 0; i < spectrum.size(); ++i)
        spectrum[i] = static_cast<float>(i * 80);
    for (auto _ : state) {
        keyboard.FeedSpectrum(spectrum.data(), static_cast<int>(spectrum.size()));
        keyboard.StepMode(29);
    }
    bench::Rate(state, "frames/s");
}
BENCHMARK(BM_MusicFrame);

} // namespace

BENCHMARK_MAIN();
