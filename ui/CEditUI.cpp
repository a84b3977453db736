/*
 * A single-line edit based on a label. Typed text passes through FilterInput, which keeps only
 * digits in digits-only mode and cuts the text to m_iMaxChar UTF-8 characters. When focus is lost,
 * ClampToRange forces a digits-only value into [min, max]. Typed text, Enter and captured keys
 * raise notifications; clamping goes through SetText.
 */
#include "ui/CEditUI.h"

#include "ui/UiParse.h"

#include <cctype>
#include <string>

namespace DuiLib {

CDuiString CEditUI::GetClass() const {
    return "Edit";
}

void* CEditUI::GetInterface(const CDuiString& name) {
    if (name == "Edit")
        return this;
    return CLabelUI::GetInterface(name);
}

CDuiString CEditUI::FilterInput(const CDuiString& text) const {
    CDuiString out;
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (m_bNumberOnly && !std::isdigit(c))
            continue;
        // A byte that is not 10xxxxxx starts a character. Example: maxchar 2 and "héllo" keep "h",
        // both bytes of "é", then stop at "l", giving "hé".
        bool lead = (c & 0xC0) != 0x80; // count UTF-8 characters, not bytes
        if (lead && m_iMaxChar > 0 && chars >= static_cast<size_t>(m_iMaxChar))
            break;
        if (lead)
            ++chars;
        out += static_cast<char>(c);
    }
    return out;
}

void CEditUI::UserInput(const CDuiString& text) {
    if (m_bReadOnly || !IsEnabled())
        return;
    CDuiString filtered = FilterInput(text);
    bool changed = filtered != m_sText;
    m_sText = filtered;
    // When the filter changed the text, the corrected text is pushed back to the peer so the
    // widget shows what was stored.
    if (filtered != text)
        UpdatePeer(kPeerText);
    // Nothing is raised when the filtered text equals what is already stored.
    if (changed)
        Notify(notify::kTextChanged);
}

void CEditUI::UserReturn() {
    if (IsEnabled())
        Notify(notify::kReturn);
}

void CEditUI::UserKey(int linuxCode, int key) {
    if (m_bKeyCapture && IsEnabled())
        Notify(notify::kKeyDown, static_cast<uintptr_t>(linuxCode < 0 ? 0 : linuxCode), key);
}

void CEditUI::ClampToRange() {
    if (!m_bNumberOnly || m_iMaxValue <= m_iMinValue || m_sText.empty())
        return;
    // Digits-only text is parsed here by hand. The loop stops once the value passes the maximum,
    // so a long run of digits cannot overflow v. Example: min 1, max 100, "250" gives 2, 25, 250,
    // and the text becomes "100".
    long long v = 0;
    for (char c : m_sText) {
        v = v * 10 + (c - '0');
        if (v > m_iMaxValue)
            break;
    }
    if (v < m_iMinValue)
        SetText(std::to_string(m_iMinValue));
    else if (v > m_iMaxValue)
        SetText(std::to_string(m_iMaxValue));
}

void CEditUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_KILLFOCUS)
        ClampToRange();
    CLabelUI::DoEvent(event);
}

void CEditUI::SetAttribute(const CDuiString& name, const CDuiString& value) {
    if (name == "numberonly")
        SetNumberOnly(parse::Bool(value));
    else if (name == "maxchar")
        SetMaxChar(parse::Int(value, 255));
    else if (name == "minvalue" || name == "minnum")
        SetMinValue(parse::Int(value));
    else if (name == "maxvalue" || name == "maxnum")
        SetMaxValue(parse::Int(value));
    else if (name == "readonly")
        SetReadOnly(parse::Bool(value));
    else if (name == "password")
        SetPasswordMode(parse::Bool(value));
    else if (name == "keycapture")
        SetKeyCapture(parse::Bool(value));
    else
        CLabelUI::SetAttribute(name, value);
}

} // namespace DuiLib
