/*
 * Shows one about window at a time and fills in its version text. The file-level pointer g_open
 * holds the open window while ShowAbout runs its modal loop, so GetOpen can return it and a second
 * ShowAbout call is refused. Notify turns clicks into closing the window or into system-button
 * handling, and OnMaximizeChanged keeps the maximize and restore buttons in step with the window
 * state.
 */
#include "ui/CAboutWnd.h"

#include "ui/CControlUI.h"

namespace zorvek {

using namespace DuiLib;

namespace {
CAboutWnd* g_open = nullptr;
} // namespace

CAboutWnd* CAboutWnd::GetOpen() {
    return g_open;
}

// Fills the version label with the probe control's text after setting it, followed by the version;
// if either control is missing from the layout, nothing changes.
void CAboutWnd::ShowVersion(const CDuiString& version) {
    CControlUI* probe = m_pm.FindControl("text_test");
    CControlUI* label = m_pm.FindControl("software_ver_label");
    if (!probe || !label)
        return;
    probe->SetText("software_rev_text");
    label->SetText(probe->GetText() + version);
}

bool CAboutWnd::ShowAbout(WindowImplBase* mainWnd, const CDuiString& version) {
    // While an about window is open, g_open is set, so this refuses a second one.
    if (g_open)
        return false;
    auto* wnd = new CAboutWnd;
    if (!wnd->Create(mainWnd, kTitleKey, 0x90000000u, UI_WNDSTYLE_EX_TOOLWINDOW, 0, 0, 800, 572)) {
        // If creation fails, the object is deleted here and g_open stays null, so a later call can
        // try again.
        delete wnd;
        return false;
    }
    wnd->ShowVersion(version);
    // Set before the modal loop so GetOpen and the guard above see the window while it is shown.
    g_open = wnd;
    wnd->CenterWindow();
    wnd->ShowModal(); // deletes the window when it is destroyed
    // Cleared after ShowModal returns because the window object no longer exists.
    g_open = nullptr;
    return true;
}

void CAboutWnd::Notify(TNotifyUI& msg) {
    // Only click notifications that have a sender are handled; everything else is ignored.
    if (msg.sType != notify::kClick || !msg.pSender)
        return;
    const CDuiString& name = msg.pSender->GetName();
    if (name == "closebtn")
        Close(0);
    else
        HandleSystemButton(name);
}

LRESULT CAboutWnd::HandleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    // The title bar's close closes this window only; it must not end the program.
    return WindowImplBase::HandleMessage(msg, wParam, lParam);
}

// Shows maxbtn only when not maximized and restorebtn only when maximized; a button missing from
// the layout is skipped.
void CAboutWnd::OnMaximizeChanged(bool maximized) {
    if (CControlUI* max = m_pm.FindControl("maxbtn"))
        max->SetVisible(!maximized);
    if (CControlUI* restore = m_pm.FindControl("restorebtn"))
        restore->SetVisible(maximized);
}

} // namespace zorvek
