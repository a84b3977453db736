#include "devices/ProfileApply.h"

#include "common/JsonFile.h"
#include "common/Log.h"
#include "devices/CVanterUSBDevice.h"
#include "profiles/CBasicProfiledata.h"
#include "profiles/ProfileStore.h"

#include <vector>

namespace zorvek {

namespace {

constexpr const char* kMacrosFailed = "message_text_7";
constexpr const char* kMacrosTooLong = "message_text_16";

} // namespace

ApplyOutcome ApplyProfile(CVanterUSBDevice& device) {
    ApplyOutcome outcome;
    device.BindProfileFiles();
    if (profiles::CBasicProfiledata* data = device.ProfileData();
        data && !data->GetProfilePath().empty()) {
        // The profile's unwritten changes reach its file before it is read.
        profiles::ProfileStore::Shared().Flush(data->GetProfilePath());
        std::string text;
        json::FileState state = json::ReadFileText(data->GetProfilePath(), text);
        if (!json::MayReplace(state)) {
            outcome.refusal = profiles::ReadRefusal(state);
            outcome.refusedPath = data->GetProfilePath();
            ZLOG_WARN("profiles", "not applied: %s %s", outcome.refusedPath.c_str(),
                      json::FileStateText(state));
            return outcome;
        }
    }
    // Each write's result decides what follows and what the user is told.
    DeviceWriter::Immediate now(device.Core().Writer());
    device.LoadProfile();
    device.PruneMacroKeys();
    device.RefreshPage();
    outcome.paramsResult = device.WriteParams(0, 0);
    WriteMacrosAndKeys(device, outcome);
    return outcome;
}

void WriteMacrosAndKeys(CVanterUSBDevice& device, ApplyOutcome& outcome, bool onlyWhenPlayed) {
    std::vector<int> macros = device.GetUsedMacros();
    if (!onlyWhenPlayed || !macros.empty())
        outcome.macroResult = device.WriteMacros(macros);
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
    if (!device.HasKeyTable())
        return;
    outcome.keysResult = device.WriteProfileKeys(0);
    outcome.keysWritten = true;
    outcome.secondKeysResult = device.WriteProfileKeys2(0);
}

} // namespace zorvek
