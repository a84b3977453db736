#pragma once

#include "ui/IControlPeer.h"
#include "ui/IRenderContext.h"
#include "ui/UiTypes.h"

#include <map>
#include <memory>

namespace DuiLib {

class CPaintManagerUI;

// Base of every control: name, text, look, geometry, state and attributes.
// A control keeps all of its state itself (that is the headless backend); a
// peer attached by the windowing backend mirrors it on screen. Not
// thread-safe: use on the user-interface thread.
class CControlUI {
public:
    CControlUI();
    virtual ~CControlUI();
    CControlUI(const CControlUI&) = delete;
    CControlUI& operator=(const CControlUI&) = delete;

    // Class name as the layouts write it ("Control", "Button", ...).
    virtual CDuiString GetClass() const;
    // DuiLib-style interface query by class name; null when not of that kind.
    virtual void* GetInterface(const CDuiString& name);

    const CDuiString& GetName() const { return m_sName; }
    void SetName(const CDuiString& name) { m_sName = name; }

    // Text. GetText answers the language text when the stored text is a key
    // of the loaded language file (and the resource-text flag is on).
    virtual CDuiString GetText() const;
    virtual void SetText(const CDuiString& text);
    const CDuiString& GetRawText() const { return m_sText; }
    void SetResourceText(bool on);
    bool IsResourceText() const { return m_bResourceText; }
    CDuiString GetToolTip() const;
    const CDuiString& GetRawToolTip() const { return m_sToolTip; }
    void SetToolTip(const CDuiString& tip);

    // Visibility: own flag and the flag inherited from hidden parents.
    virtual bool IsVisible() const { return m_bVisible && m_bInternVisible; }
    bool IsOwnVisible() const { return m_bVisible; }
    virtual void SetVisible(bool visible = true);
    virtual void SetInternVisible(bool visible = true);
    virtual bool IsEnabled() const { return m_bEnabled; }
    virtual void SetEnabled(bool enabled = true);
    bool IsMouseEnabled() const { return m_bMouseEnabled; }
    void SetMouseEnabled(bool on) { m_bMouseEnabled = on; }
    bool IsContextMenuUsed() const { return m_bMenuUsed; }
    void SetContextMenuUsed(bool on) { m_bMenuUsed = on; }
    bool IsFocused() const { return m_bFocused; }
    virtual void SetFocus();
    // A control that draws itself and works with keys as well as the mouse:
    // Tab reaches it (buttons, edits, combos and sliders always).
    virtual bool IsTabStop() const { return false; }

    // Colours and images.
    uint32_t GetBkColor() const { return m_dwBackColor; }
    void SetBkColor(uint32_t argb);
    uint32_t GetBkColor2() const { return m_dwBackColor2; }
    void SetBkColor2(uint32_t argb);
    uint32_t GetBorderColor() const { return m_dwBorderColor; }
    void SetBorderColor(uint32_t argb);
    int GetBorderSize() const { return m_nBorderSize; }
    void SetBorderSize(int size);
    int GetBorderRound() const { return m_nBorderRound; }
    void SetBorderRound(int round);
    const CDuiString& GetBkImage() const { return m_sBkImage; }
    void SetBkImage(const CDuiString& image);
    const CDuiString& GetForeImage() const { return m_sForeImage; }
    virtual void SetForeImage(const CDuiString& image);
    uint32_t GetForeColor() const { return m_dwForeColor; }
    void SetForeColor(uint32_t argb);
    int GetFont() const { return m_iFont; }
    void SetFont(int id);
    const CDuiString& GetCursor() const { return m_sCursor; }
    void SetCursor(const CDuiString& cursor) { m_sCursor = cursor; }

    // Geometry in window coordinates (unscaled sizes are scaled by the
    // manager's DPI when the layout runs).
    const DuiRect& GetPos() const { return m_rcItem; }
    virtual void SetPos(const DuiRect& rc);
    int GetFixedWidth() const;  // scaled
    int GetFixedHeight() const; // scaled
    void SetFixedWidth(int cx);
    void SetFixedHeight(int cy);
    int GetMinWidth() const;
    int GetMaxWidth() const;
    int GetMinHeight() const;
    int GetMaxHeight() const;
    void SetMinWidth(int cx) { m_cxyMin.cx = cx; }
    void SetMaxWidth(int cx) { m_cxyMax.cx = cx; }
    void SetMinHeight(int cy) { m_cxyMin.cy = cy; }
    void SetMaxHeight(int cy) { m_cxyMax.cy = cy; }
    DuiRect GetPadding() const; // scaled
    void SetPadding(const DuiRect& rc);
    bool IsFloat() const { return m_bFloat; }
    void SetFloat(bool on) { m_bFloat = on; }
    const DuiRect& GetFloatPos() const { return m_rcFloat; } // unscaled, parent-relative
    void SetFloatPos(const DuiRect& rc);

