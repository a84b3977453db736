/*
 * Base control that stores all its own state. Each setter records the value and sends a change
 * mask through UpdatePeer, which does nothing while no peer is attached. Geometry setters also ask
 * the manager for a new layout. SetManager links a control into a window and, with init, runs
 * Init, which calls DoInit once and asks the manager for a peer. Controls without a peer can get
 * one later through MakePeerOnShow. Attributes from layouts map to setters, and unknown names are
 * kept.
 */
#include "ui/CControlUI.h"

#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/UiParse.h"

namespace DuiLib {

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() {
    // Reaping lets the manager drop its references to this control before the peer is released.
    if (m_pManager)
        m_pManager->ReapControl(this);
    m_pPeer.reset();
}

CDuiString CControlUI::GetClass() const {
    return "Control";
}

void* CControlUI::GetInterface(const CDuiString& name) {
    return name == "Control" ? this : nullptr;
}

CDuiString CControlUI::GetText() const {
    // The stored text serves as a lookup key. A missing key falls back to the raw text, as does a
    // control with resource text off.
    if (m_bResourceText) {
        if (const CDuiString* text = CResourceManager::GetInstance().FindText(m_sText))
            return *text;
    }
    return m_sText;
}

void CControlUI::SetText(const CDuiString& text) {
    // Setting the same text again sends nothing to the peer.
    if (m_sText == text)
        return;
    m_sText = text;
    UpdatePeer(kPeerText);
}

void CControlUI::SetResourceText(bool on) {
    if (m_bResourceText == on)
        return;
    m_bResourceText = on;
    UpdatePeer(kPeerText);
}

CDuiString CControlUI::GetToolTip() const {
    return CResourceManager::GetInstance().GetText(m_sToolTip);
}

void CControlUI::SetToolTip(const CDuiString& tip) {
    m_sToolTip = tip;
    UpdatePeer(kPeerText);
}

void CControlUI::SetVisible(bool visible) {
    if (m_bVisible == visible)
        return;
    bool wasVisible = IsVisible();
    m_bVisible = visible;
    // Only a change in effective visibility reaches the peer and layout. A control whose parent
    // hides it records its own flag silently, and it shows once the parent passes visibility down.
    if (IsVisible() != wasVisible) {
        // MakePeerOnShow comes first, so a peer made for a first showing already exists when
        // kPeerVisible is sent.
        MakePeerOnShow();
        UpdatePeer(kPeerVisible);
        NeedParentUpdate();
    }
}

void CControlUI::SetInternVisible(bool visible) {
    if (m_bInternVisible == visible)
        return;
    bool wasVisible = IsVisible();
    m_bInternVisible = visible;
    if (IsVisible() != wasVisible) {
        MakePeerOnShow();
        UpdatePeer(kPeerVisible);
    }
}

void CControlUI::SetEnabled(bool enabled) {
    if (m_bEnabled == enabled)
        return;
    m_bEnabled = enabled;
    // Enabling also sends kPeerLook, since the look depends on the state.
    UpdatePeer(kPeerEnabled | kPeerLook);
}

void CControlUI::SetFocus() {
    // The flag is set whether or not the control is visible or enabled.
    m_bFocused = true;
    UpdatePeer(kPeerFocus);
}

void CControlUI::SetBkColor(uint32_t argb) {
    m_dwBackColor = argb;
    Invalidate();
}

void CControlUI::SetBkColor2(uint32_t argb) {
    m_dwBackColor2 = argb;
    Invalidate();
}

void CControlUI::SetBorderColor(uint32_t argb) {
    m_dwBorderColor = argb;
    Invalidate();
}

void CControlUI::SetBorderSize(int size) {
    m_nBorderSize = size;
    Invalidate();
}

void CControlUI::SetBorderRound(int round) {
    m_nBorderRound = round;
    Invalidate();
}

void CControlUI::SetBkImage(const CDuiString& image) {
    m_sBkImage = image;
    Invalidate();
}

void CControlUI::SetForeImage(const CDuiString& image) {
    m_sForeImage = image;
    Invalidate();
}

void CControlUI::SetForeColor(uint32_t argb) {
    m_dwForeColor = argb;
    Invalidate();
}

void CControlUI::SetFont(int id) {
    m_iFont = id;
    Invalidate();
}

void CControlUI::SetPos(const DuiRect& rc) {
    DuiRect r = rc;
    // An inverted rectangle collapses to zero size: {10,10,5,20} becomes {10,10,10,20}.
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    // An unchanged rectangle sends no geometry update.
    if (r == m_rcItem)
        return;
    m_rcItem = r;
    UpdatePeer(kPeerGeometry);
}

int CControlUI::Scale(int v) const {
    // Without a manager, lengths pass through unscaled.
    return m_pManager ? m_pManager->GetDPI().Scale(v) : v;
}

int CControlUI::GetFixedWidth() const {
    return Scale(m_cxyFixed.cx);
}
int CControlUI::GetFixedHeight() const {
    return Scale(m_cxyFixed.cy);
}
int CControlUI::GetMinWidth() const {
    return Scale(m_cxyMin.cx);
}
int CControlUI::GetMaxWidth() const {
    return Scale(m_cxyMax.cx);
}
int CControlUI::GetMinHeight() const {
    return Scale(m_cxyMin.cy);
}
int CControlUI::GetMaxHeight() const {
    return Scale(m_cxyMax.cy);
}

void CControlUI::SetFixedWidth(int cx) {
    // Negative widths are stored as 0, which container layouts treat as no fixed width.
    m_cxyFixed.cx = cx < 0 ? 0 : cx;
    NeedParentUpdate();
}

void CControlUI::SetFixedHeight(int cy) {
    m_cxyFixed.cy = cy < 0 ? 0 : cy;
    NeedParentUpdate();
}

DuiRect CControlUI::GetPadding() const {
    return {Scale(m_rcPadding.left), Scale(m_rcPadding.top), Scale(m_rcPadding.right),
            Scale(m_rcPadding.bottom)};
}

void CControlUI::SetPadding(const DuiRect& rc) {
    m_rcPadding = rc;
    NeedParentUpdate();
}

void CControlUI::SetFloatPos(const DuiRect& rc) {
    m_rcFloat = rc;
    // A float position also fixes the size. {10,20,60,50} gives 50 by 30.
    m_cxyFixed.cx = rc.right - rc.left;
    m_cxyFixed.cy = rc.bottom - rc.top;
    NeedParentUpdate();
}

void CControlUI::SetAttribute(const CDuiString& name, const CDuiString& value) {
    if (name == "name") {
        SetName(value);
    } else if (name == "text") {
        SetText(value);
    } else if (name == "tooltip") {
        SetToolTip(value);
    } else if (name == "resourcetext") {
        SetResourceText(parse::Bool(value));
    } else if (name == "visible") {
        SetVisible(parse::Bool(value));
    } else if (name == "enabled") {
        SetEnabled(parse::Bool(value));
    } else if (name == "mouse") {
        SetMouseEnabled(parse::Bool(value));
    } else if (name == "menu") {
        SetContextMenuUsed(parse::Bool(value));
    } else if (name == "float") {
        SetFloat(parse::Bool(value));
    } else if (name == "pos") {
        SetFloatPos(parse::Rect(value));
    } else if (name == "padding") {
        SetPadding(parse::Rect(value));
    } else if (name == "width") {
        SetFixedWidth(parse::Int(value));
    } else if (name == "height") {
        SetFixedHeight(parse::Int(value));
    } else if (name == "minwidth") {
        SetMinWidth(parse::Int(value));
    } else if (name == "maxwidth") {
        SetMaxWidth(parse::Int(value));
    } else if (name == "minheight") {
        SetMinHeight(parse::Int(value));
    } else if (name == "maxheight") {
        SetMaxHeight(parse::Int(value));
    } else if (name == "bkcolor" || name == "bkcolor1") {
        SetBkColor(parse::Color(value));
    } else if (name == "bkcolor2") {
        SetBkColor2(parse::Color(value));
    } else if (name == "bordercolor") {
        SetBorderColor(parse::Color(value));
    } else if (name == "bordersize") {
        SetBorderSize(parse::Int(value));
    } else if (name == "borderround") {
        // Only the cx part of the parsed size is used.
        SetBorderRound(parse::Size(value).cx);
    } else if (name == "bkimage") {
        SetBkImage(value);
    } else if (name == "foreimage") {
        SetForeImage(value);
    } else if (name == "forecolor") {
        SetForeColor(parse::Color(value));
    } else if (name == "font") {
        SetFont(parse::Int(value, -1));
    } else if (name == "userdata") {
        SetUserData(value);
    } else if (name == "cursor") {
        SetCursor(value);
    } else {
        // Unknown names are stored, and a repeated name overwrites the earlier value.
        m_extraAttributes[name] = value;
    }
}

CDuiString CControlUI::GetAttribute(const CDuiString& name) const {
    auto it = m_extraAttributes.find(name);
    return it == m_extraAttributes.end() ? CDuiString() : it->second;
}

void CControlUI::SetAttributeList(const CDuiString& list) {
    size_t i = 0;
    while (i < list.size()) {
        // Whitespace before a name is skipped. The value must start with a quote right after '=',
        // so a="1" b='x' sets both, while a = "1" stops at once.
        while (i < list.size() && (list[i] == ' ' || list[i] == '\t' || list[i] == '\n'))
            ++i;
        size_t eq = list.find('=', i);
        // Parsing stops at the first malformed pair, and the pairs before it stay applied.
        if (eq == CDuiString::npos || eq + 1 >= list.size())
            return;
        char quote = list[eq + 1];
        if (quote != '"' && quote != '\'')
            return;
        size_t end = list.find(quote, eq + 2);
        if (end == CDuiString::npos)
            return;
        SetAttribute(list.substr(i, eq - i), list.substr(eq + 2, end - eq - 2));
        i = end + 1;
    }
}

void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    // Timers are killed when the control moves to a different manager or to none.
    if (m_pManager && m_pManager != manager)
        m_pManager->KillTimer(this);
    m_pManager = manager;
    m_pParent = parent;
    // The inherited visibility is taken before Init, so the peer request sees the parent's state.
    if (init && parent)
        SetInternVisible(parent->IsVisible());
    if (init)
        Init();
}

