/*
 * Runs a modal message box. ShowMessage allocates a window that deletes itself when destroyed. It
 * fills the title and text labels found by name, applies the scale to every paint manager, chooses
 * the buttons and returns ShowModal's result. Notify turns confirm into 1, and cancel or close
 * into 0.
 */
#include "ui/CMsgWnd.h"

#include "common/Log.h"
#include "ui/CControlUI.h"

namespace zorvek {

using namespace DuiLib;

int CMsgWnd::SetScale(int dpi) {
    // The validity check runs only when the value changes, but the stored scale is pushed to every
    // manager on each call.
    if (dpi != m_nScale) {
        if (!CPaintManagerUI::IsValidDPI(dpi)) {
            ZLOG_WARN("ui", "%s", kErrorTrace);
            dpi = 96;
        }
        m_nScale = dpi;
    }
    CPaintManagerUI::SetAllDPI(m_nScale);
    return m_nScale;
}

int CMsgWnd::ShowMessage(WindowImplBase* parent, const CDuiString& title, const CDuiString& text,
                         int scale, bool textIsKey, int buttons) {
    // When Create fails, the object is freed here and the result is 0, the same result as not
    // confirming.
    auto* wnd = new CMsgWnd;
    // The window's title is the message's title (the layout's by default).
    if (!wnd->Create(parent, title.empty() ? kTitleKey : title, 0x82000000u,
                     UI_WNDSTYLE_EX_TOOLWINDOW)) {
        delete wnd;
        return 0;
    }
    CPaintManagerUI& pm = wnd->GetPaintManager();
    if (!title.empty())
        if (CControlUI* label = pm.FindControl("MessageTitle"))
            label->SetText(title);
    if (!text.empty())
        if (CControlUI* label = pm.FindControl("MessageText")) {
            label->SetResourceText(textIsKey);
            label->SetText(text);
        }
    wnd->SetScale(scale);
    if (CControlUI* confirm = pm.FindControl("confirm_btn"))
        confirm->SetVisible(true);
    // The cancel button is shown only when buttons == 1; any other value leaves confirm alone.
    if (CControlUI* cancel = pm.FindControl("cancel_btn"))
        cancel->SetVisible(buttons == 1);
    wnd->CenterWindow();
    return wnd->ShowModal(); // the window deletes itself when it is destroyed
}

void CMsgWnd::Notify(TNotifyUI& msg) {
    if (msg.sType != notify::kClick || !msg.pSender)
        return;
    const CDuiString& name = msg.pSender->GetName();
    if (name == "confirm_btn")
        Close(1);
    else if (name == "cancel_btn" || name == "closebtn")
        Close(0);
    else
        HandleSystemButton(name);
}

} // namespace zorvek
