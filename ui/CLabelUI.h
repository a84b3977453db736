/*
 * Declares the label control: text colours, unscaled padding and DrawText style flags, settable
 * directly or through attributes. CurrentTextColor is virtual, so subclasses can choose the colour
 * by state.
 */
#pragma once

#include "ui/CControlUI.h"

namespace DuiLib {

// Text with colour, font, alignment and inset.
class CLabelUI : public CControlUI {
public:
    CDuiString GetClass() const override;
    void* GetInterface(const CDuiString& name) override;

    uint32_t GetTextColor() const { return m_dwTextColor; }
    void SetTextColor(uint32_t argb);
    uint32_t GetDisabledTextColor() const { return m_dwDisabledTextColor; }
    void SetDisabledTextColor(uint32_t argb);
    DuiRect GetTextPadding() const; // scaled
    void SetTextPadding(const DuiRect& rc);
    unsigned GetTextStyle() const { return m_uTextStyle; }
    void SetTextStyle(unsigned style);
    void SetAttribute(const CDuiString& name, const CDuiString& value) override;
    void PaintText(IRenderContext& ctx) override;
    bool IsSelfDrawn() const override { return true; }

protected:
    // Colour the text is drawn with in the current state.
    virtual uint32_t CurrentTextColor() const;

    // 0 means no colour set; painting then uses a default colour.
    uint32_t m_dwTextColor = 0;
    uint32_t m_dwDisabledTextColor = 0;
    DuiRect m_rcTextPadding;
    // Starts vertically centred on a single line.
    unsigned m_uTextStyle = DT_VCENTER | DT_SINGLELINE;
};

} // namespace DuiLib
