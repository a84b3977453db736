#pragma once

#include "ui/CControlUI.h"

namespace DuiLib {

// Colour picker: a hue (across) by saturation (down) field above a
// brightness bar. Picking raises "colorchanged"; SetSelectColor from code
// raises nothing. Keys: left and right move the hue, up and down the
// saturation, Page Up and Page Down the brightness.
class CColorPaletteUI : public CControlUI {
public:
    CDuiString GetClass() const override;
    void* GetInterface(const CDuiString& name) override;

    uint32_t GetSelectColor() const { return m_dwSelectColor; }
    void SetSelectColor(uint32_t argb);
    int GetPaletteHeight() const { return Scale(m_nPaletteHeight); }
    int GetBarHeight() const { return Scale(m_nBarHeight); }
    // Colour of hue h (0..359), saturation s and brightness b (0..255), opaque.
    static uint32_t HsbToArgb(int h, int s, int b);
    // Picks at a window point (field or bar) and raises "colorchanged".
    void PickAt(DuiPoint pt);

    void DoEvent(TEventUI& event) override;
    void DoPaint(IRenderContext& ctx) override;
    void SetAttribute(const CDuiString& name, const CDuiString& value) override;
    bool IsSelfDrawn() const override { return true; }
    bool IsTabStop() const override { return true; }

private:
    void FromColor(uint32_t argb);
    // Moves the picked colour by a key; false for other keys.
    bool StepByKey(int key);

    uint32_t m_dwSelectColor = 0xFFFF0000;
    int m_nHue = 0;
    int m_nSat = 255;
    int m_nBright = 255;
    int m_nPaletteHeight = 120;
    int m_nBarHeight = 12;
    bool m_bDragging = false;
};

} // namespace DuiLib
