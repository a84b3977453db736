#pragma once

#include "ui/CLabelUI.h"

namespace DuiLib {

// Bar showing a value between a minimum and a maximum.
class CProgressUI : public CLabelUI {
public:
    CDuiString GetClass() const override;
    void* GetInterface(const CDuiString& name) override;

    int GetMinValue() const { return m_nMin; }
    void SetMinValue(int min);
    int GetMaxValue() const { return m_nMax; }
    void SetMaxValue(int max);
    int GetValue() const { return m_nValue; }
    // Kept within the range; from code it raises nothing.
    virtual void SetValue(int value);
    bool IsHorizontal() const { return m_bHorizontal; }
    void SetHorizontal(bool on) {
        m_bHorizontal = on;
        Invalidate();
    }

    void SetAttribute(const CDuiString& name, const CDuiString& value) override;
    void PaintStatusImage(IRenderContext& ctx) override;
    void PaintForeImage(IRenderContext&) override {}
    bool IsSelfDrawn() const override { return false; }

protected:
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nValue = 0;
    bool m_bHorizontal = true;
};

} // namespace DuiLib
