#pragma once

#include "ui/CLabelUI.h"

namespace DuiLib {

// Single-line text entry with an optional digits-only mode, value range and
// length limit. Text set from code raises nothing; text typed by the user
// raises "textchanged", Enter "return", focus changes "setfocus"/"killfocus".
class CEditUI : public CLabelUI {
public:
    CEditUI() { m_bResourceText = false; }
    CDuiString GetClass() const override;
    void* GetInterface(const CDuiString& name) override;

    void SetNumberOnly(bool on) {
        m_bNumberOnly = on;
        UpdatePeer(kPeerValue);
    }
    bool IsNumberOnly() const { return m_bNumberOnly; }
    void SetMaxChar(int max) {
        m_iMaxChar = max < 0 ? 0 : max;
        UpdatePeer(kPeerValue);
    }
    int GetMaxChar() const { return m_iMaxChar; }
    // Range of a digits-only edit; applied when the edit loses the focus.
    void SetMinValue(int v) { m_iMinValue = v; }
    void SetMaxValue(int v) { m_iMaxValue = v; }
    int GetMinValue() const { return m_iMinValue; }
    int GetMaxValue() const { return m_iMaxValue; }
    void SetReadOnly(bool on) {
        m_bReadOnly = on;
        UpdatePeer(kPeerValue);
    }
    bool IsReadOnly() const { return m_bReadOnly; }
    void SetPasswordMode(bool on) {
        m_bPassword = on;
        UpdatePeer(kPeerValue);
    }
    bool IsPasswordMode() const { return m_bPassword; }
    // A key-capture field: a key pressed in it is not typed but raised as
    // "keydown" (UserKey), the Tab key included; the program shows the key.
    void SetKeyCapture(bool on) {
        m_bKeyCapture = on;
        UpdatePeer(kPeerValue);
    }
    bool IsKeyCapture() const { return m_bKeyCapture; }

    // What the limits make of typed text (digits only, length cut).
    CDuiString FilterInput(const CDuiString& text) const;
    // Input from the user (backend or test): filters, stores, raises "textchanged".
    void UserInput(const CDuiString& text);
    // Enter pressed in the edit.
    void UserReturn();
    // A key pressed in a key-capture field (Linux key code, 0 when unknown;
    // the toolkit's key): raises "keydown".
    void UserKey(int linuxCode, int key);

    void DoEvent(TEventUI& event) override;
    void SetAttribute(const CDuiString& name, const CDuiString& value) override;
    bool IsSelfDrawn() const override { return false; }

private:
    void ClampToRange();

    bool m_bNumberOnly = false;
    bool m_bReadOnly = false;
    bool m_bPassword = false;
    bool m_bKeyCapture = false;
    int m_iMaxChar = 255;
    int m_iMinValue = 0;
    int m_iMaxValue = 0; // range applies when max > min
};

} // namespace DuiLib
