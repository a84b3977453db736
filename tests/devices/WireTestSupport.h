#pragma once

// What the wire tests of the device kinds share: the commands an emulated
// attachment received, grouped into steps, the chunk lengths of a transfer,
// and the macro and profile files they are set up with.

#include "common/JsonFile.h"
#include "link/CDeviceLink.h"
#include "sim/FrameLog.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <json/json.h>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace zorvek::devtest {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t kAA = 0xAA; // the receiver's reachability question

// One command as the device received it; the chunks of one transfer are one
// step with their payload lengths.
struct Step {
    uint8_t command = 0;
    std::vector<int> lengths;
    bool operator==(const Step&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Step& s) {
    os << std::hex << "0x" << int(s.command) << std::dec << "(";
    for (int l : s.lengths)
        os << l << " ";
    return os << ")";
}

// The commands node received since the log was cleared.
inline std::vector<Step> StepsOf(const sim::FrameLog& log, const std::string& node) {
    std::vector<Step> steps;
    for (const auto& e : log.Entries(node)) {
        if (e.direction != sim::FrameLog::Direction::ToDevice || e.bytes.size() != 64)
            continue;
        uint8_t command = e.bytes[3];
        bool chunk = !steps.empty() && steps.back().command == command && command != kAA &&
                     command != link::CMD_BEGIN && command != link::CMD_END;
        if (!chunk)
            steps.push_back({command, {}});
        steps.back().lengths.push_back(e.bytes[4]);
    }
    return steps;
}

// The same without the receiver's reachability questions.
inline std::vector<uint8_t> CommandsOf(const std::vector<Step>& steps) {
    std::vector<uint8_t> commands;
    for (const Step& s : steps)
        if (s.command != kAA)
            commands.push_back(s.command);
    return commands;
}

// The payload lengths of a transfer of total bytes.
inline std::vector<int> ChunksOf(int total, bool receiver) {
    int chunk = receiver ? 24 : 56;
    std::vector<int> lengths;
    for (; total > 0; total -= chunk)
        lengths.push_back(std::min(total, chunk));
    return lengths;
}

// A step, preceded through the receiver by the reachability question.
inline void ExpectStep(std::vector<Step>& steps, bool receiver, uint8_t command,
                       std::vector<int> lengths, bool asked = true) {
    if (receiver && asked)
        steps.push_back({kAA, {0}});
    steps.push_back({command, std::move(lengths)});
}

inline void WriteJson(const std::filesystem::path& path, const Json::Value& value) {
    ASSERT_EQ(json::SaveJsonFile(path.string(), value), 0) << path;
}

// A macro list of count macros "m0".."m(count-1)"; macro i has events[i]
// events (10 ms, button i down).
inline void WriteMacroFiles(const std::filesystem::path& folder, const std::vector<int>& events) {
    Json::Value list;
    for (size_t i = 0; i < events.size(); ++i) {
        Json::Value item;
        item["MacroName"] = "macro_" + std::to_string(i);
        item["Guid"] = "m" + std::to_string(i);
        list["MacroInfo"].append(item);
        Json::Value mac;
        mac["Guid"] = item["Guid"];
        mac["Events"] = Json::Value(Json::arrayValue);
        for (int e = 0; e < events[i]; ++e) {
            Json::Value event;
            event["Delay"] = "10";
            event["Type"] = 1;
            event["Action"] = "down";
            event["Button"] = static_cast<int>(i);
            mac["Events"].append(event);
        }
        WriteJson(folder / ("m" + std::to_string(i) + ".mac"), mac);
    }
    WriteJson(folder / "macro.config", list);
}

// A fresh scratch folder named after the running test.
inline std::filesystem::path ScratchFolder(const std::string& prefix) {
    namespace fs = std::filesystem;
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    fs::path path = fs::temp_directory_path() / (prefix + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(path);
    fs::create_directories(path);
    return path;
}

} // namespace zorvek::devtest
