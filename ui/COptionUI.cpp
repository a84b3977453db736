/*
 * Implements a selectable button whose group membership is recorded in its paint manager, so the
 * manager can list the members of a group. Registration follows the option through SetManager,
 * SetGroup and destruction. Selected updates the state and the peer, unselects the other group
 * members, shows any bound tab page and notifies. Painting and text colour switch to the selected
 * variants only when those are set.
 */
#include "ui/COptionUI.h"

#include "ui/CPaintManagerUI.h"
#include "ui/CTabLayoutUI.h"
#include "ui/UiParse.h"

namespace DuiLib {

COptionUI::~COptionUI() {
    // Leaves its manager's group so the group keeps no pointer to a destroyed option.
    if (m_pManager && !m_sGroupName.empty())
        m_pManager->RemoveOptionGroup(m_sGroupName, this);
}

CDuiString COptionUI::GetClass() const {
    return "Option";
}

void* COptionUI::GetInterface(const CDuiString& name) {
    if (name == "Option")
        return this;
    return CButtonUI::GetInterface(name);
}

void COptionUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    // Moving to another manager leaves the old group first; re-registering with the same manager
    // is harmless because AddOptionGroup ignores duplicates.
    if (m_pManager && m_pManager != manager && !m_sGroupName.empty())
        m_pManager->RemoveOptionGroup(m_sGroupName, this);
    CButtonUI::SetManager(manager, parent, init);
    if (manager && !m_sGroupName.empty())
        manager->AddOptionGroup(m_sGroupName, this);
}

void COptionUI::SetGroup(const CDuiString& group) {
    if (group == m_sGroupName)
        return;
    if (m_pManager && !m_sGroupName.empty())
        m_pManager->RemoveOptionGroup(m_sGroupName, this);
    m_sGroupName = group;
    if (m_pManager && !m_sGroupName.empty())
        m_pManager->AddOptionGroup(m_sGroupName, this);
    Selected(m_bSelected, false);
}

void COptionUI::SelectBoundTab() {
    // Binding needs a manager, a tab name and a non-negative index; -1 is both the default and the
    // value of an unparsable bindtabindex. A control with that name that is not a tab layout is
    // ignored.
    if (!m_pManager || m_sBindTabLayoutName.empty() || m_iBindTabIndex < 0)
        return;
    if (auto* tab = dynamic_cast<CTabLayoutUI*>(m_pManager->FindControl(m_sBindTabLayoutName)))
        tab->SelectItem(m_iBindTabIndex);
}

void COptionUI::Selected(bool selected, bool trigger) {
    if (m_bSelected == selected)
        return;
    m_bSelected = selected;
    UpdatePeer(kPeerValue | kPeerLook);
    if (m_bSelected && m_pManager && !m_sGroupName.empty()) {
        if (const auto* group = m_pManager->GetOptionGroup(m_sGroupName)) {
            auto members = *group; // unselecting may change the group
            // Each other member is unselected with the same trigger flag, and it raises no
            // notification itself because it is grouped and now unselected.
            for (CControlUI* other : members)
                if (other != this)
                    if (auto* option = dynamic_cast<COptionUI*>(other))
                        option->Selected(false, trigger);
        }
    }
    if (m_bSelected)
        SelectBoundTab();
    // For example, in a group of A and B, selecting B notifies for B only, while A's unselection
    // stays silent.
    if (trigger && (m_bSelected || m_sGroupName.empty()))
        Notify(notify::kSelectChanged);
}

bool COptionUI::Activate() {
    if (!CButtonUI::Activate())
        return false;
    // Clicking an ungrouped option toggles it, while clicking a grouped one only selects it, so a
    // click never unselects a grouped option.
    Selected(m_sGroupName.empty() ? !m_bSelected : true);
    return true;
}

void COptionUI::SetSelectedImage(const CDuiString& image) {
    m_sSelectedImage = image;
    Invalidate();
}

void COptionUI::SetSelectedHotImage(const CDuiString& image) {
    m_sSelectedHotImage = image;
    Invalidate();
}

void COptionUI::SetSelectedBkColor(uint32_t argb) {
    m_dwSelectedBkColor = argb;
    Invalidate();
}

void COptionUI::SetSelectedTextColor(uint32_t argb) {
    m_dwSelectedTextColor = argb;
    Invalidate();
}

bool COptionUI::HasImages() const {
    return CButtonUI::HasImages() || !m_sSelectedImage.empty();
}

uint32_t COptionUI::CurrentTextColor() const {
    // A zero colour counts as unset here and in PaintBkColor, so fully transparent black cannot
    // serve as a selected colour.
    if (m_bSelected && m_dwSelectedTextColor)
        return m_dwSelectedTextColor;
    return CButtonUI::CurrentTextColor();
}

void COptionUI::PaintBkColor(IRenderContext& ctx) {
    if (m_bSelected && m_dwSelectedBkColor)
        ctx.FillRect(m_rcItem, m_dwSelectedBkColor);
    else
        CButtonUI::PaintBkColor(ctx);
}

void COptionUI::PaintStatusImage(IRenderContext& ctx) {
    // The selected images replace the base button's status images rather than layering over them;
    // the hot variant is used only while hot and when set.
    if (m_bSelected && !m_sSelectedImage.empty()) {
        const CDuiString& image =
            (m_bHot && !m_sSelectedHotImage.empty()) ? m_sSelectedHotImage : m_sSelectedImage;
        ctx.DrawImage(m_rcItem, image);
        if (!m_sSelectedForeImage.empty())
            ctx.DrawImage(m_rcItem, m_sSelectedForeImage);
        return;
    }
    CButtonUI::PaintStatusImage(ctx);
}

void COptionUI::SetAttribute(const CDuiString& name, const CDuiString& value) {
    // selected is applied with trigger off, so loading a layout raises no selectchanged.
    if (name == "group")
        SetGroup(value);
    else if (name == "selected")
        Selected(parse::Bool(value), false);
    else if (name == "selectedimage")
        SetSelectedImage(value);
    else if (name == "selectedhotimage")
        SetSelectedHotImage(value);
    else if (name == "selectedforeimage")
        m_sSelectedForeImage = value;
    else if (name == "selectedbkcolor")
        SetSelectedBkColor(parse::Color(value));
    else if (name == "selectedtextcolor")
        SetSelectedTextColor(parse::Color(value));
    else if (name == "bindtablayoutname")
        SetBindTabLayoutName(value);
    else if (name == "bindtabindex")
        SetBindTabLayoutIndex(parse::Int(value, -1));
    else
        CButtonUI::SetAttribute(name, value);
}

} // namespace DuiLib
