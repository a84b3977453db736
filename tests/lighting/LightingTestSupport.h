#pragma once

#include "common/Paths.h"
#include "devices/CVanterUSBDevice.h"
#include "lighting/CLightControlUI.h"
#include "lighting/LightingControls.h"
#include "profiles/CBasicProfiledata.h"
#include "ui/CDialogBuilder.h"
#include "ui/CPaintManagerUI.h"
#include "ui/IDialogBuilderCallback.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lightingtest {

// A device object that records the lighting operations called on it, in
// order, into a log it may share with other devices ("name:Operation").
class RecordingDevice : public zorvek::CVanterUSBDevice {
public:
    explicit RecordingDevice(int kind = 2, std::string name = "dev",
                             std::vector<std::string>* log = nullptr)
        : m_name(std::move(name)), m_log(log ? log : &own) {
        SetKind(kind, "", zorvek::DeviceCore::Traits{});
    }
    ~RecordingDevice() override { StopThreads(); }

    std::vector<std::string> own;

    void SetLightState(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) override {
        Record("SetLightState");
        CVanterUSBDevice::SetLightState(w0, w1, w2, w3);
    }
    void SaveProfile() override { Record("SaveProfile"); }
    int ApplyLightInfo() override {
        Record("ApplyLightInfo");
        return 1;
    }
    int WriteParams(int profile, int first) override {
        Record("WriteParams(" + std::to_string(profile) + "," + std::to_string(first) + ")");
        return writeResult;
    }
    // What WriteParams answers (a device that refuses: a negative code).
    int writeResult = 1;
    void SetAudioLightState(uint32_t w0, uint32_t w1, uint32_t w2) override {
        Record("SetAudioLightState");
        CVanterUSBDevice::SetAudioLightState(w0, w1, w2);
    }
    void Connect(bool open = true) { Link().SetOpen(open); }
    // A kind with a light-colour mode, count lights and a profile in memory.
    void UseLightColours(int mode, int count) {
        zorvek::DeviceCore::Traits traits;
        traits.ledColourMode = mode;
        SetKind(GetDeviceType(), "", traits);
        SetLedCount(count);
        m_useProfile = true;
    }
    zorvek::profiles::CBasicProfiledata* ProfileData() override {
        return m_useProfile ? &m_profile : nullptr;
    }
    void SetRecord(const zorvek::profiles::LightRecord& r);
    const std::vector<std::string>& Log() const { return *m_log; }
    void ClearLog() { m_log->clear(); }

private:
    void Record(const std::string& what) { m_log->push_back(m_name + ":" + what); }
    std::string m_name;
    std::vector<std::string>* m_log;
    zorvek::profiles::CBasicProfiledata m_profile;
    bool m_useProfile = false;
};

// Builds layouts the way the main window does: "TestDevice" is a recording
// device, "LightControl" the lighting panel, "LightSetControlUI" the panel's
// sub-layout file of the skin.
struct PageBuilder : DuiLib::IDialogBuilderCallback {
    DuiLib::CPaintManagerUI* pm = nullptr;
    int kind = 2;
    DuiLib::CControlUI* CreateControl(const DuiLib::CDuiString& tag) override;
};

// A device page with the skin's lighting panel, attached to a paint manager.
struct PanelPage {
    explicit PanelPage(int kind = 2);
    ~PanelPage();
    DuiLib::CPaintManagerUI pm;
    PageBuilder callback;
    RecordingDevice* device = nullptr;
    zorvek::lighting::CLightControlUI* panel = nullptr;
    template <class T>
    T* Find(const std::string& name) {
        return dynamic_cast<T*>(panel->FindControl(name));
    }
};

std::string SkinDir();

} // namespace lightingtest
