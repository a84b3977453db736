// What the mouse's page costs the program: one DPI slider "valuechanged"
// (the stage into the profile, the profile file saved, the settings block
// built and written in one exchange), and its parts, against the emulated
// mouse by cable and through the receiver. Real time: the exchange waits for
// the emulator's answers, which is what the user waits for.
#include "EmulatedDesk.h"
#include "devices/mouse/CVanterMouseDevice.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zorvek;

constexpr int kMouseCommand = 4;
constexpr int kReceiverCommand = 6;

// One emulated mouse and a connected mouse device object with its profile in
// a scratch data folder.
struct Bench {
    bench::EmulatedDesk desk;
    CVanterMouseDevice mouse;

    bool Start(bool receiver) {
        if (!desk.Start("zorvek-mouse-bench-",
                        {sim::SimAttachment::Mouse, sim::SimAttachment::MouseReceiver}) ||
            !bench::EmulatedDesk::Open(mouse, receiver ? kReceiverCommand : kMouseCommand,
                                       receiver))
            return false;
        mouse.SetKeyCount(11);
        mouse.SetLedCount(15);
        mouse.SetProfileId("bench");
        mouse.Core().SetFolderName("mouse");
        mouse.SetDefaultsIndex(1);
        mouse.Core().SetConfigName("noviq_light");
        mouse.SetScreenSize(1920, 1080);
        return mouse.ReadDeviceKeys() && mouse.LoadProfile() == 1;
    }
};

// Starts bench, or marks the benchmark skipped.
bool Started(Bench& bench, benchmark::State& state, bool receiver) {
    if (bench.Start(receiver))
        return true;
    state.SkipWithError("emulator not available");
    return false;
}

using bench::Rate;

// The whole reaction to a released DPI slider.
void BM_DpiSliderValueChanged(benchmark::State& state) {
    Bench bench;
    if (!Started(bench, state, state.range(0) != 0))
        return;
    int value = 0;
    for (auto _ : state) {
        if (bench.mouse.Page().OnDpiValueChanged(2, 20 + (value++ & 15)) != 1) {
            state.SkipWithError("settings write failed");
            break;
        }
    }
    Rate(state, "changes/s");
}
BENCHMARK(BM_DpiSliderValueChanged)->Arg(0)->Arg(1)->ArgName("receiver")->UseRealTime();

// The settings write alone: CMD_BEGIN, the 71-byte block in chunks, CMD_END.
void BM_SettingsWrite(benchmark::State& state) {
    Bench bench;
    if (!Started(bench, state, state.range(0) != 0))
        return;
    for (auto _ : state) {
        if (bench.mouse.WriteParams(0, 0) != 1) {
            state.SkipWithError("settings write failed");
            break;
        }
    }
    Rate(state, "writes/s");
}
BENCHMARK(BM_SettingsWrite)->Arg(0)->Arg(1)->ArgName("receiver")->UseRealTime();

// The profile save alone (the file is read, the section replaced, written).
void BM_ProfileSave(benchmark::State& state) {
    Bench bench;
    if (!Started(bench, state, false))
        return;
    for (auto _ : state)
        bench.mouse.SaveProfile();
    Rate(state, "saves/s");
}
BENCHMARK(BM_ProfileSave)->UseRealTime();

// Building the block from the profile, without I/O.
void BM_BuildSettingsBlock(benchmark::State& state) {
    Bench bench;
    if (!Started(bench, state, false))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.mouse.Mouse().BuildSettings(0));
}
BENCHMARK(BM_BuildSettingsBlock);

} // namespace

BENCHMARK_MAIN();