    // Caller data.
    const CDuiString& GetUserData() const { return m_sUserData; }
    void SetUserData(const CDuiString& data) { m_sUserData = data; }
    uintptr_t GetTag() const { return m_pTag; }
    void SetTag(uintptr_t tag) { m_pTag = tag; }

    // Attributes as the layouts write them. Unknown names are kept and can be
    // read back with GetAttribute.
    virtual void SetAttribute(const CDuiString& name, const CDuiString& value);
    CDuiString GetAttribute(const CDuiString& name) const;
    // Parses name="value" pairs (single or double quotes).
    void SetAttributeList(const CDuiString& list);

    // Tree.
    CPaintManagerUI* GetManager() const { return m_pManager; }
    CControlUI* GetParent() const { return m_pParent; }
    virtual void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true);
    // Depth-first search of this control and its children (containers).
    virtual CControlUI* FindControl(const CDuiString& name);
    virtual void Init();
    virtual void DoInit() {}

    // Input and activation.
    void Event(TEventUI& event);
    virtual void DoEvent(TEventUI& event);
    // A click from code or user; false when disabled or hidden.
    virtual bool Activate();

    // Painting (backends that let the control draw itself call DoPaint).
    virtual void DoPaint(IRenderContext& ctx);
    virtual void PaintBkColor(IRenderContext& ctx);
    virtual void PaintBkImage(IRenderContext& ctx);
    virtual void PaintStatusImage(IRenderContext& ctx);
    virtual void PaintForeImage(IRenderContext& ctx);
    virtual void PaintText(IRenderContext& ctx);
    virtual void PaintBorder(IRenderContext& ctx);
    // True for controls whose look is drawn by DoPaint rather than by a
    // native widget of the backend.
    virtual bool IsSelfDrawn() const { return false; }
    // True for a container that paints its children itself (a device
    // picture with its key and light buttons): a backend gives the children
    // no widgets of their own and repaints only where a child changed.
    virtual bool PaintsChildren() const { return false; }

    void Invalidate();
    void NeedUpdate();
    void NeedParentUpdate();

    // Backend peer (owned). Null without a windowing backend.
    IControlPeer* GetPeer() const { return m_pPeer.get(); }
    void SetPeer(std::unique_ptr<IControlPeer> peer);
    void UpdatePeer(uint32_t changes);
    // Makes the peer of a control that shows for the first time.
    void MakePeerOnShow();

    // Language switch: texts are resolved again.
    virtual void ReloadText();

protected:
    // Sends a notification through the manager (nothing without one).
    void Notify(const char* type, uintptr_t wParam = 0, intptr_t lParam = 0);
    // Scales a length by the manager's DPI.
    int Scale(int v) const;

    CPaintManagerUI* m_pManager = nullptr;
    CControlUI* m_pParent = nullptr;
    CDuiString m_sName;
    CDuiString m_sText;
    CDuiString m_sToolTip;
    CDuiString m_sUserData;
    CDuiString m_sCursor;
    uintptr_t m_pTag = 0;
    bool m_bVisible = true;
    bool m_bInternVisible = true;
    bool m_bEnabled = true;
    bool m_bMouseEnabled = true;
    bool m_bMenuUsed = false;
    bool m_bFocused = false;
    bool m_bResourceText = true;
    bool m_bFloat = false;
    bool m_bInited = false;
    uint32_t m_dwBackColor = 0;
    uint32_t m_dwBackColor2 = 0;
    uint32_t m_dwBorderColor = 0;
    uint32_t m_dwForeColor = 0;
    int m_nBorderSize = 0;
    int m_nBorderRound = 0;
    int m_iFont = -1;
    CDuiString m_sBkImage;
    CDuiString m_sForeImage;
    DuiRect m_rcItem;
    DuiRect m_rcPadding;
    DuiRect m_rcFloat;
    DuiSize m_cxyFixed;
    DuiSize m_cxyMin;
    DuiSize m_cxyMax{9999, 9999};

private:
    std::map<CDuiString, CDuiString> m_extraAttributes;
    std::unique_ptr<IControlPeer> m_pPeer;
};

} // namespace DuiLib
