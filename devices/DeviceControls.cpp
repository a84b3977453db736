/*
 * Registers device page classes and panel controls with the layout builder. Each device class goes
 * in under its kXmlTag with a factory that creates a new instance, and the panel classes register
 * themselves through their own Register calls.
 */
#include "devices/DeviceControls.h"

#include "devices/headset/CVanterHS6533Device.h"
#include "devices/headset/audio/CMagicControlUI.h"
#include "devices/headset/audio/CVoice6533ControlUI.h"
#include "devices/keyassign/CKeySetControlUI.h"
#include "devices/keyboard/CVanterKeyboardDevice.h"
#include "devices/macro/CMacroControlUI.h"
#include "devices/mouse/CVanterMouseDevice.h"
#include "devices/pad/CVanterMousePadDevice.h"
#include "devices/recoil/CShootControlUI.h"
#include "ui/CDialogBuilder.h"

namespace zorvek {

namespace {

// One function per device class, each returning a fresh heap object; its address is what the
// builder is given as the factory.
template <typename Device>
DuiLib::CControlUI* Make() {
    return new Device();
}

} // namespace

void RegisterDeviceControls() {
    using DuiLib::CDialogBuilder;
    CDialogBuilder::RegisterControl(CVanterKeyboardDevice::kXmlTag, &Make<CVanterKeyboardDevice>);
    CDialogBuilder::RegisterControl(CVanterMouseDevice::kXmlTag, &Make<CVanterMouseDevice>);
    CDialogBuilder::RegisterControl(CVanterMousePadDevice::kXmlTag, &Make<CVanterMousePadDevice>);
    CDialogBuilder::RegisterControl(CVanterHS6533Device::kXmlTag, &Make<CVanterHS6533Device>);
    // These panels register through their own static functions rather than through Make.
    keyassign::CKeySetControlUI::Register();
    macros::CMacroControlUI::Register();
    recoil::CShootControlUI::Register();
    headset::audio::CMagicControlUI::Register();
    headset::audio::CVoice6533ControlUI::Register();
}

} // namespace zorvek
