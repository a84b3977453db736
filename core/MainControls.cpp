/*
 * Turns layout tags into controls for the main window's dialog builder. CreateMainControl tries
 * three sources in a fixed order: the kControls factories, then lighting::CreateLightingControl,
 * then the kSubLayouts files. A sub-layout tag is built by loading its whole XML file with a fresh
 * builder that receives the caller's callback and paint manager. A tag that none of the three
 * knows yields null.
 */
#include "core/MainControls.h"

#include "common/Log.h"
#include "devices/CDeviceProfileUI.h"
#include "devices/headset/CVanterHS6533Device.h"
#include "devices/headset/audio/CMagicControlUI.h"
#include "devices/headset/audio/CVoice6533ControlUI.h"
#include "devices/keyassign/CKeySetControlUI.h"
#include "devices/keyboard/CVanterKeyboardDevice.h"
#include "devices/macro/CMacroControlUI.h"
#include "devices/mouse/CVanterMouseDevice.h"
#include "devices/pad/CVanterMousePadDevice.h"
#include "devices/recoil/CShootControlUI.h"
#include "lighting/LightingControls.h"
#include "ui/CAudioRecordUI.h"
#include "ui/CCircleProgressUI.h"
#include "ui/CComboEditContainerElementUI.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CDialogBuilder.h"
#include "ui/CHandImgButtonUI.h"
#include "ui/CHandImgSelectButtonUI.h"
#include "ui/CRedioMacroButtonUI.h"
#include "ui/CSelectPanelUI.h"

namespace zorvek::core {

namespace {

// Gives each table row a plain function pointer that allocates a new T on every call, so two uses
// of one tag in a layout get two separate objects.
template <class T>
DuiLib::CControlUI* Make() {
    return new T;
}

struct ControlTag {
    const char* tag;
    DuiLib::CControlUI* (*make)();
};

// Tags are compared whole against the builder's tag and the first match wins; a name listed here
// shadows a lighting or sub-layout tag of the same name.
constexpr ControlTag kControls[] = {
    {"CircleProgress", &Make<CCircleProgressUI>},
    {"SelectPanel", &Make<CSelectPanelUI>},
    {"DeviceKeyButton", &Make<CDeviceKeyButtonUI>},
    {"HandImgButton", &Make<CHandImgButtonUI>},
    {"AudioRecord", &Make<CAudioRecordUI>},
    {"HandImgSelectButton", &Make<CHandImgSelectButtonUI>},
    {"RedioMacroButton", &Make<CRedioMacroButtonUI>},
    {"ComboEditContainerElement", &Make<CComboEditContainerElementUI>},
    // Device pages: the page's root element is the device object.
    {"VanterMousePadDevice", &Make<CVanterMousePadDevice>},
    {"VanterHS6533Device", &Make<CVanterHS6533Device>},
    {"VanterMouseDevice", &Make<CVanterMouseDevice>},
    {"VanterKeyboardDevice", &Make<CVanterKeyboardDevice>},
    // Panels of the device pages.
    {"DeviceProfile", &Make<CDeviceProfileUI>},
    {"KeySetControl", &Make<keyassign::CKeySetControlUI>},
    {"MacroControl", &Make<macros::CMacroControlUI>},
    {"ShootControl", &Make<recoil::CShootControlUI>},
    {"MagicControl", &Make<headset::audio::CMagicControlUI>},
    {"Voice6533Control", &Make<headset::audio::CVoice6533ControlUI>},
};

struct SubLayout {
    const char* tag;
    const char* file;
};

// Each tag stands for the file of a whole panel, passed unchanged to the builder's Create.
constexpr SubLayout kSubLayouts[] = {
    {"DeviceProfileUI", "XML\\CustomControlXML\\DeviceProfile.xml"},
    {"LightSetControlUI", "XML\\CustomControlXML\\LightControl.xml"},
    {"Voice6533SetControlUI", "XML\\CustomControlXML\\Voice6533Control.xml"},
    {"MagicSetControlUI", "XML\\CustomControlXML\\MagicControl.xml"},
    {"KeySetControlUI", "XML\\CustomControlXML\\KeySetControl.xml"},
    {"MacroSetControlUI", "XML\\CustomControlXML\\MacroControl.xml"},
    {"ShootKeySetControlUI", "XML\\CustomControlXML\\ShootControl.xml"},
    {"VirtualSetControlUI", "XML\\CustomControlXML\\VirtualSet.xml"},
};

} // namespace

// A linear search over eight rows, e.g. "LightSetControlUI" gives
// "XML\\CustomControlXML\\LightControl.xml"; any other tag gives null.
const char* SubLayoutOf(const DuiLib::CDuiString& tag) {
    for (const SubLayout& s : kSubLayouts) {
        if (tag == s.tag)
            return s.file;
    }
    return nullptr;
}

DuiLib::CControlUI* CreateMainControl(const DuiLib::CDuiString& tag,
                                      DuiLib::IDialogBuilderCallback* callback,
                                      DuiLib::CPaintManagerUI* manager) {
    for (const ControlTag& c : kControls) {
        if (tag == c.tag)
            return c.make();
    }
    if (DuiLib::CControlUI* panel = lighting::CreateLightingControl(tag))
        return panel;
    // Sub-layouts of the panels load when present (the panels of features
    // not built yet are absent from the pages).
    if (const char* file = SubLayoutOf(tag)) {
        // A separate builder per sub-layout keeps the nested load from touching the state of the
        // builder that asked for the tag.
        DuiLib::CDialogBuilder builder;
        DuiLib::CControlUI* root = builder.Create(file, callback, manager);
        // A failed load is only logged at debug level; the null root goes back to the caller just
        // like an unknown tag.
        if (!root)
            ZLOG_DEBUG("main", "sub-layout %s of %s: %s", file, tag.c_str(),
                       builder.GetLastError().c_str());
        return root;
    }
    return nullptr;
}

} // namespace zorvek::core
