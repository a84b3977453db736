/*
 * Manages one window's control tree: layout, notification delivery, timers, option groups, default
 * attributes and DPI. A process-wide Globals record holds every live manager, the shared fonts and
 * the resource paths. Deferred work goes through the backend event loop: async notifications,
 * pending layouts and timer ticks. Each deferred callback carries a weak copy of m_alive, so it
 * does nothing after the manager is destroyed. ReapControl removes a control's timers, root
 * pointer and group entries.
 */
#include "ui/CPaintManagerUI.h"

#include "common/Log.h"
#include "common/Paths.h"
#include "ui/CContainerUI.h"
#include "ui/CUiBackend.h"
#include "ui/WindowImplBase.h"

#include <algorithm>

namespace DuiLib {

namespace {

// Shared by all windows: managers is kept equal to the live instances by the constructor and
// destructor, and fonts fall back to defaultFont.
struct Globals {
    CDuiString instancePath;
    CDuiString resourcePath;
    std::vector<CPaintManagerUI*> managers;
    std::map<int, TFontInfo> fonts;
    TFontInfo defaultFont{"Noto Sans", 14, false, false, false};
};

Globals& G() {
    // A function-local static, built on first use, so its construction does not depend on the
    // order in which other globals are initialised.
    static Globals g;
    return g;
}

CDuiString WithSlash(const CDuiString& path) {
    // An empty path stays empty so the getters can still see it as unset; for example, "skin"
    // becomes "skin/" and "skin/" is left as is.
    if (path.empty() || path.back() == '/')
        return path;
    return path + '/';
}

// Searches from the root down, so a sender that is already deleted is never
// dereferenced.
bool InTree(CControlUI* root, const CControlUI* control) {
    if (!root)
        return false;
    if (root == control)
        return true;
    if (auto* container = dynamic_cast<CContainerUI*>(root))
        for (int i = 0; i < container->GetCount(); ++i)
            if (InTree(container->GetItemAt(i), control))
                return true;
    return false;
}

CControlUI* FindAt(CControlUI* control, DuiPoint pt) {
    // A hidden control, or one whose rectangle misses the point, excludes its whole subtree.
    if (!control->IsVisible() || !control->GetPos().Contains(pt.x, pt.y))
        return nullptr;
    if (auto* container = dynamic_cast<CContainerUI*>(control)) {
        // Children are tried from last to first, so where siblings overlap the later one is
        // returned.
        for (int i = container->GetCount() - 1; i >= 0; --i)
            if (CControlUI* hit = FindAt(container->GetItemAt(i), pt))
                return hit;
    }
    return control;
}

} // namespace

CPaintManagerUI::CPaintManagerUI() : m_alive(std::make_shared<int>(0)) {
    // Registration lets the static helpers such as SetAllDPI and ReloadAllTexts reach every
    // manager.
    G().managers.push_back(this);
}

CPaintManagerUI::~CPaintManagerUI() {
    auto& list = G().managers;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Stopping the loop timers means none of them fires into a destroyed manager; resetting
    // m_alive expires the weak copies held by callbacks already posted.
    for (auto& [key, id] : m_timers)
        CUiBackend::Loop().StopTimer(id);
    m_timers.clear();
    m_alive.reset();
}

void CPaintManagerUI::SetInstance(const CDuiString& instancePath) {
    G().instancePath = WithSlash(instancePath);
}

CDuiString CPaintManagerUI::GetInstancePath() {
    // Falls back to the resource directory while unset; passing an empty path to SetInstance
    // restores this fallback, because WithSlash keeps it empty.
    if (G().instancePath.empty())
        return WithSlash(zorvek::paths::ResourceDir());
    return G().instancePath;
}

void CPaintManagerUI::SetResourcePath(const CDuiString& path) {
    G().resourcePath = WithSlash(path);
}

CDuiString CPaintManagerUI::GetResourcePath() {
    if (G().resourcePath.empty())
        return WithSlash(zorvek::paths::Join(zorvek::paths::ResourceDir(), "skin"));
    return G().resourcePath;
}

int CPaintManagerUI::MessageLoop() {
    return CUiBackend::Loop().Run();
}

void CPaintManagerUI::PostQuitMessage(int code) {
    CUiBackend::Loop().Quit(code);
}

bool CPaintManagerUI::IsValidDPI(int dpi) {
    // Accepts only multiples of 24 from 48 to 192, that is 48, 72, 96, 120, 144, 168 and 192; for
    // example, 100 fails.
    return dpi >= 48 && dpi <= 192 && dpi % 24 == 0;
}

void CPaintManagerUI::SetAllDPI(int dpi) {
    for (CPaintManagerUI* pm : GetAllManagers())
        pm->SetDPI(dpi);
}

void CPaintManagerUI::ReloadAllTexts() {
    for (CPaintManagerUI* pm : GetAllManagers()) {
        if (pm->m_pRoot)
            pm->m_pRoot->ReloadText();
        if (pm->m_pWindow) {
            pm->m_pWindow->ShowTitle();
            pm->m_pWindow->OnLanguageChanged();
        }
    }
}

std::vector<CPaintManagerUI*> CPaintManagerUI::GetAllManagers() {
    return G().managers;
}

void CPaintManagerUI::SetDefaultFont(const TFontInfo& font) {
    G().defaultFont = font;
}

void CPaintManagerUI::AddFont(int id, const TFontInfo& font) {
    G().fonts[id] = font;
}

const TFontInfo& CPaintManagerUI::GetFont(int id) {
    auto it = G().fonts.find(id);
    // Unknown ids get the default font; the reference points into global storage, so it reflects
    // later AddFont or SetDefaultFont calls.
    return it == G().fonts.end() ? G().defaultFont : it->second;
}

bool CPaintManagerUI::HasFont(int id) {
    return G().fonts.count(id) != 0;
}

void CPaintManagerUI::LoadDefaultFontSet(const CDuiString& family) {
    struct Entry {
        int id;
        int size;
        bool bold;
        bool underline;
    };
    static const Entry kSet[] = {
        {0, 15, false, false}, {1, 14, false, true},   {2, 18, false, false},
        {3, 30, false, false}, {4, 16, false, false},  {5, 20, false, false},
        {6, 22, false, false}, {7, 14, false, false},  {8, 12, false, false},
        {9, 11, false, false}, {10, 10, false, false}, {11, 28, false, false},
        {50, 10, true, false}, {51, 9, false, false}};
    // Sets the default to size 14 in the family, then adds or replaces each table id; ids not in
    // the table keep any font they already had.
    SetDefaultFont({family, 14, false, false, false});
    for (const Entry& e : kSet)
        AddFont(e.id, {family, e.size, e.bold, e.underline, false});
    // Only managers that already have a root are asked to repaint with the new fonts.
    for (CPaintManagerUI* pm : GetAllManagers())
        if (pm->m_pRoot)
            pm->ResetDPIAssets();
}

void CPaintManagerUI::Init(WindowImplBase* window) {
    m_pWindow = window;
}

bool CPaintManagerUI::AttachDialog(CControlUI* root) {
    if (!root)
        return false;
    m_pRoot = root;
    root->SetManager(this, nullptr, true);
    NeedUpdate();
    return true;
}

void CPaintManagerUI::CreatePeer(CControlUI& control) {
    if (!m_pWindow || !m_pWindow->GetPeer())
        return;
    if (control.GetParent() && !control.GetParent()->GetPeer())
        return; // the parent's peer creates its subtree when it appears
    // A control nobody sees gets its widget when it first shows (pages and
    // panels never opened cost no widgets).
    if (!control.IsVisible())
        return;
    control.SetPeer(CUiBackend::Get().CreateControlPeer(control, *m_pWindow));
}

CControlUI* CPaintManagerUI::FindControl(const CDuiString& name) const {
    if (!m_pRoot || name.empty())
        return nullptr;
    return m_pRoot->FindControl(name);
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* parent,
                                                  const CDuiString& name) const {
    if (!parent || name.empty())
        return nullptr;
    return parent->FindControl(name);
}

CControlUI* CPaintManagerUI::FindControlAt(DuiPoint pt) const {
    return m_pRoot ? FindAt(m_pRoot, pt) : nullptr;
}

void CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
    // Null pointers and duplicates are ignored, so each notifier is called at most once per
    // message.
    if (notifier &&
        std::find(m_notifiers.begin(), m_notifiers.end(), notifier) == m_notifiers.end())
        m_notifiers.push_back(notifier);
}

void CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
    m_notifiers.erase(std::remove(m_notifiers.begin(), m_notifiers.end(), notifier),
                      m_notifiers.end());
}

void CPaintManagerUI::SendNotify(CControlUI* control, const char* type, uintptr_t wParam,
                                 intptr_t lParam, bool async) {
    TNotifyUI msg;
    msg.sType = type;
    msg.pSender = control;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendNotify(msg, async);
}

void CPaintManagerUI::SendNotify(TNotifyUI& msg, bool async) {
    if (!async) {
        Deliver(msg);
        return;
    }
    std::weak_ptr<int> alive = m_alive;
    // The message is captured by value, so the caller's msg may go away before delivery.
    CUiBackend::Loop().Post([this, alive, msg]() mutable {
        // The sender may be gone by now: deliver only while it is in the tree.
        if (!alive.expired() && (!msg.pSender || InTree(m_pRoot, msg.pSender)))
            Deliver(msg);
    });
}

void CPaintManagerUI::Deliver(TNotifyUI& msg) {
    if (msg.sType != notify::kTimer)
        ZLOG_TRACE("ui", "notify %s %s", msg.sType.c_str(),
                   msg.pSender ? msg.pSender->GetName().c_str() : "");
    std::weak_ptr<int> alive = m_alive;
    // Each snapshot entry is checked against the live list before it is called. A notifier removed
    // by an earlier handler is skipped, and one added during delivery waits for the next message.
    auto notifiers = m_notifiers; // a handler may add or remove notifiers
    for (INotifyUI* n : notifiers) {
        // A handler may destroy this manager; the expired weak pointer ends the loop before any
        // member is touched.
        if (alive.expired())
            return;
        if (std::find(m_notifiers.begin(), m_notifiers.end(), n) != m_notifiers.end())
            n->Notify(msg);
    }
}

