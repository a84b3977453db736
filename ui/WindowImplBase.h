#pragma once

#include "ui/CPaintManagerUI.h"
#include "ui/IDialogBuilderCallback.h"
#include "ui/INotifyUI.h"
#include "ui/IWindowPeer.h"

#include <atomic>
#include <memory>

namespace DuiLib {

using LRESULT = intptr_t;

// A window built from a layout file. Subclasses name their layout and class
// and react to notifications and window messages. Everything but
// SendMessage and PostMessage runs on the user-interface thread.
class WindowImplBase : public INotifyUI, public IDialogBuilderCallback {
public:
    WindowImplBase();
    ~WindowImplBase() override;
    WindowImplBase(const WindowImplBase&) = delete;
    WindowImplBase& operator=(const WindowImplBase&) = delete;

    // Layout file (relative to the skin folder) or resource name of "res.xml".
    virtual CDuiString GetSkinFile() = 0;
    virtual CDuiString GetWindowClassName() const = 0;
    // After the layout is built.
    virtual void InitWindow() {}
    void Notify(TNotifyUI& msg) override;
    CControlUI* CreateControl(const CDuiString& className) override;
    // Window messages; the base handles WM_CLOSE and the system commands.
    virtual LRESULT HandleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam);
    // Called after the window is destroyed (a window may delete itself here).
    virtual void OnFinalMessage() {}
    // Hooks of the backend and the toolkit.
    virtual void OnLanguageChanged() {}
    virtual void OnDPIChanged();
    virtual void OnMaximizeChanged(bool maximized) { (void)maximized; }

    // Creates the window and builds its layout. Sizes of 0 or CW_USEDEFAULT
    // take the layout's size. The size is also the smallest the user may
    // give the window (at the window's scale). Returns null (and logs) when the layout
    // cannot be built.
    WindowImplBase* Create(WindowImplBase* parent, const CDuiString& title, uint32_t style,
                           uint32_t exStyle, int x = CW_USEDEFAULT, int y = CW_USEDEFAULT,
                           int cx = 0, int cy = 0);
    // Runs the window modally; returns the value given to Close (0 when the
    // window could not be created).
    int ShowModal();
    // Closes the window with a result (ends ShowModal).
    void Close(int result = 1);
    void CenterWindow();
    void ShowWindow(bool show = true, bool takeFocus = true);
    bool IsWindow() const { return m_bCreated && !m_bClosed; }
    bool IsWindowVisible() const { return IsWindow() && m_bShown; }
    bool IsModal() const { return m_bModal; }
    // Minimised by the user or the title bar's button (a hidden window is not).
    bool IsMinimized() const { return m_pPeer && m_pPeer->IsMinimized(); }
    WindowImplBase* GetHWND() { return this; }
    WindowImplBase* GetParentWindow() const { return m_pParent; }
    // The title given to Create; a language key shows as its text in the
    // current language (again after each change of language).
    const CDuiString& GetTitle() const { return m_sTitle; }
    void SetTitle(const CDuiString& title);
    void ShowTitle();
    void SetIcon(const CDuiString& image);
    void ResizeClient(int cx, int cy);
    DuiRect GetWindowRect() const;
    void MoveWindow(const DuiRect& rc);

    // Messages. SendMessage from another thread waits until the
    // user-interface thread handled it (0 when the window goes away first).
    LRESULT SendMessage(uint32_t msg, uintptr_t wParam = 0, intptr_t lParam = 0);
    // A worker thread that the interface thread may wait for names its stop
    // flag here (null: none): its SendMessage then gives up, answering 0,
    // once the flag is raised, instead of waiting for the interface thread
    // that waits for it.
    static void SetSendStop(const std::atomic<bool>* flag);
    void PostMessage(uint32_t msg, uintptr_t wParam = 0, intptr_t lParam = 0);

    // The title bar's minimise, maximise and restore buttons ("minbtn",
    // "maxbtn", "restorebtn") send their system commands. True when handled.
    bool HandleSystemButton(const CDuiString& name);

    CPaintManagerUI& GetPaintManager() { return m_pm; }
    IWindowPeer* GetPeer() const { return m_pPeer.get(); }
    // Backend notifications.
    void OnPeerResized(int cx, int cy);
    void OnPeerCloseRequest();
    // A key that no control used (kKeyReturn, kKeyEscape). In a modal
    // window (a dialog) Enter presses its accept button ("confirm_btn",
    // "okbtn") and Escape its cancel button ("cancel_btn", "laterbtn",
    // "closebtn"): the first of them that is shown and enabled, as a click
    // would. True when the key was used. A dialog opens with the focus on
    // its accept button.
    bool OnPeerKey(int key);

protected:
    CPaintManagerUI m_pm;

private:
    // The first shown and enabled accept (or cancel) button, or null.
    CControlUI* FindDialogButton(bool accept);
    void Destroy();
    void Finish();

    WindowImplBase* m_pParent = nullptr;
    std::unique_ptr<IWindowPeer> m_pPeer;
    CDuiString m_sTitle;
    uint32_t m_style = 0;
    bool m_bCreated = false;
    bool m_bClosed = false;
    bool m_bFinished = false;
    bool m_bModal = false;
    bool m_bShown = false;
    int m_nResult = 0;
    DuiSize m_szBase; // unscaled client size
    std::shared_ptr<int> m_alive;
};

// The plain window type of the toolkit's interface is the same class.
using CWindowWnd = WindowImplBase;

} // namespace DuiLib
