/*
 * Supplies the lighting panel for its layout tag, either when a window's builder callback asks or
 * by registering the same factory with the layout builder.
 */
#include "lighting/LightingControls.h"

#include "lighting/CLightControlUI.h"
#include "ui/CDialogBuilder.h"

namespace zorvek::lighting {

namespace {

DuiLib::CControlUI* MakePanel() {
    return new CLightControlUI;
}

} // namespace

DuiLib::CControlUI* CreateLightingControl(const DuiLib::CDuiString& tag) {
    return tag == CLightControlUI::kXmlTag ? MakePanel() : nullptr;
}

void RegisterLightingControls() {
    DuiLib::CDialogBuilder::RegisterControl(CLightControlUI::kXmlTag, &MakePanel);
}

} // namespace zorvek::lighting