bool CPaintManagerUI::SetTimer(CControlUI* control, int id, int elapseMs) {
    if (!control)
        return false;
    // Setting the same control and id again stops the earlier loop timer and replaces it.
    KillTimer(control, id);
    std::weak_ptr<int> alive = m_alive;
    int loopId = CUiBackend::Loop().StartTimer(elapseMs, [this, alive, control, id] {
        if (alive.expired() || !m_timers.count({control, id}))
            return;
        TEventUI event;
        event.Type = UIEVENT_TIMER;
        event.pSender = control;
        event.wParam = static_cast<uintptr_t>(id);
        control->Event(event);
    });
    // Keyed by the control and id pair, so the same id may run independently on different
    // controls.
    m_timers[{control, id}] = loopId;
    return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* control, int id) {
    auto it = m_timers.find({control, id});
    if (it == m_timers.end())
        return false;
    CUiBackend::Loop().StopTimer(it->second);
    m_timers.erase(it);
    return true;
}

void CPaintManagerUI::KillTimer(CControlUI* control) {
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->first.control == control) {
            CUiBackend::Loop().StopTimer(it->second);
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
}

bool CPaintManagerUI::HasTimer(CControlUI* control, int id) const {
    return m_timers.count({control, id}) != 0;
}

void CPaintManagerUI::AddOptionGroup(const CDuiString& group, CControlUI* option) {
    auto& members = m_optionGroups[group];
    // Duplicates are ignored, so an option registered twice is unselected only once by its group.
    if (std::find(members.begin(), members.end(), option) == members.end())
        members.push_back(option);
}

