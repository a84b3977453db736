#pragma once

#include "ui/WindowImplBase.h"

namespace zorvek {

// The about window with the application's version. One at a time.
class CAboutWnd : public DuiLib::WindowImplBase {
public:
    static constexpr const char* kTitleKey = "about_title_text";

    // Opens the about window modally unless one is open; the version text
    // (for example "V0105") comes from the model table's application row.
    // Returns false when one was already open or the layout is missing.
    static bool ShowAbout(DuiLib::WindowImplBase* mainWnd, const DuiLib::CDuiString& version);
    // The open about window, or null.
    static CAboutWnd* GetOpen();

    DuiLib::CDuiString GetSkinFile() override { return "AboutWnd.xml"; }
    DuiLib::CDuiString GetWindowClassName() const override { return "AboutWnd"; }
    void Notify(DuiLib::TNotifyUI& msg) override;
    DuiLib::LRESULT HandleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void OnMaximizeChanged(bool maximized) override;
    void OnFinalMessage() override { delete this; }

private:
    void ShowVersion(const DuiLib::CDuiString& version);
};

} // namespace zorvek
