#pragma once

// A device page built from the skin's layout as the device manager builds
// it (the lighting panel standing in as a plain container), and the
// notifications its controls raise when the user changes them.

#include "common/Paths.h"
#include "devices/CDeviceProfileUI.h"
#include "devices/CVanterUSBDevice.h"
#include "devices/DeviceControls.h"
#include "ui/CDialogBuilder.h"
#include "ui/CHorizontalLayoutUI.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CSliderUI.h"
#include "ui/CustomControls.h"

#include <gtest/gtest.h>
#include <string>

namespace zorvek::devtest {

class PageSupport {
public:
    // The page of layout ("XML\\DeviceXml\\...") with its device object; null
    // when it could not be built.
    template <typename Device>
    Device* BuildPage(const char* layout) {
        RegisterCustomControls();
        RegisterDeviceControls();
        CDeviceProfileUI::Register();
        DuiLib::CDialogBuilder::RegisterControl("LightControl", []() -> DuiLib::CControlUI* {
            return new DuiLib::CHorizontalLayoutUI;
        });
        DuiLib::CPaintManagerUI::SetResourcePath(paths::Join(paths::ResourceDir(), "skin"));
        root = builder.Create(layout, nullptr, &pm);
        auto* device = dynamic_cast<Device*>(root);
        EXPECT_NE(device, nullptr) << builder.GetLastError();
        if (!device)
            return nullptr;
        pm.AttachDialog(root);
        device->SetPageLayout(layout);
        m_device = device;
        return device;
    }
    void DeletePage() {
        delete root;
        root = nullptr;
        m_device = nullptr;
    }

    template <typename T>
    T* Find(const std::string& name) {
        return dynamic_cast<T*>(pm.FindControl(name));
    }
    // Raises what the control raises when the user changes it.
    ControlOutcome Outcome(const std::string& name, const char* type) {
        DuiLib::TNotifyUI msg;
        msg.sType = type;
        msg.pSender = pm.FindControl(name);
        EXPECT_NE(msg.pSender, nullptr) << name;
        return m_device ? m_device->HandlePageNotify(msg) : ControlOutcome{};
    }
    bool Notify(const std::string& name, const char* type) { return Outcome(name, type).handled; }
    bool Slide(const std::string& name, int value,
               const char* type = DuiLib::notify::kValueChanged) {
        Find<DuiLib::CSliderUI>(name)->SetValue(value);
        return Notify(name, type);
    }
    bool Check(const std::string& name, bool on) {
        Find<DuiLib::COptionUI>(name)->Selected(on, false);
        return Notify(name, DuiLib::notify::kSelectChanged);
    }
    bool Selected(const std::string& name) { return Find<DuiLib::COptionUI>(name)->IsSelected(); }

    DuiLib::CPaintManagerUI pm;
    DuiLib::CDialogBuilder builder;
    DuiLib::CControlUI* root = nullptr;

private:
    CVanterUSBDevice* m_device = nullptr;
};

} // namespace zorvek::devtest
