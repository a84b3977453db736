#pragma once

#include "ui/CProgressUI.h"

namespace zorvek {

// Ring-shaped progress: a full disc in the background colour, a pie in the
// foreground colour from the bottom, clockwise, and a white disc that leaves
// a 10-pixel ring.
class CCircleProgressUI : public DuiLib::CProgressUI {
public:
    static constexpr const char* kClassName = "CircleProgress";
    static constexpr int kRingWidth = 10;
    static constexpr int kStartAngle = 90;

    DuiLib::CDuiString GetClass() const override { return kClassName; }
    void* GetInterface(const DuiLib::CDuiString& name) override;
    // Sweep in whole degrees: value / (max - min) * 360, truncated; 0 for an
    // empty range.
    int SweepAngle() const;

    void PaintBkColor(DuiLib::IRenderContext& ctx) override;
    void PaintStatusImage(DuiLib::IRenderContext& ctx) override;
    void PaintForeImage(DuiLib::IRenderContext&) override {}
    bool IsSelfDrawn() const override { return true; }
};

} // namespace zorvek
