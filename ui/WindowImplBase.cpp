/*
 * Runs the life of a window built from a layout, on top of a backend peer. Create builds the
 * control tree into the paint manager, asks the backend for a peer, then sizes it, calls
 * InitWindow and sends the window-init notification. Close marks the window closed and hides it. A
 * modal window is finished by ShowModal once its loop returns; any other window is finished by a
 * posted task. Finish tears down the controls and the peer at most once, then calls
 * OnFinalMessage. Weak copies of the m_alive token let queued tasks and waiting loops notice that
 * the object is gone. SendMessage and PostMessage carry calls from other threads onto the loop
 * thread.
 */
#include "ui/WindowImplBase.h"

#include "common/Log.h"
#include "ui/CControlUI.h"
#include "ui/CDialogBuilder.h"
#include "ui/CResourceManager.h"
#include "ui/CUiBackend.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace DuiLib {

// The int inside m_alive is never read; only the lifetime of the shared pointer matters, as a
// token that weak copies can test.
WindowImplBase::WindowImplBase() : m_alive(std::make_shared<int>(0)) {}

WindowImplBase::~WindowImplBase() {
    // The token is dropped first, so posted tasks and a running ShowModal loop see it expired
    // before the window is torn down.
    m_alive.reset();
    Destroy();
}

void WindowImplBase::Notify(TNotifyUI&) {}

CControlUI* WindowImplBase::CreateControl(const CDuiString&) {
    return nullptr;
}

WindowImplBase* WindowImplBase::Create(WindowImplBase* parent, const CDuiString& title,
                                       uint32_t style, uint32_t exStyle, int x, int y, int cx,
                                       int cy) {
    (void)exStyle;
    // A second Create does nothing and returns the same object.
    if (m_bCreated)
        return this;
    m_pParent = parent;
    m_sTitle = title;
    m_style = style;
    // The paint manager is initialised before the builder runs, because the builder fills it
    // through &m_pm.
    m_pm.Init(this);
    CDialogBuilder builder;
    CControlUI* root = builder.Create(GetSkinFile(), this, &m_pm, nullptr);
    if (!root) {
        ZLOG_ERROR("ui", "window %s: layout %s not built: %s", GetWindowClassName().c_str(),
                   GetSkinFile().c_str(), builder.GetLastError().c_str());
        // On failure m_bCreated stays false, so IsWindow is false and ShowModal returns 0.
        return nullptr;
    }
    // The peer may be null; every method that touches it then skips that step, and the size lives
    // only in the paint manager.
    m_pPeer = CUiBackend::Get().CreateWindowPeer(*this, parent);
    m_bCreated = true;
    DuiSize init = m_pm.GetInitSize();
    // Kept unscaled so a DPI change can rescale it. Example: cx 0 and a layout size of 0 gives
    // 400; cx CW_USEDEFAULT and a layout width of 800 gives 800.
    m_szBase = {cx > 0 && cx != CW_USEDEFAULT ? cx : (init.cx > 0 ? init.cx : 400),
                cy > 0 && cy != CW_USEDEFAULT ? cy : (init.cy > 0 ? init.cy : 300)};
    const CDPI& dpi = m_pm.GetDPI();
    m_pm.AttachDialog(root);
    m_pm.AddNotifier(this);
    if (m_pPeer) {
        ShowTitle();
        // A default position becomes 0.
        DuiRect rc{x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y, 0, 0};
        rc.right = rc.left + dpi.Scale(m_szBase.cx);
        rc.bottom = rc.top + dpi.Scale(m_szBase.cy);
        // The minimum equals the initial scaled size, so the user cannot shrink the window below
        // its layout size.
        m_pPeer->SetMinimumSize({rc.Width(), rc.Height()});
        m_pPeer->SetGeometry(rc);
    }
    m_pm.SetClientSize({dpi.Scale(m_szBase.cx), dpi.Scale(m_szBase.cy)});
    // InitWindow runs before the window is shown, so a subclass can fill controls before they are
    // first seen.
    InitWindow();
    if (m_style & UI_WNDSTYLE_VISIBLE)
        ShowWindow(true);
    m_pm.SendNotify(root, notify::kWindowInit, 0, 0, true);
    return this;
}

void WindowImplBase::ShowWindow(bool show, bool takeFocus) {
    (void)takeFocus;
    // Ignored before a successful Create and after Close.
    if (!IsWindow())
        return;
    m_bShown = show;
    if (m_pPeer)
        m_pPeer->Show(show);
}

