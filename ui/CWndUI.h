#pragma once

#include "ui/CControlUI.h"

#include <functional>

namespace zorvek {

// Keeps a native window over the control's rectangle. The window is
// represented by a placement callback (rectangle, shown); nothing in the
// program attaches one yet.
class CWndUI : public DuiLib::CControlUI {
public:
    static constexpr const char* kClassName = "Wnd";
    using Placement = std::function<void(const DuiLib::DuiRect&, bool shown)>;

    DuiLib::CDuiString GetClass() const override { return kClassName; }
    void* GetInterface(const DuiLib::CDuiString& name) override {
        return name == kClassName ? this : CControlUI::GetInterface(name);
    }
    void Attach(Placement placement);
    void Detach() { m_placement = nullptr; }
    bool IsAttached() const { return static_cast<bool>(m_placement); }

    void SetPos(const DuiLib::DuiRect& rc) override;
    void SetVisible(bool visible = true) override;
    void SetInternVisible(bool visible = true) override;

private:
    void Place();
    Placement m_placement;
};

} // namespace zorvek