void CPaintManagerUI::RemoveOptionGroup(const CDuiString& group, CControlUI* option) {
    auto it = m_optionGroups.find(group);
    if (it == m_optionGroups.end())
        return;
    auto& members = it->second;
    members.erase(std::remove(members.begin(), members.end(), option), members.end());
    // Empty groups are removed, so GetOptionGroup returns null rather than an empty list.
    if (members.empty())
        m_optionGroups.erase(it);
}

const std::vector<CControlUI*>* CPaintManagerUI::GetOptionGroup(const CDuiString& group) const {
    auto it = m_optionGroups.find(group);
    // The pointer refers into the map entry and is valid only until that group is changed or
    // removed.
    return it == m_optionGroups.end() ? nullptr : &it->second;
}

void CPaintManagerUI::AddDefaultAttributeList(const CDuiString& className, const CDuiString& list) {
    m_defaultAttributes[className] = list;
}

CDuiString CPaintManagerUI::GetDefaultAttributeList(const CDuiString& className) const {
    auto it = m_defaultAttributes.find(className);
    return it == m_defaultAttributes.end() ? CDuiString() : it->second;
}

void CPaintManagerUI::SetClientSize(DuiSize size) {
    if (size == m_szClient)
        return;
    m_szClient = size;
    DoLayout();
}

void CPaintManagerUI::NeedUpdate() {
    // Requests are coalesced: any number of calls before the loop runs give one layout. DoLayout
    // clears the flag, so a direct DoLayout in between makes the posted task do nothing.
    if (m_bLayoutPending)
        return;
    m_bLayoutPending = true;
    std::weak_ptr<int> alive = m_alive;
    CUiBackend::Loop().Post([this, alive] {
        if (!alive.expired() && m_bLayoutPending)
            DoLayout();
    });
}

void CPaintManagerUI::DoLayout() {
    m_bLayoutPending = false;
    if (!m_pRoot)
        return;
    DuiRect rc{0, 0, m_szClient.cx, m_szClient.cy};
    // Force a pass even when the root keeps its size: children may have changed.
    m_pRoot->SetPos({0, 0, 0, 0});
    m_pRoot->SetPos(rc);
}

void CPaintManagerUI::SetDPI(int dpi) {
    if (dpi == m_dpi.GetDPI())
        return;
    int old = m_dpi.GetDPI();
    m_dpi.SetDPI(dpi);
    // The client size scales in proportion to the old DPI, with integer division; for example,
    // 400x300 going from 96 to 144 becomes 600x450.
    if (m_szClient.cx > 0)
        m_szClient = {m_szClient.cx * dpi / old, m_szClient.cy * dpi / old};
    ResetDPIAssets();
    // The window hook runs after the assets are reset and before the layout pass that uses the new
    // size.
    if (m_pWindow)
        m_pWindow->OnDPIChanged();
    DoLayout();
}

void CPaintManagerUI::ResetDPIAssets() {
    if (!m_pRoot)
        return;
    // Fonts and images are scaled when drawn; ask every peer to repaint.
    struct Walk {
        static void Run(CControlUI* c) {
            c->UpdatePeer(kPeerLook | kPeerText);
            if (auto* container = dynamic_cast<CContainerUI*>(c))
                for (int i = 0; i < container->GetCount(); ++i)
                    Run(container->GetItemAt(i));
        }
    };
    Walk::Run(m_pRoot);
}

void CPaintManagerUI::ReapControl(CControlUI* control) {
    KillTimer(control);
    // Clearing the root here keeps DoLayout, FindControl and the async delivery check from
    // reaching a destroyed root.
    if (control == m_pRoot)
        m_pRoot = nullptr;
    for (auto it = m_optionGroups.begin(); it != m_optionGroups.end();) {
        auto& members = it->second;
        members.erase(std::remove(members.begin(), members.end(), control), members.end());
        // erase returns the next position, and groups left empty are removed, as RemoveOptionGroup
        // also does.
        it = members.empty() ? m_optionGroups.erase(it) : std::next(it);
    }
}

} // namespace DuiLib