void CControlUI::Init() {
    // DoInit runs once. Later Init calls only ask for a peer if there is none.
    if (!m_bInited) {
        m_bInited = true;
        DoInit();
    }
    if (m_pManager && !m_pPeer)
        m_pManager->CreatePeer(*this);
}

CControlUI* CControlUI::FindControl(const CDuiString& name) {
    return m_sName == name ? this : nullptr;
}

void CControlUI::Event(TEventUI& event) {
    // Events forwarded to the parent keep their original sender.
    if (!event.pSender)
        event.pSender = this;
    DoEvent(event);
}

void CControlUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
    case UIEVENT_SETFOCUS:
        m_bFocused = true;
        Notify(notify::kSetFocus);
        break;
    case UIEVENT_KILLFOCUS:
        m_bFocused = false;
        Notify(notify::kKillFocus);
        break;
    case UIEVENT_TIMER:
        Notify(notify::kTimer, event.wParam, event.lParam);
        break;
    case UIEVENT_CONTEXTMENU:
        // A context menu bubbles up the parent chain to the first control with the menu flag. It
        // is dropped if no ancestor has the flag.
        if (IsContextMenuUsed())
            Notify(notify::kMenu, event.wParam, event.lParam);
        else if (m_pParent)
            m_pParent->DoEvent(event);
        break;
    default:
        break;
    }
}

