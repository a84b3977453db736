#include "devices/ProfileApply.h"

#include "common/JsonFile.h"
#include "common/Log.h"
#include "devices/CVanterUSBDevice.h"
#include "profiles/CBasicProfiledata.h"
#include "profiles/ProfileStore.h"

#include <memory>
#include <vector>

namespace zorvek {

namespace {

constexpr const char* kMacrosFailed = "message_text_7";
constexpr const char* kMacrosTooLong = "message_text_16";

// The writes of applying a profile, built from the device's state when they
// were asked for, with what decides their order and what follows a failure.
struct ApplyWrites {
    bool params = false;
    DeviceWriter::Write paramsWrite;
    bool macros = false;
    DeviceWriter::Write macrosWrite;
    bool keys = false;
    DeviceWriter::Write keysWrite;
    DeviceWriter::Write secondKeysWrite;
};

void CollectMacrosAndKeys(CVanterUSBDevice& device, DeviceWriter::Collect& collect,
                          bool onlyWhenPlayed, ApplyWrites& writes) {
    std::vector<int> macros = device.GetUsedMacros();
    writes.macros = !onlyWhenPlayed || !macros.empty();
    if (writes.macros)
        writes.macrosWrite = collect.Take(device.WriteMacros(macros));
    writes.keys = device.HasKeyTable();
    if (!writes.keys)
        return;
    writes.keysWrite = collect.Take(device.WriteProfileKeys(0));
    writes.secondKeysWrite = collect.Take(device.WriteProfileKeys2(0));
}

// Makes the writes in order; each result decides what follows and what the
// user is told.
void MakeWrites(link::CDeviceLink& link, const ApplyWrites& writes, ApplyOutcome& outcome) {
    if (writes.params)
        outcome.paramsResult = writes.paramsWrite(link);
    if (writes.macros)
        outcome.macroResult = writes.macrosWrite(link);
    // A positive result is how far the macros are over the device's memory;
    // any negative one is a failed write (not a size to report).
    if (outcome.macroResult > 0) {
        outcome.messageKey = kMacrosTooLong;
        outcome.messageValue = outcome.macroResult;
        ZLOG_INFO("profiles", "macros over the device's memory by %d", outcome.macroResult);
        return;
    }
    if (outcome.macroResult < 0)
        outcome.messageKey = kMacrosFailed;
    if (!writes.keys)
        return;
    outcome.keysResult = writes.keysWrite(link);
    outcome.keysWritten = true;
    outcome.secondKeysResult = writes.secondKeysWrite(link);
}

// Hands the writes to the device's writer as one operation (see
// ApplyProfile for where they run and where done is called).
void Make(CVanterUSBDevice& device, DeviceWriter::Kind kind, ApplyWrites writes, ApplyDone done) {
    auto outcome = std::make_shared<ApplyOutcome>();
    device.RunApart(
        kind,
        [writes = std::move(writes), outcome](link::CDeviceLink& link) {
            MakeWrites(link, writes, *outcome);
            return 0;
        },
        [outcome, done = std::move(done)](int) { done(*outcome); });
}

// Runs an operation of ApplyProfile's kind at once and returns its outcome.
ApplyOutcome AtOnce(CVanterUSBDevice& device, const std::function<void(ApplyDone)>& operation) {
    ApplyOutcome outcome;
    DeviceWriter::Immediate now(device.Core().Writer());
    operation([&outcome](const ApplyOutcome& made) { outcome = made; });
    return outcome;
}

} // namespace

void ApplyProfile(CVanterUSBDevice& device, ApplyDone done) {
    ApplyOutcome refused;
    device.BindProfileFiles();
    if (profiles::CBasicProfiledata* data = device.ProfileData();
        data && !data->GetProfilePath().empty()) {
        // The profile's unwritten changes reach its file before it is read.
        profiles::ProfileStore::Shared().Flush(data->GetProfilePath());
        std::string text;
        json::FileState state = json::ReadFileText(data->GetProfilePath(), text);
        if (!json::MayReplace(state)) {
            refused.refusal = profiles::ReadRefusal(state);
            refused.refusedPath = data->GetProfilePath();
            ZLOG_WARN("profiles", "not applied: %s %s", refused.refusedPath.c_str(),
                      json::FileStateText(state));
            done(refused);
            return;
        }
    }
    device.LoadProfile();
    device.PruneMacroKeys();
    device.RefreshPage();
    ApplyWrites writes;
    {
        DeviceWriter::Collect collect(device.Core().Writer());
        writes.params = true;
        writes.paramsWrite = collect.Take(device.WriteParams(0, 0));
        CollectMacrosAndKeys(device, collect, false, writes);
    }
    Make(device, DeviceWriter::Kind::Profile, std::move(writes), std::move(done));
}

ApplyOutcome ApplyProfile(CVanterUSBDevice& device) {
    return AtOnce(device, [&device](ApplyDone done) { ApplyProfile(device, std::move(done)); });
}

void WriteMacrosAndKeys(CVanterUSBDevice& device, bool onlyWhenPlayed, ApplyDone done) {
    ApplyWrites writes;
    {
        DeviceWriter::Collect collect(device.Core().Writer());
        CollectMacrosAndKeys(device, collect, onlyWhenPlayed, writes);
    }
    Make(device, DeviceWriter::Kind::Keys, std::move(writes), std::move(done));
}

ApplyOutcome WriteMacrosAndKeys(CVanterUSBDevice& device, bool onlyWhenPlayed) {
    return AtOnce(device, [&device, onlyWhenPlayed](ApplyDone done) {
        WriteMacrosAndKeys(device, onlyWhenPlayed, std::move(done));
    });
}

} // namespace zorvek
