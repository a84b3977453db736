#pragma once

#include "ui/CControlUI.h"

#include <vector>

namespace DuiLib {

// A control with children. The container owns its children: removing one
// deletes it unless told otherwise. The plain container gives every child
// its whole inner rectangle; the layouts arrange them.
class CContainerUI : public CControlUI {
public:
    CContainerUI() = default;
    ~CContainerUI() override;

    CDuiString GetClass() const override;
    void* GetInterface(const CDuiString& name) override;

    virtual bool Add(CControlUI* control);
    virtual bool AddAt(CControlUI* control, int index);
    // Removes a child; deletes it unless doNotDestroy.
    virtual bool Remove(CControlUI* control, bool doNotDestroy = false);
    virtual bool RemoveAt(int index, bool doNotDestroy = false);
    virtual void RemoveAll();
    int GetCount() const { return static_cast<int>(m_items.size()); }
    CControlUI* GetItemAt(int index) const;
    int GetItemIndex(CControlUI* control) const;
    bool SetItemIndex(CControlUI* control, int index);

    DuiRect GetInset() const; // scaled
    void SetInset(const DuiRect& rc);
    int GetChildPadding() const; // scaled
    void SetChildPadding(int padding);
    bool IsVScrollBar() const { return m_bVScroll; }
    bool IsHScrollBar() const { return m_bHScroll; }
    void SetAutoDestroy(bool on) { m_bAutoDestroy = on; }

    void SetVisible(bool visible = true) override;
    void SetInternVisible(bool visible = true) override;
    void SetEnabled(bool enabled = true) override;
    void SetPos(const DuiRect& rc) override;
    void SetAttribute(const CDuiString& name, const CDuiString& value) override;
    void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
    CControlUI* FindControl(const CDuiString& name) override;
    void ReloadText() override;
    // Size the children need inside this container (for scrolling backends).
    DuiSize GetContentSize() const { return m_szContent; }

protected:
    // Rectangle left for the children: the item rectangle minus the inset.
    DuiRect InnerRect(const DuiRect& rc) const;
    // Places floating children relative to this container.
    void PlaceFloat(CControlUI* child, const DuiRect& rc);
    void SetContentSize(DuiSize size) { m_szContent = size; }
    // Lays the children out in a row (horizontal) or a column; fixed sizes
    // first, the rest share what is left.
    void ArrangeLinear(bool horizontal);

    std::vector<CControlUI*> m_items;
    DuiRect m_rcInset;
    int m_iChildPadding = 0;
    bool m_bVScroll = false;
    bool m_bHScroll = false;
    bool m_bAutoDestroy = true;
    DuiSize m_szContent;

private:
    void Detach(CControlUI* control);
};

} // namespace DuiLib
