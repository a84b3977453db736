// Cost of saving a full keyboard profile. Without the profile store's
// writer, Save() writes at once: the changed member goes into the document
// kept in memory, which is formatted and written safely (temporary file,
// flush to disk, rename). The slider drag measures the coalesced writes of
// the window.
#include "common/JsonFile.h"
#include "profiles/CKeyboardProfiledata.h"
#include "profiles/ProfileStore.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

using namespace zorvek::json;
using namespace zorvek::profiles;

namespace {

// The default keyboard profile with eight custom lighting groups of 170 LEDs.
std::string MakeFullProfile(const std::string& folder) {
    std::string path = folder + "/full.Json";
    Json::Value document = LoadJsonFile(std::string(ZORVEK_DEFAULT_DATA) + "/keyboard.Json");
    document["profilename"] = "Full";
    document["profileUUID"] = "full";
    SaveJsonFile(path, document);
    CKeyboardProfiledata data;
    data.SetProfilePath(path);
    data.LoadDeviceSection(path);
    for (int group = 0; group < 8; ++group) {
        std::vector<LedColor> colors(170);
        for (int i = 0; i < 170; ++i)
            colors[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(group), 7, 255};
        data.SetCustomLightColors(colors, group);
    }
    data.Save();
    return path;
}

// A fresh temporary folder; empty (and the benchmark skipped) on failure.
std::string MakeFolder(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "zorvek-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) != nullptr)
        return folder;
    state.SkipWithError("no temporary folder");
    return std::string();
}

void BM_KeyboardProfileSave(benchmark::State& state) {
    std::string folder = MakeFolder(state);
    if (folder.empty())
        return;
    std::string path = MakeFullProfile(folder);
    CKeyboardProfiledata data;
    data.SetProfilePath(path);
    data.LoadDeviceSection(path);
    LightRecord light = data.GetLightInfo();
    for (auto _ : state) {
        light.red = static_cast<std::uint8_t>(light.red + 1);
        data.SetLightInfo(light);
        if (!data.Save())
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_KeyboardProfileSave)->Unit(benchmark::kMillisecond);

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A brightness slider dragged across its range on the full keyboard
// profile: one step every 16 ms (a pointer moving at 60 Hz), each step stores
// the lighting and saves the profile as the lighting panel does, with the
// profile store's writer running as in the window. One iteration is a drag
// of kSteps steps ending with the profile on disk; the processor time of the
// whole process (every thread) per step is the counter "cpu_ms_per_step".
void BM_KeyboardSliderDrag(benchmark::State& state) {
    constexpr int kSteps = 30;
    std::string folder = MakeFolder(state);
    if (folder.empty())
        return;
    std::string path = MakeFullProfile(folder);
    CKeyboardProfiledata data;
    data.SetProfilePath(path);
    data.LoadDeviceSection(path);
    LightRecord light = data.GetLightInfo();
    ProfileStore& store = ProfileStore::Shared();
    store.StartWriter();
    double cpu = 0;
    for (auto _ : state) {
        double start = ProcessCpuSeconds();
        for (int step = 0; step < kSteps; ++step) {
            light.light = static_cast<std::uint8_t>(step % 5);
            data.SetLightInfo(light);
            if (!data.Save())
                state.SkipWithError("save failed");
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        if (store.Flush(path) != ListResult::kDone)
            state.SkipWithError("flush failed");
        cpu += ProcessCpuSeconds() - start;
    }
    store.StopWriter();
    state.counters["cpu_ms_per_step"] =
        cpu * 1000.0 / static_cast<double>(state.iterations() * kSteps);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_KeyboardSliderDrag)->Unit(benchmark::kMillisecond)->Iterations(4);

// The same document without the flush to disk, to show what the parse and
// the styled writer cost on their own.
void BM_KeyboardProfileParseAndFormat(benchmark::State& state) {
    std::string folder = MakeFolder(state);
    if (folder.empty())
        return;
    std::string path = MakeFullProfile(folder);
    for (auto _ : state) {
        Json::Value document = LoadJsonFile(path);
        benchmark::DoNotOptimize(StyledJsonText(document));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_KeyboardProfileParseAndFormat)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
