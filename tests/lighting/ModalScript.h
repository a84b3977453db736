#pragma once

#include "ui/CUiBackend.h"

#include <functional>
#include <memory>

namespace lightingtest {

// Opens a modal window with open() (which returns once the window is
// closed) and, inside its modal loop, runs script on the window Wnd::GetOpen()
// names once it is initialised. A window the script leaves open is closed
// with closeResult. Returns what open() returned.
template <typename Wnd, typename Result>
Result RunModalScript(const std::function<Result()>& open, std::function<void(Wnd&)> script,
                      int closeResult) {
    auto done = std::make_shared<bool>(false);
    auto step = std::make_shared<std::function<void()>>();
    *step = [done, step, script, closeResult] {
        if (*done)
            return;
        Wnd* wnd = Wnd::GetOpen();
        if (!wnd || !wnd->IsInitialised()) {
            DuiLib::CUiBackend::Loop().Post(*step);
            return;
        }
        script(*wnd);
        if (wnd->IsWindow())
            wnd->Close(closeResult);
    };
    DuiLib::CUiBackend::Loop().Post(*step);
    Result result = open();
    *done = true;
    *step = nullptr; // breaks the cycle
    DuiLib::CUiBackend::Loop().RunUntil([] { return false; }, 0);
    return result;
}

} // namespace lightingtest
