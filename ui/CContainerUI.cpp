/*
 * Owns a vector of child controls and passes manager, visibility, text reloads and name searches
 * down the tree. A removed child is deleted when auto-destroy is on and the caller did not ask to
 * keep it. Otherwise it is detached from its peers and its manager and handed back. SetPos gives
 * each visible child the whole inner rectangle minus its padding, while ArrangeLinear splits one
 * axis among the children. Both record a content size. Insets, paddings and fixed sizes are stored
 * unscaled and scaled when read.
 */
#include "ui/CContainerUI.h"

#include "ui/CPaintManagerUI.h"
#include "ui/LinearLayout.h"
#include "ui/UiParse.h"

#include <algorithm>

namespace DuiLib {

CContainerUI::~CContainerUI() {
    // Children go first: their peers live inside this control's peer.
    auto items = std::move(m_items);
    m_items.clear();
    for (CControlUI* child : items)
        delete child;
}

CDuiString CContainerUI::GetClass() const {
    return "Container";
}

void* CContainerUI::GetInterface(const CDuiString& name) {
    if (name == "Container" || name == "IContainer")
        return this;
    return CControlUI::GetInterface(name);
}

bool CContainerUI::Add(CControlUI* control) {
    return AddAt(control, static_cast<int>(m_items.size()));
}

bool CContainerUI::AddAt(CControlUI* control, int index) {
    // The index may equal GetCount(), which appends. A null control, an index out of range or the
    // container itself is refused.
    if (!control || index < 0 || index > GetCount() || control == this)
        return false;
    // A control already in the list is refused, so each child appears once.
    if (std::find(m_items.begin(), m_items.end(), control) != m_items.end())
        return false;
    m_items.insert(m_items.begin() + index, control);
    // A child is initialised here only if this container already is. Otherwise it gets initialised
    // later, when SetManager runs on the container with init.
    control->SetManager(m_pManager, this, m_bInited);
    NeedUpdate();
    return true;
}

void CContainerUI::Detach(CControlUI* control) {
    // A kept control leaves the window: its peer (and its children's) go.
    control->SetPeer(nullptr);
    // The recursion drops the peers of a whole subtree, deepest containers included.
    if (auto* container = dynamic_cast<CContainerUI*>(control))
        for (CControlUI* child : container->m_items)
            container->Detach(child);
}

bool CContainerUI::Remove(CControlUI* control, bool doNotDestroy) {
    auto it = std::find(m_items.begin(), m_items.end(), control);
    if (it == m_items.end())
        return false;
    m_items.erase(it);
    // A kept control loses its peer, is reaped from the manager, and is left with no manager or
    // parent, so the caller owns it and may add it elsewhere.
    if (doNotDestroy || !m_bAutoDestroy) {
        Detach(control);
        if (m_pManager)
            m_pManager->ReapControl(control);
        control->SetManager(nullptr, nullptr, false);
    } else {
        // The deleted child's own destructor reaps it from the manager.
        delete control;
    }
    NeedUpdate();
    return true;
}

bool CContainerUI::RemoveAt(int index, bool doNotDestroy) {
    CControlUI* control = GetItemAt(index);
    // An out-of-range index gives null, so the call returns false without touching the list.
    return control ? Remove(control, doNotDestroy) : false;
}

void CContainerUI::RemoveAll() {
    // Unlike Remove, this has no per-call keep option, and only m_bAutoDestroy decides between
    // deleting and detaching each child.
    auto items = std::move(m_items);
    m_items.clear();
    for (CControlUI* child : items) {
        if (m_bAutoDestroy) {
            delete child;
        } else {
            Detach(child);
            child->SetManager(nullptr, nullptr, false);
        }
    }
    NeedUpdate();
}

CControlUI* CContainerUI::GetItemAt(int index) const {
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_items[static_cast<size_t>(index)];
}

int CContainerUI::GetItemIndex(CControlUI* control) const {
    auto it = std::find(m_items.begin(), m_items.end(), control);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

bool CContainerUI::SetItemIndex(CControlUI* control, int index) {
    int current = GetItemIndex(control);
    // The target index must name an existing slot. The control is erased and then reinserted, so
    // moving A to 2 in [A,B,C] gives [B,C,A].
    if (current < 0 || index < 0 || index >= GetCount())
        return false;
    m_items.erase(m_items.begin() + current);
    m_items.insert(m_items.begin() + index, control);
    NeedUpdate();
    return true;
}

DuiRect CContainerUI::GetInset() const {
    return {Scale(m_rcInset.left), Scale(m_rcInset.top), Scale(m_rcInset.right),
            Scale(m_rcInset.bottom)};
}

void CContainerUI::SetInset(const DuiRect& rc) {
    m_rcInset = rc;
    NeedUpdate();
}

int CContainerUI::GetChildPadding() const {
    return Scale(m_iChildPadding);
}

void CContainerUI::SetChildPadding(int padding) {
    m_iChildPadding = padding;
    NeedUpdate();
}

void CContainerUI::SetVisible(bool visible) {
    bool was = IsVisible();
    CControlUI::SetVisible(visible);
    // Children are told only when the effective visibility flips. Hiding a container that its
    // parent already hides leaves the children untouched.
    if (was != IsVisible())
        for (CControlUI* child : m_items)
            child->SetInternVisible(IsVisible());
}

void CContainerUI::SetInternVisible(bool visible) {
    CControlUI::SetInternVisible(visible);
    // Children receive IsVisible(), not the argument, so they stay hidden when this container's
    // own flag is off, even if its parent shows.
    for (CControlUI* child : m_items)
        child->SetInternVisible(IsVisible());
}

void CContainerUI::SetEnabled(bool enabled) {
    CControlUI::SetEnabled(enabled);
    // Children keep their own flag; the backend shows them through the parent.
}

DuiRect CContainerUI::InnerRect(const DuiRect& rc) const {
    DuiRect inset = GetInset();
    return {rc.left + inset.left, rc.top + inset.top, rc.right - inset.right,
            rc.bottom - inset.bottom};
}

void CContainerUI::PlaceFloat(CControlUI* child, const DuiRect& rc) {
    // The float rectangle is unscaled and relative to the container's item rectangle. Only its
    // left and top are used, and the size comes from the scaled fixed width and height. At scale
    // 1.5 with rc.left 100, float left 10 and fixed width 40, the child spans 115 to 175.
    const DuiRect& f = child->GetFloatPos();
    int w = child->GetFixedWidth();
    int h = child->GetFixedHeight();
    int left = rc.left + Scale(f.left);
    int top = rc.top + Scale(f.top);
    child->SetPos({left, top, left + w, top + h});
}

void CContainerUI::SetPos(const DuiRect& rc) {
    // The base class clamps and stores the rectangle, and the children are placed even when it did
    // not change.
    CControlUI::SetPos(rc);
    DuiRect inner = InnerRect(m_rcItem);
    for (CControlUI* child : m_items) {
        if (!child->IsVisible())
            continue;
        if (child->IsFloat()) {
            PlaceFloat(child, m_rcItem);
            continue;
        }
        DuiRect pad = child->GetPadding();
        DuiRect r{inner.left + pad.left, inner.top + pad.top, inner.right - pad.right,
                  inner.bottom - pad.bottom};
        // A positive fixed size overrides the fill. With an inner left of 0, a padding left of 10
        // and a fixed width of 50, the child gets 10 to 60.
        if (child->GetFixedWidth() > 0)
            r.right = r.left + child->GetFixedWidth();
        if (child->GetFixedHeight() > 0)
            r.bottom = r.top + child->GetFixedHeight();
        child->SetPos(r);
    }
    // A plain container reports its inner size as its content size.
    SetContentSize({inner.Width(), inner.Height()});
}

void CContainerUI::ArrangeLinear(bool horizontal) {
    DuiRect inner = InnerRect(m_rcItem);
    int used = 0;
    // Slots are indexed by child position, and used receives the length taken along the main axis.
    auto slots = DistributeLinear(m_items, horizontal ? inner.left : inner.top,
                                  horizontal ? inner.Width() : inner.Height(), GetChildPadding(),
                                  horizontal, &used);
    int crossLength = horizontal ? inner.Height() : inner.Width();
    int crossUsed = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        CControlUI* child = m_items[i];
        if (!child->IsVisible())
            continue;
        if (child->IsFloat()) {
            PlaceFloat(child, m_rcItem);
            continue;
        }
        DuiRect pad = child->GetPadding();
        int before = horizontal ? pad.top : pad.left;
        int after = horizontal ? pad.bottom : pad.right;
        int fixed = horizontal ? child->GetFixedHeight() : child->GetFixedWidth();
        // On the cross axis a child takes its fixed size or fills the rest. With horizontal
        // layout, an inner height of 100 and paddings of 5 and 5, it gets 90, starting 5 below the
        // top.
        int size = fixed > 0 ? fixed : crossLength - before - after;
        crossUsed = std::max(crossUsed, size + before + after);
        int start = (horizontal ? inner.top : inner.left) + before;
        const LinearSlot& slot = slots[i];
        child->SetPos(horizontal
                          ? DuiRect{slot.start, start, slot.start + slot.size, start + size}
                          : DuiRect{start, slot.start, start + size, slot.start + slot.size});
    }
    // The content's cross length is never smaller than the inner rectangle's.
    crossUsed = std::max(crossUsed, crossLength);
    SetContentSize(horizontal ? DuiSize{used, crossUsed} : DuiSize{crossUsed, used});
}

void CContainerUI::SetAttribute(const CDuiString& name, const CDuiString& value) {
    if (name == "inset") {
        SetInset(parse::Rect(value));
    } else if (name == "childpadding") {
        SetChildPadding(parse::Int(value));
    } else if (name == "vscrollbar") {
        m_bVScroll = parse::Bool(value);
    } else if (name == "hscrollbar") {
        m_bHScroll = parse::Bool(value);
    } else if (name == "autodestroy") {
        m_bAutoDestroy = parse::Bool(value);
    } else {
        // Names not handled here go to CControlUI, which keeps unknown ones for GetAttribute.
        CControlUI::SetAttribute(name, value);
    }
}

void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    // The control itself is set up first, then each child with this container as its parent.
    CControlUI::SetManager(manager, parent, init);
    for (CControlUI* child : m_items)
        child->SetManager(manager, this, init);
}

CControlUI* CContainerUI::FindControl(const CDuiString& name) {
    // The search is depth-first, checking this control before its children, and the first match
    // wins.
    if (CControlUI* self = CControlUI::FindControl(name))
        return self;
    for (CControlUI* child : m_items)
        if (CControlUI* found = child->FindControl(name))
            return found;
    return nullptr;
}

void CContainerUI::ReloadText() {
    CControlUI::ReloadText();
    for (CControlUI* child : m_items)
        child->ReloadText();
}

} // namespace DuiLib
