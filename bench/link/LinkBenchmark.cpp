// Host cost of the command link: exchanges through CDeviceLink against the
// in-process emulator on the virtual HID bus, and the decoding of an input
// report. CPU time is the calling thread's: the emulator's work on its own
// threads is not counted, so it is what one exchange costs the program.
#include "link/CDeviceLink.h"
#include "link/DeviceCatalog.h"
#include "link/HidBusBackend.h"
#include "sim/Simulator.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace zorvek;

// One emulated mouse by cable with an open command link.
struct Bench {
    sim::Simulator simulator;
    std::shared_ptr<link::HidBusBackend> backend;
    std::unique_ptr<link::CDeviceLink> device;

    bool Start() {
        if (!simulator.Start() || !simulator.Plug(sim::SimAttachment::Mouse))
            return false;
        backend = std::make_shared<link::HidBusBackend>(simulator.Address());
        link::CHidChannel probe(backend);
        link::LiveList live = link::DeviceCatalog::MakeLiveList();
        std::vector<int> claimed;
        if (!link::DeviceCatalog::ClaimPass(probe, live, claimed) || !live[4].connected)
            return false;
        device = std::make_unique<link::CDeviceLink>(backend);
        if (!device->WiredChannel().Open(live[4].path, true, true))
            return false;
        device->SetOpen(true);
        device->SetMode(link::kModeWired);
        return true;
    }
};

void BM_ReadInfo(benchmark::State& state) {
    Bench bench;
    if (!bench.Start()) {
        state.SkipWithError("emulator not available");
        return;
    }
    uint8_t info[link::kInfoBlockSize];
    for (auto _ : state) {
        if (bench.device->ReadInfo(info) != link::kResultOk) {
            state.SkipWithError("exchange failed");
            break;
        }
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadInfo)->UseRealTime();

void BM_ReadParams512(benchmark::State& state) {
    Bench bench;
    if (!bench.Start()) {
        state.SkipWithError("emulator not available");
        return;
    }
    uint8_t block[512] = {};
    for (auto _ : state) {
        if (bench.device->ReadParams(0, block, sizeof block) != link::kResultOk) {
            state.SkipWithError("exchange failed");
            break;
        }
    }
    // 512 bytes in 56-byte chunks: 10 frames per iteration.
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 10,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadParams512)->UseRealTime();

void BM_DecodeEventReport(benchmark::State& state) {
    // The consumer collection of the emulated mouse.
    Bench bench;
    if (!bench.Start()) {
        state.SkipWithError("emulator not available");
        return;
    }
    link::CHidChannel channel(bench.backend);
    std::string path = "vhid:";
    link::CHidChannel lister(bench.backend);
    lister.Enumerate();
    while (const char* p = lister.NextPath()) {
        if (link::DeviceCatalog::ParsePathIds(p).collectionNumber == 3)
            path = p;
    }
    if (!channel.Open(path, true, false)) {
        state.SkipWithError("no event collection");
        return;
    }
    uint8_t* report = channel.ReportBuffer(link::HidReportKind::Input);
    const size_t length = channel.ReportBufferLength(link::HidReportKind::Input);
    report[0] = channel.DataItemCount(link::HidReportKind::Input)
                    ? channel.DataItems(link::HidReportKind::Input)[0].reportId
                    : 0;
    if (length > 2) {
        report[1] = 0x01;
        report[2] = 0x04;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(channel.UnpackInput(report, length));
}
BENCHMARK(BM_DecodeEventReport);

} // namespace

BENCHMARK_MAIN();
