#pragma once

#include "ui/WindowImplBase.h"

namespace zorvek {

// The modal message window: a title, a text (usually a language key) and
// one or two buttons. ShowMessage answers 1 when the user confirmed.
class CMsgWnd : public DuiLib::WindowImplBase {
public:
    static constexpr const char* kErrorTrace = "MSG_WND DPI SET ERROR";
    static constexpr const char* kTitleKey = "message_title_text";

    // buttons 0: only "confirm_btn"; 1: "confirm_btn" and "cancel_btn".
    static int ShowMessage(DuiLib::WindowImplBase* parent, const DuiLib::CDuiString& title,
                           const DuiLib::CDuiString& text, int scale, bool textIsKey, int buttons);

    DuiLib::CDuiString GetSkinFile() override { return "XML_MSG"; }
    DuiLib::CDuiString GetWindowClassName() const override { return "MsgWnd"; }
    void Notify(DuiLib::TNotifyUI& msg) override;
    void OnFinalMessage() override { delete this; }

    // Takes a scale (dots per inch) for every window: invalid values write
    // the trace line and give 96. Returns the scale used.
    int SetScale(int dpi);
    int GetScale() const { return m_nScale; }

private:
    int m_nScale = 96;
};

} // namespace zorvek
