#pragma once

#include "ui/CDPI.h"
#include "ui/INotifyUI.h"
#include "ui/TFontInfo.h"
#include "ui/UiTypes.h"

#include <map>
#include <memory>
#include <vector>

namespace DuiLib {

class CControlUI;
class WindowImplBase;
class IEventLoop;

// Per-window hub of the toolkit: the control tree, lookups by name,
// notifications, per-control timers, option groups, layout and scale.
// Static members hold the process-wide settings (resource folder, fonts,
// message loop). Everything runs on the user-interface thread.
class CPaintManagerUI {
public:
    CPaintManagerUI();
    ~CPaintManagerUI();
    CPaintManagerUI(const CPaintManagerUI&) = delete;
    CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

    // Process-wide settings.
    static void SetInstance(const CDuiString& instancePath);
    static CDuiString GetInstancePath(); // with a trailing '/'
    static void SetResourcePath(const CDuiString& path);
    static CDuiString GetResourcePath();                  // with a trailing '/'
    static void SetResourceType(int type) { (void)type; } // files only
    static int MessageLoop();
    static void PostQuitMessage(int code);
    // Applies a scale to every window; only 48..192 in steps of 24 are valid.
    static void SetAllDPI(int dpi);
    static bool IsValidDPI(int dpi);
    // Every window re-reads its texts (after a language change).
    static void ReloadAllTexts();
    static std::vector<CPaintManagerUI*> GetAllManagers();

    // Shared font table; ids the layouts refer to. GetFont falls back to the
    // default font for unknown ids.
    static void SetDefaultFont(const TFontInfo& font);
    static void AddFont(int id, const TFontInfo& font);
    static const TFontInfo& GetFont(int id);
    static bool HasFont(int id);
    // Builds the program's font set (ids 0..11, 50, 51 and the default) with one family.
    static void LoadDefaultFontSet(const CDuiString& family);

    // Window link.
    void Init(WindowImplBase* window);
    WindowImplBase* GetWindow() const { return m_pWindow; }
    bool AttachDialog(CControlUI* root);
    CControlUI* GetRoot() const { return m_pRoot; }
    // Creates the backend peer of a control when this window is shown by a
    // rendering backend.
    void CreatePeer(CControlUI& control);

    // Lookups; null when nothing matches.
    CControlUI* FindControl(const CDuiString& name) const;
    CControlUI* FindSubControlByName(CControlUI* parent, const CDuiString& name) const;
    CControlUI* FindControlAt(DuiPoint pt) const; // deepest visible control

    // Notifications go to every notifier, in registration order.
    void AddNotifier(INotifyUI* notifier);
    void RemoveNotifier(INotifyUI* notifier);
    void SendNotify(CControlUI* control, const char* type, uintptr_t wParam = 0,
                    intptr_t lParam = 0, bool async = false);
    void SendNotify(TNotifyUI& msg, bool async = false);

    // Timers: each (control, id) pair is one repeating timer; arming it again
    // restarts it. The control receives UIEVENT_TIMER and by default raises
    // the "timer" notification with the id as wParam.
    bool SetTimer(CControlUI* control, int id, int elapseMs);
    bool KillTimer(CControlUI* control, int id);
    void KillTimer(CControlUI* control); // all of the control's timers
    bool HasTimer(CControlUI* control, int id) const;

    // Option groups (one selected option per group).
    void AddOptionGroup(const CDuiString& group, CControlUI* option);
    void RemoveOptionGroup(const CDuiString& group, CControlUI* option);
    const std::vector<CControlUI*>* GetOptionGroup(const CDuiString& group) const;

    // Default attribute lists per class name (the layouts' <Default> element).
    void AddDefaultAttributeList(const CDuiString& className, const CDuiString& list);
    CDuiString GetDefaultAttributeList(const CDuiString& className) const;

    // Layout: the root fills the client area. NeedUpdate schedules one pass.
    void SetClientSize(DuiSize size);
    DuiSize GetClientSize() const { return m_szClient; }
    DuiSize GetInitSize() const { return m_szInit; }
    // Area (unscaled, from the top-left; right 0 = full width) that drags the window.
    void SetCaptionRect(const DuiRect& rc) { m_rcCaption = rc; }
    const DuiRect& GetCaptionRect() const { return m_rcCaption; }
    void SetInitSize(DuiSize size) { m_szInit = size; }
    void NeedUpdate();
    void DoLayout();

    // Scale of this window.
    void SetDPI(int dpi);
    CDPI* GetDPIObj() { return &m_dpi; }
    const CDPI& GetDPI() const { return m_dpi; }
    void ResetDPIAssets();

    // Called by controls that are being destroyed.
    void ReapControl(CControlUI* control);

private:
    struct TimerKey {
        CControlUI* control;
        int id;
        bool operator<(const TimerKey& o) const {
            return control != o.control ? control < o.control : id < o.id;
        }
    };
    void Deliver(TNotifyUI& msg);

    WindowImplBase* m_pWindow = nullptr;
    CControlUI* m_pRoot = nullptr;
    std::vector<INotifyUI*> m_notifiers;
    std::map<TimerKey, int> m_timers;
    std::map<CDuiString, std::vector<CControlUI*>> m_optionGroups;
    std::map<CDuiString, CDuiString> m_defaultAttributes;
    DuiSize m_szClient;
    DuiSize m_szInit;
    DuiRect m_rcCaption;
    CDPI m_dpi;
    bool m_bLayoutPending = false;
    std::shared_ptr<int> m_alive;
};

} // namespace DuiLib