bool CControlUI::Activate() {
    return IsVisible() && IsEnabled();
}

void CControlUI::DoPaint(IRenderContext& ctx) {
    PaintBkColor(ctx);
    PaintBkImage(ctx);
    PaintStatusImage(ctx);
    PaintForeImage(ctx);
    PaintText(ctx);
    PaintBorder(ctx);
}

void CControlUI::PaintBkColor(IRenderContext& ctx) {
    // A background colour of 0 means none. A nonzero second colour selects the gradient.
    if (m_dwBackColor == 0)
        return;
    if (m_dwBackColor2 != 0)
        ctx.FillGradient(m_rcItem, m_dwBackColor, m_dwBackColor2, true);
    else
        ctx.FillRect(m_rcItem, m_dwBackColor);
}

void CControlUI::PaintBkImage(IRenderContext& ctx) {
    if (!m_sBkImage.empty())
        ctx.DrawImage(m_rcItem, m_sBkImage);
}

void CControlUI::PaintStatusImage(IRenderContext&) {}

void CControlUI::PaintForeImage(IRenderContext& ctx) {
    if (!m_sForeImage.empty())
        ctx.DrawImage(m_rcItem, m_sForeImage);
}

void CControlUI::PaintText(IRenderContext&) {}

void CControlUI::PaintBorder(IRenderContext& ctx) {
    // A border needs both a positive size and a nonzero colour.
    if (m_nBorderSize > 0 && m_dwBorderColor != 0)
        ctx.DrawFrame(m_rcItem, m_nBorderSize, m_dwBorderColor, m_nBorderRound);
}

void CControlUI::Invalidate() {
    UpdatePeer(kPeerLook);
}

void CControlUI::NeedUpdate() {
    if (m_pManager)
        m_pManager->NeedUpdate();
}

void CControlUI::NeedParentUpdate() {
    // The manager relayouts as a whole, so a parent update is the same request as NeedUpdate.
    NeedUpdate();
}

void CControlUI::SetPeer(std::unique_ptr<IControlPeer> peer) {
    m_pPeer = std::move(peer);
    // A new widget takes the focus only when its control has it (each new
    // widget took it, the last one made kept it, often a hidden one).
    if (m_pPeer)
        m_pPeer->Update(m_bFocused ? kPeerAll : kPeerAll & ~uint32_t{kPeerFocus});
}

// Controls hidden when they were made get their widget when they first show;
// a container's children follow as their visibility is passed down.
void CControlUI::MakePeerOnShow() {
    // A peer is made only after Init, with a manager, and while the control is effectively
    // visible.
    if (!m_pPeer && m_bInited && m_pManager && IsVisible())
        m_pManager->CreatePeer(*this);
}

void CControlUI::UpdatePeer(uint32_t changes) {
    if (m_pPeer)
        m_pPeer->Update(changes);
}

void CControlUI::ReloadText() {
    UpdatePeer(kPeerText);
}

void CControlUI::Notify(const char* type, uintptr_t wParam, intptr_t lParam) {
    // Without a manager the notification is dropped.
    if (m_pManager)
        m_pManager->SendNotify(this, type, wParam, lParam);
}

} // namespace DuiLib
