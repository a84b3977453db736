#pragma once

#include "ui/WindowImplBase.h"

#include <utility>

namespace zorvek {

// A window that shows every control and custom control with sample values
// ("zorvek --gallery"), so a person can look at them. Create it with new:
// it deletes itself when closed and ends the message loop.
class CGalleryWnd : public DuiLib::WindowImplBase {
public:
    // Another layout file shows that layout as it is (a preview for skin work).
    explicit CGalleryWnd(DuiLib::CDuiString layout = "gallery.xml") : m_layout(std::move(layout)) {}
    DuiLib::CDuiString GetSkinFile() override { return m_layout; }
    DuiLib::CDuiString GetWindowClassName() const override { return "GalleryWnd"; }
    void InitWindow() override;
    void Notify(DuiLib::TNotifyUI& msg) override;
    void OnFinalMessage() override;

private:
    void FillDevices();
    void FillKeys();
    void FillLists();
    void ShowEvent(const DuiLib::TNotifyUI& msg);

    DuiLib::CDuiString m_layout;
};

} // namespace zorvek
