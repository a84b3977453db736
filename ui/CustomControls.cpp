/*
 * Maps each layout tag name to a factory that creates the matching control class, so the dialog
 * builder can build the program's own controls from layout files. Every registration pairs one
 * string with one instantiation of the Make template.
 */
#include "ui/CustomControls.h"

#include "ui/CAudioRecordUI.h"
#include "ui/CChartViewUI.h"
#include "ui/CCircleProgressUI.h"
#include "ui/CComboEditContainerElementUI.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CDeviceOptionUI.h"
#include "ui/CDialogBuilder.h"
#include "ui/CHandImgButtonUI.h"
#include "ui/CHandImgSelectButtonUI.h"
#include "ui/CMpDevicePowerUI.h"
#include "ui/CRedioMacroButtonUI.h"
#include "ui/CSelectPanelUI.h"
#include "ui/CUpdateInfoListItemUI.h"
#include "ui/CWndUI.h"

namespace zorvek {

namespace {

// There is one instantiation per control class. Each returns a new default-constructed object as a
// CControlUI pointer, so every factory has the same function type and can be passed to
// RegisterControl.
template <typename T>
DuiLib::CControlUI* Make() {
    return new T;
}

} // namespace

// The tag strings here are the names the layout files use.
void RegisterCustomControls() {
    using DuiLib::CDialogBuilder;
    CDialogBuilder::RegisterControl("DeviceKeyButton", &Make<CDeviceKeyButtonUI>);
    CDialogBuilder::RegisterControl("SelectPanel", &Make<CSelectPanelUI>);
    CDialogBuilder::RegisterControl("CircleProgress", &Make<CCircleProgressUI>);
    CDialogBuilder::RegisterControl("MpDevicePower", &Make<CMpDevicePowerUI>);
    CDialogBuilder::RegisterControl("DeviceOption", &Make<CDeviceOptionUI>);
    CDialogBuilder::RegisterControl("UpdateInfoListItem", &Make<CUpdateInfoListItemUI>);
    CDialogBuilder::RegisterControl("ComboEditContainerElement",
                                    &Make<CComboEditContainerElementUI>);
    CDialogBuilder::RegisterControl("HandImgButton", &Make<CHandImgButtonUI>);
    CDialogBuilder::RegisterControl("HandImgSelectButton", &Make<CHandImgSelectButtonUI>);
    CDialogBuilder::RegisterControl("RedioMacroButton", &Make<CRedioMacroButtonUI>);
    CDialogBuilder::RegisterControl("AudioRecord", &Make<CAudioRecordUI>);
    CDialogBuilder::RegisterControl("ChartView", &Make<CChartViewUI>);
    // This uses the same string as CWndUI::kClassName, so the tag and the control's GetClass
    // agree.
    CDialogBuilder::RegisterControl("Wnd", &Make<CWndUI>);
}

} // namespace zorvek
