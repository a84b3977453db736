#pragma once

#include "core/CMainWnd.h"
#include "core/CSetWnd.h"
#include "ui/CUiBackend.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace zorvek::core::test {

// Opens main's settings window (as the tray menu does, or with open), runs
// script in it once it is initialised and closes it.
inline void RunInSettings(CMainWnd& main, const std::function<void(CSetWnd&)>& script,
                          const std::function<void()>& open = {}) {
    bool ran = false;
    auto step = std::make_shared<std::function<void()>>();
    *step = [&, step] {
        CSetWnd* wnd = CSetWnd::GetOpen();
        if (!wnd || !wnd->IsInitialised()) {
            DuiLib::CUiBackend::Loop().Post(*step);
            return;
        }
        ran = true;
        script(*wnd);
        if (CSetWnd* open = CSetWnd::GetOpen())
            open->CloseNow();
    };
    DuiLib::CUiBackend::Loop().Post(*step);
    if (open)
        open();
    else
        main.OpenSettings();
    *step = nullptr;
    EXPECT_TRUE(ran);
    EXPECT_EQ(CSetWnd::GetOpen(), nullptr);
}

} // namespace zorvek::core::test