void WindowImplBase::SetTitle(const CDuiString& title) {
    m_sTitle = title;
    ShowTitle();
}

// The title is looked up as a text key on each call, so calling this again after a language change
// shows the new language.
void WindowImplBase::ShowTitle() {
    if (m_pPeer)
        m_pPeer->SetTitle(CResourceManager::GetInstance().GetText(m_sTitle));
}

void WindowImplBase::CenterWindow() {
    if (m_pPeer)
        m_pPeer->Center();
}

void WindowImplBase::SetIcon(const CDuiString& image) {
    if (m_pPeer)
        m_pPeer->SetIcon(image);
}

// cx and cy become the outer geometry from the current top-left and are not scaled here;
// OnDPIChanged passes sizes it has already scaled.
void WindowImplBase::ResizeClient(int cx, int cy) {
    if (!IsWindow())
        return;
    if (m_pPeer) {
        DuiRect rc = m_pPeer->GetGeometry();
        m_pPeer->SetGeometry({rc.left, rc.top, rc.left + cx, rc.top + cy});
    }
    m_pm.SetClientSize({cx, cy});
}

DuiRect WindowImplBase::GetWindowRect() const {
    if (m_pPeer)
        return m_pPeer->GetGeometry();
    DuiSize size = m_pm.GetClientSize();
    return {0, 0, size.cx, size.cy};
}

void WindowImplBase::MoveWindow(const DuiRect& rc) {
    if (m_pPeer)
        m_pPeer->SetGeometry(rc);
    m_pm.SetClientSize({rc.Width(), rc.Height()});
}

// Both the minimum and the current size are recomputed from the unscaled base, so repeated changes
// do not compound, but any size the user chose is replaced.
void WindowImplBase::OnDPIChanged() {
    if (!IsWindow())
        return;
    const CDPI& dpi = m_pm.GetDPI();
    const DuiSize size{dpi.Scale(m_szBase.cx), dpi.Scale(m_szBase.cy)};
    if (m_pPeer)
        m_pPeer->SetMinimumSize(size);
    ResizeClient(size.cx, size.cy);
}

void WindowImplBase::OnPeerResized(int cx, int cy) {
    m_pm.SetClientSize({cx, cy});
}

// Routing through HandleMessage lets a subclass override intercept the close.
void WindowImplBase::OnPeerCloseRequest() {
    ZLOG_TRACE("ui", "window %s: close requested", GetWindowClassName().c_str());
    HandleMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
}

namespace {

// The first visible and enabled name in each list wins, so the order sets priority.
const std::vector<CDuiString> kAcceptButtons = {"confirm_btn", "okbtn"};
const std::vector<CDuiString> kCancelButtons = {"cancel_btn", "laterbtn", "closebtn"};

} // namespace

CControlUI* WindowImplBase::FindDialogButton(bool accept) {
    for (const CDuiString& name : accept ? kAcceptButtons : kCancelButtons) {
        CControlUI* button = m_pm.FindControl(name);
        if (button && button->IsVisible() && button->IsEnabled())
            return button;
    }
    return nullptr;
}

bool WindowImplBase::OnPeerKey(int key) {
    // Returning false lets the backend handle any other key, and any key in a non-modal window.
    if (!m_bModal || !IsWindow() || (key != kKeyReturn && key != kKeyEscape))
        return false;
    CControlUI* button = FindDialogButton(key == kKeyReturn);
    if (!button)
        return false;
    // The focus moves first, so that an edit that had it is left (and takes
    // its text) before the button acts.
    button->SetFocus();
    button->Activate();
    return true;
}

int WindowImplBase::ShowModal() {
    if (!IsWindow())
        return 0;
    // With m_bModal set, Close does not post Finish; ShowModal calls Finish itself after the loop.
    m_bModal = true;
    if (m_pPeer)
        m_pPeer->SetModal(true);
    // A dialog opens with the focus on its accept button, as dialogs do.
    if (CControlUI* accept = FindDialogButton(true))
        accept->SetFocus();
    ShowWindow(true);
    std::weak_ptr<int> alive = m_alive;
    // The predicate tests the weak copy before reading m_bClosed, so it never reads a member of a
    // destroyed window.
    CUiBackend::Loop().RunUntil([this, alive] { return alive.expired() || m_bClosed; }, -1);
    if (alive.expired())
        return 0;
    // The result is copied before Finish, because OnFinalMessage may delete this.
    int result = m_nResult;
    Finish(); // may delete this
    return result;
}

