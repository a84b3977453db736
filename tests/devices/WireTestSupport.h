#pragma once

// What the wire tests of the device kinds share: the commands an emulated
// attachment received, grouped into steps, the chunk lengths of a transfer,
// and the macro and profile files they are set up with.

#include "common/JsonFile.h"
#include "common/Paths.h"
#include "link/CDeviceLink.h"
#include "link/CHidChannel.h"
#include "link/DeviceCatalog.h"
#include "link/HidBackend.h"
#include "sim/FrameLog.h"
#include "sim/Simulator.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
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

// The commands of an operation whose command failed: one exchange, and it
// was still ended.
inline void ExpectOneEndedExchange(const std::vector<uint8_t>& commands, const char* name) {
    ASSERT_FALSE(commands.empty()) << name;
    EXPECT_EQ(std::count(commands.begin(), commands.end(), link::CMD_BEGIN), 1) << name;
    EXPECT_EQ(commands.back(), link::CMD_END) << name;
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
inline void WriteMacros(const std::filesystem::path& folder, const std::vector<int>& events) {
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

// A device on the wire, by cable (false) or through its receiver (true): its
// attachments on the in-process bus, a scratch data folder with the device's
// folder, the claimed interfaces, and the commands the attachment in use
// received.
class DeviceWire : public ::testing::TestWithParam<bool> {
protected:
    // Plugs the attachments, serves the bus and claims the interfaces; the
    // data folder is named after prefix and the test, the device's folder
    // deviceFolder; node names the cable attachment (" -receiver" added
    // through the receiver).
    void StartDesk(const std::string& prefix, const std::string& deviceFolder,
                   const std::string& cableNode, std::initializer_list<sim::SimAttachment> plugs) {
        data = ScratchFolder(prefix);
        paths::SetUserDataDir(data.string());
        folder = data / deviceFolder;
        std::filesystem::create_directories(folder);
        node = Receiver() ? cableNode + "-receiver" : cableNode;
        for (sim::SimAttachment attachment : plugs)
            sim.Plug(attachment);
        ASSERT_TRUE(sim.Start());
        link::SetHidBusAddress(sim.Address());
        live = link::DeviceCatalog::MakeLiveList();
        link::CHidChannel probe;
        std::vector<int> claimed;
        ASSERT_TRUE(link::DeviceCatalog::ClaimPass(probe, live, claimed));
    }
    void TearDown() override {
        link::SetHidBusAddress("");
        paths::SetUserDataDir("");
        std::filesystem::remove_all(data);
    }

    bool Receiver() const { return GetParam(); }
    const char* Node() const { return node.c_str(); }
    // Opens the command channel of catalog row cableRow or receiverRow.
    void OpenCommand(link::CDeviceLink& l, int cableRow, int receiverRow) {
        int row = Receiver() ? receiverRow : cableRow;
        link::CHidChannel& channel = Receiver() ? l.ReceiverChannel() : l.WiredChannel();
        ASSERT_TRUE(channel.Open(live[row].path, true, true));
        l.SetOpen(true);
        l.SetMode(Receiver() ? link::kModeReceiver : link::kModeWired);
    }

    std::vector<Step> Steps() { return StepsOf(sim.Log(), node); }
    std::vector<uint8_t> Commands() { return CommandsOf(Steps()); }
    void Expect(std::vector<Step>& steps, uint8_t command, std::vector<int> lengths,
                bool asked = true) {
        ExpectStep(steps, Receiver(), command, std::move(lengths), asked);
    }
    std::vector<int> Chunks(int total) { return ChunksOf(total, Receiver()); }

    std::filesystem::path data;
    std::filesystem::path folder;
    std::string node;
    sim::Simulator sim;
    link::LiveList live;
};

} // namespace zorvek::devtest
