#pragma once

#include "ui/CLabelUI.h"

namespace DuiLib {

// Push button with status images (normal, hot, pushed, focused, disabled)
// and status text colours. Activation raises "click".
class CButtonUI : public CLabelUI {
public:
    CDuiString GetClass() const override;
    void* GetInterface(const CDuiString& name) override;

    bool Activate() override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(const CDuiString& name, const CDuiString& value) override;
    void PaintStatusImage(IRenderContext& ctx) override;
    void PaintBkColor(IRenderContext& ctx) override;

    const CDuiString& GetNormalImage() const { return m_sNormalImage; }
    void SetNormalImage(const CDuiString& image);
    const CDuiString& GetHotImage() const { return m_sHotImage; }
    void SetHotImage(const CDuiString& image);
    const CDuiString& GetPushedImage() const { return m_sPushedImage; }
    void SetPushedImage(const CDuiString& image);
    const CDuiString& GetDisabledImage() const { return m_sDisabledImage; }
    void SetDisabledImage(const CDuiString& image);
    const CDuiString& GetHotForeImage() const { return m_sHotForeImage; }
    void SetHotTextColor(uint32_t argb) { m_dwHotTextColor = argb; }
    uint32_t GetHotTextColor() const { return m_dwHotTextColor; }
    void SetHotBkColor(uint32_t argb) { m_dwHotBkColor = argb; }
    uint32_t GetHotBkColor() const { return m_dwHotBkColor; }
    // True when the button has any status image (the backend then lets it
    // draw itself instead of showing a plain push button).
    virtual bool HasImages() const;

    bool IsHot() const { return m_bHot; }
    bool IsPushed() const { return m_bPushed; }
    bool IsCaptured() const { return m_bCaptured; }
    void SetHot(bool hot);

protected:
    uint32_t CurrentTextColor() const override;

    CDuiString m_sNormalImage;
    CDuiString m_sHotImage;
    CDuiString m_sPushedImage;
    CDuiString m_sFocusedImage;
    CDuiString m_sDisabledImage;
    CDuiString m_sHotForeImage;
    uint32_t m_dwHotTextColor = 0;
    uint32_t m_dwPushedTextColor = 0;
    uint32_t m_dwHotBkColor = 0;
    uint32_t m_dwPushedBkColor = 0;
    bool m_bHot = false;
    bool m_bPushed = false;
    bool m_bCaptured = false;
};

} // namespace DuiLib
