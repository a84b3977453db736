#pragma once

#include "ui/CButtonUI.h"

namespace zorvek {

// Button showing a picture larger than itself; dragging pans the visible
// part of the picture. The visible part never leaves the picture.
class CHandImgSelectButtonUI : public DuiLib::CButtonUI {
public:
    static constexpr const char* kClassName = "HandImgSelectButton";

    DuiLib::CDuiString GetClass() const override { return kClassName; }
    void* GetInterface(const DuiLib::CDuiString& name) override;

    // Sets the picture; its size is read from the file.
    void SetHandImage(const DuiLib::CDuiString& image);
    // The same with a known picture size (tests, generated pictures).
    void SetHandImage(const DuiLib::CDuiString& image, DuiLib::DuiSize size);
    const DuiLib::CDuiString& GetDrawString() const { return m_sDraw; }
    const DuiLib::DuiRect& GetSource() const { return m_rcSource; }
    DuiLib::DuiSize GetImageSize() const { return m_szImage; }
    bool IsDragging() const { return m_bDrag; }
    // Platform cursor id of the "cursor" attribute (32512 arrow when unknown).
    int GetCursorId() const { return m_nCursor; }
    static int CursorIdFromName(const DuiLib::CDuiString& name);

    void SetPos(const DuiLib::DuiRect& rc) override;
    void SetAttribute(const DuiLib::CDuiString& name, const DuiLib::CDuiString& value) override;
    void DoEvent(DuiLib::TEventUI& event) override;
    void PaintStatusImage(DuiLib::IRenderContext& ctx) override;
    bool HasImages() const override { return true; }

private:
    void UpdateDrawString();
    void Pan(int dx, int dy);
    static void PanAxis(int d, int extent, int& low, int& high);

    DuiLib::CDuiString m_sImage;
    DuiLib::CDuiString m_sDraw;
    DuiLib::DuiSize m_szImage;
    DuiLib::DuiRect m_rcSource;
    bool m_bDrag = false;
    bool m_bLarge = false;
    DuiLib::DuiPoint m_ptLast;
    int m_nCursor = 32512;
};

} // namespace zorvek
