#pragma once

#include "ui/CListContainerElementUI.h"

namespace zorvek {

// One row of the update list: check box with the target's name, old and new
// version texts, a state text, a progress value and a done mark.
class CUpdateInfoListItemUI : public DuiLib::CListContainerElementUI {
public:
    static constexpr const char* kClassName = "UpdateInfoListItemUI";
    static constexpr int kStateCount = 9;

    DuiLib::CDuiString GetClass() const override { return kClassName; }
    void* GetInterface(const DuiLib::CDuiString& name) override;

    // Row state 0..8: state text, check box enabled, progress and done mark
    // visibility, check box colours. Setting the current state changes nothing.
    void SetState(int state);
    int GetState() const { return m_nState; }
    // Progress in percent, shown as the number followed by "%".
    void SetProgress(int value);
    int GetProgress() const { return m_nProgress; }
    void SetName(const DuiLib::CDuiString& name);
    void SetNewRevision(const DuiLib::CDuiString& text); // hidden when empty
    void SetOldRevision(const DuiLib::CDuiString& text);
    bool IsChecked() const;
    void SetChecked(bool on, bool trigger = true);
    void SetCheckEnabled(bool on);

    void DoEvent(DuiLib::TEventUI& event) override;
    void PaintBorder(DuiLib::IRenderContext& ctx) override;

private:
    DuiLib::CControlUI* Sub(const char* name);
    void ShowProgress(bool on);

    int m_nState = -1;
    int m_nProgress = 0;
};

} // namespace zorvek
