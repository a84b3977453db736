#pragma once

// What the device tests share: the catalog rows of the emulated devices'
// interfaces and a wait on the user-interface loop.

#include "ui/CHeadlessBackend.h"
#include "ui/CUiBackend.h"

#include <functional>

namespace zorvek::devtest {

constexpr int kWaitMs = 5000;
// Catalog rows of the interfaces.
constexpr int kKeyboardCommand = 0;
constexpr int kMouseCommand = 4;
constexpr int kMouseEvents = 5;
constexpr int kMouseReceiverCommand = 6;
constexpr int kMouseReceiverEvents = 7;
constexpr int kPadEvents = 9;

// Runs the user-interface loop until done (at most kWaitMs); a short ticker
// makes the loop look again at conditions that other threads change.
inline bool WaitFor(const std::function<bool()>& done) {
    auto& loop = DuiLib::CUiBackend::Headless().Loop();
    int ticker = loop.StartTimer(2, [] {});
    bool ok = loop.RunUntil(done, kWaitMs);
    loop.StopTimer(ticker);
    return ok;
}

} // namespace zorvek::devtest
