#pragma once

#include "ui/CButtonUI.h"

namespace zorvek {

// Button that draws an extra picture ("handimage") over its whole rectangle
// and raises "msenter"/"msleave" as the mouse comes and goes.
class CHandImgButtonUI : public DuiLib::CButtonUI {
public:
    static constexpr const char* kClassName = "HandImgButton";

    DuiLib::CDuiString GetClass() const override { return kClassName; }
    void* GetInterface(const DuiLib::CDuiString& name) override;
    const DuiLib::CDuiString& GetHandImage() const { return m_sHandImage; }
    void SetAttribute(const DuiLib::CDuiString& name, const DuiLib::CDuiString& value) override;
    void DoEvent(DuiLib::TEventUI& event) override;
    void PaintStatusImage(DuiLib::IRenderContext& ctx) override;
    bool HasImages() const override { return true; }

private:
    DuiLib::CDuiString m_sHandImage;
    DuiLib::CDuiString m_sDeleteNormalImage;
    DuiLib::CDuiString m_sDeleteHotImage;
};

} // namespace zorvek