// Once the window is closed, IsWindow is false, so a later Close cannot overwrite the first
// result.
void WindowImplBase::Close(int result) {
    if (!IsWindow())
        return;
    ZLOG_TRACE("ui", "window %s closes with %d", GetWindowClassName().c_str(), result);
    m_nResult = result;
    m_bClosed = true;
    m_bShown = false;
    if (m_pPeer)
        m_pPeer->Show(false);
    // Wakes the loop so that RunUntil re-checks its predicate.
    CUiBackend::Loop().WakeUp();
    if (!m_bModal) {
        std::weak_ptr<int> alive = m_alive;
        // Finish is deferred to a later turn of the loop; the weak token skips it if the window
        // was deleted in the meantime.
        CUiBackend::Loop().Post([this, alive] {
            if (!alive.expired())
                Finish();
        });
    }
}

void WindowImplBase::Destroy() {
    m_pm.RemoveNotifier(this);
    // Controls are deleted before the window's own peer is destroyed.
    delete m_pm.GetRoot(); // control peers go before the window's own peer
    if (m_pPeer)
        m_pPeer->Destroy();
    m_pPeer.reset();
}

void WindowImplBase::Finish() {
    if (m_bFinished)
        return;
    // The flag makes Destroy and OnFinalMessage run only once, even if Finish is called again.
    m_bFinished = true;
    Destroy();
    OnFinalMessage();
}

LRESULT WindowImplBase::HandleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    (void)lParam;
    if (msg == WM_CLOSE) {
        // For WM_CLOSE, wParam carries the result.
        Close(static_cast<int>(wParam));
        return 0;
    }
    // Without a peer, the only system command that acts is SC_CLOSE.
    if (msg != WM_SYSCOMMAND || !m_pPeer) {
        if (msg == WM_SYSCOMMAND && wParam == SC_CLOSE)
            Close(0);
        return 0;
    }
    switch (wParam) {
    case SC_MINIMIZE:
        m_pPeer->Minimize();
        break;
    case SC_MAXIMIZE:
        m_pPeer->Maximize();
        OnMaximizeChanged(true);
        break;
    case SC_RESTORE:
        m_pPeer->Restore();
        OnMaximizeChanged(false);
        break;
    case SC_CLOSE:
        Close(0);
        break;
    default:
        break;
    }
    return 0;
}

bool WindowImplBase::HandleSystemButton(const CDuiString& name) {
    // Unknown names map to 0 and return false, so the caller can handle them itself.
    uint32_t command = name == "minbtn"       ? SC_MINIMIZE
                       : name == "maxbtn"     ? SC_MAXIMIZE
                       : name == "restorebtn" ? SC_RESTORE
                                              : 0;
    if (command == 0)
        return false;
    SendMessage(WM_SYSCOMMAND, command);
    return true;
}

namespace {
// Each thread has its own flag pointer, which it does not own.
thread_local const std::atomic<bool>* t_sendStop = nullptr;
} // namespace

void WindowImplBase::SetSendStop(const std::atomic<bool>* flag) {
    t_sendStop = flag;
}

LRESULT WindowImplBase::SendMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    IEventLoop& loop = CUiBackend::Loop();
    // On the loop thread the message is handled directly; posting and then waiting there would
    // block the loop that must run the task.
    if (loop.IsLoopThread())
        return HandleMessage(msg, wParam, lParam);
    struct Call {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
        LRESULT result = 0;
    };
    // The call record is shared, so the posted task can still write to it after the sender has
    // given up and returned.
    auto call = std::make_shared<Call>();
    std::weak_ptr<int> alive = m_alive;
    loop.Post([this, alive, call, msg, wParam, lParam] {
        LRESULT result = alive.expired() ? 0 : HandleMessage(msg, wParam, lParam);
        std::lock_guard lock(call->mutex);
        call->result = result;
        call->done = true;
        call->cv.notify_all();
    });
    std::unique_lock lock(call->mutex);
    // Re-check now and then: the window may be destroyed while we wait, or
    // the interface thread may be waiting for this thread.
    while (!call->cv.wait_for(lock, std::chrono::milliseconds(50), [&] { return call->done; }))
        if (alive.expired() || (t_sendStop && t_sendStop->load()))
            return 0;
    return call->result;
}

void WindowImplBase::PostMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    std::weak_ptr<int> alive = m_alive;
    // Returns at once; the message is dropped if the window is gone when the task runs.
    CUiBackend::Loop().Post([this, alive, msg, wParam, lParam] {
        if (!alive.expired())
            HandleMessage(msg, wParam, lParam);
    });
}

} // namespace DuiLib
