#pragma once

#include "ui/WindowImplBase.h"

namespace zorvek::lighting {

// What the lighting's modal dialogs (the colour palette, the music window)
// share. User-interface thread.

// Creates wnd as a tool-window popup of width x height owned by owner.
bool CreateToolDialog(DuiLib::WindowImplBase& wnd, DuiLib::WindowImplBase* owner,
                      const char* caption, int width, int height);
// Centres the dialog and runs it modally; true when it closed with result ok.
bool RunDialog(DuiLib::WindowImplBase& wnd, int ok);
// Runs the dialog modally with slot pointing at a value it fills on OK
// (the dialog deletes itself when it is destroyed, so the value lives here);
// open is cleared when it is over. True, with the value in result, when it
// closed with result ok.
template <typename Wnd, typename T>
bool RunDialogFor(Wnd& wnd, T*& slot, Wnd*& open, int ok, T& result) {
    T value{};
    slot = &value;
    const bool done = RunDialog(wnd, ok);
    open = nullptr;
    if (done)
        result = value;
    return done;
}
// Gives the dialog the owner's scale (dots per inch): 48..192 in steps of
// 24; any other value logs "SET_WND DPI SET ERROR" under category and gives
// 96. Returns the scale used.
int ApplyDialogScale(DuiLib::CPaintManagerUI& pm, int dpi, const char* category);

} // namespace zorvek::lighting
