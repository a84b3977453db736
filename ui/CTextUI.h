#pragma once

#include "ui/CLabelUI.h"

namespace DuiLib {

// Multi-line text (word wrap by default).
class CTextUI : public CLabelUI {
public:
    CTextUI() { m_uTextStyle = DT_WORDBREAK; }
    CDuiString GetClass() const override { return "Text"; }
};

} // namespace DuiLib
