/*
 * Thin helpers over the toolkit's window base. They create a tool-window popup at the default
 * position, run a centred modal dialog and compare its result against an expected value, and set
 * the dialog's DPI with a logged fallback.
 */
#include "lighting/DialogScale.h"

#include "common/Log.h"

namespace zorvek::lighting {

bool CreateToolDialog(DuiLib::WindowImplBase& wnd, DuiLib::WindowImplBase* owner,
                      const char* caption, int width, int height) {
    return wnd.Create(owner, caption, DuiLib::UI_WNDSTYLE_POPUP, DuiLib::UI_WNDSTYLE_EX_TOOLWINDOW,
                      DuiLib::CW_USEDEFAULT, DuiLib::CW_USEDEFAULT, width, height) != nullptr;
}

bool RunDialog(DuiLib::WindowImplBase& wnd, int ok) {
    wnd.CenterWindow();
    return wnd.ShowModal() == ok;
}

int ApplyDialogScale(DuiLib::CPaintManagerUI& pm, int dpi, const char* category) {
    if (!DuiLib::CPaintManagerUI::IsValidDPI(dpi)) {
        ZLOG_WARN(category, "SET_WND DPI SET ERROR");
        // Falls back to 96 so the paint manager is always given a scale it accepts, and the caller
        // learns the scale through the return value.
        dpi = 96;
    }
    pm.SetDPI(dpi);
    return dpi;
}

} // namespace zorvek::lighting
