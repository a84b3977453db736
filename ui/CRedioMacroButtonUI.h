/*
 * Button that answers to its own class name and stores the "redioimage" attribute for
 * GetRedioImage. Every other attribute and interface lookup goes to CButtonUI, and nothing here
 * draws the stored image.
 */
#pragma once

#include "ui/CButtonUI.h"

namespace zorvek {

// Plain button that keeps one extra image name ("redioimage").
class CRedioMacroButtonUI : public DuiLib::CButtonUI {
public:
    static constexpr const char* kClassName = "RedioMacroButton";

    DuiLib::CDuiString GetClass() const override { return kClassName; }
    void* GetInterface(const DuiLib::CDuiString& name) override {
        return name == kClassName ? this : CButtonUI::GetInterface(name);
    }
    const DuiLib::CDuiString& GetRedioImage() const { return m_sRedioImage; }
    void SetAttribute(const DuiLib::CDuiString& name, const DuiLib::CDuiString& value) override {
        if (name == "redioimage")
            m_sRedioImage = value;
        else
            CButtonUI::SetAttribute(name, value);
    }

private:
    DuiLib::CDuiString m_sRedioImage;
};

} // namespace zorvek
