/*
 * Builds the lighting test pages. PageBuilder maps layout tags to a recording device, to the
 * skin's panel sub-layout, or to the program's own lighting controls. PanelPage sets the skin
 * folder as the resource path and parses a fixed device-with-panel layout through that callback.
 * It then attaches the root to its paint manager, lays it out at 1000 by 300 and looks up the
 * panel by name.
 */
#include "LightingTestSupport.h"

#include "profiles/LightRecordWords.h"

namespace lightingtest {

void RecordingDevice::SetRecord(const zorvek::profiles::LightRecord& r) {
    // The base class setter is called directly, so this does not go through the override and adds
    // no SetLightState entry to the log.
    auto w = zorvek::profiles::PackLightRecord(r);
    CVanterUSBDevice::SetLightState(w[0], w[1], w[2], w[3]);
}

std::string SkinDir() {
    return zorvek::paths::Join(zorvek::paths::ResourceDir(), "skin");
}

DuiLib::CControlUI* PageBuilder::CreateControl(const DuiLib::CDuiString& tag) {
    if (tag == "TestDevice")
        return new RecordingDevice(kind);
    if (tag == "LightSetControlUI") {
        DuiLib::CDialogBuilder builder;
        return builder.Create("XML\\CustomControlXML\\LightControl.xml", this, pm);
    }
    return zorvek::lighting::CreateLightingControl(tag);
}

PanelPage::PanelPage(int kind) {
    DuiLib::CPaintManagerUI::SetResourcePath(SkinDir());
    // These are set before building because CreateControl passes pm to the sub-layout builder and
    // kind to each new recording device.
    callback.pm = &pm;
    callback.kind = kind;
    DuiLib::CDialogBuilder builder;
    DuiLib::CControlUI* root =
        builder.CreateFromText("<TestDevice name=\"page\"><LightControl name=\"LightControlItem\">"
                               "<LightSetControlUI/></LightControl></TestDevice>",
                               &callback, &pm);
    device = dynamic_cast<RecordingDevice*>(root);
    // When the root is not a RecordingDevice, device and panel stay null and nothing is attached
    // or laid out.
    if (!device)
        return;
    pm.AttachDialog(root);
    pm.SetClientSize({1000, 300});
    pm.DoLayout();
    panel =
        dynamic_cast<zorvek::lighting::CLightControlUI*>(device->FindControl("LightControlItem"));
    // As the device does while it builds its page.
    if (panel)
        panel->SetDeviceKind(kind);
}

PanelPage::~PanelPage() {
    // The page owns the control tree that the constructor attached.
    delete pm.GetRoot();
}

} // namespace lightingtest
