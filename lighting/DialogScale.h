#pragma once

#include "ui/WindowImplBase.h"

namespace zorvek::lighting {

// What the lighting's modal dialogs (the colour palette, the music window)
// share. User-interface thread.

// Creates wnd as a tool-window popup of width x height owned by owner.
bool CreateToolDialog(DuiLib::WindowImplBase& wnd, DuiLib::WindowImplBase* owner,
                      const char* caption, int width, int height);
// Gives the dialog the owner's scale (dots per inch): 48..192 in steps of
// 24; any other value logs "SET_WND DPI SET ERROR" under category and gives
// 96. Returns the scale used.
int ApplyDialogScale(DuiLib::CPaintManagerUI& pm, int dpi, const char* category);

} // namespace zorvek::lighting
