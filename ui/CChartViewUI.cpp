/*
 * Reads the chart's layout attributes into fields that its getters expose; names it does not
 * recognise go to CControlUI.
 */
#include "ui/CChartViewUI.h"

#include "ui/UiParse.h"

namespace zorvek {

using namespace DuiLib;

void CChartViewUI::SetAttribute(const CDuiString& name, const CDuiString& value) {
    if (name == "view") {
        // Only "pie" (mode 0) and "histpgram" (mode 1) change the mode; any other value leaves it
        // unchanged.
        if (value == "pie")
            m_nMode = 0;
        else if (value == "histpgram")
            m_nMode = 1;
    } else if (name == "shadowimage") {
        m_sShadowImage = value;
    } else if (name == "shadowimageheight") {
        m_nShadowHeight = parse::Int(value);
    } else if (name == "pillarimage") {
        m_sPillarImage = value;
    } else if (name == "pillarimagewidth") {
        m_nPillarWidth = parse::Int(value);
    } else if (name == "showhtml") {
        // Only the exact string "true" turns this on; any other value turns it off.
        m_bShowHtml = value == "true";
    } else if (name == "showtext") {
        m_bShowText = value == "true";
    } else if (name == "font") {
        // The second argument passed to parse::Int here is -1, which is also the field's initial
        // value.
        m_nFont = parse::Int(value, -1);
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

} // namespace zorvek
