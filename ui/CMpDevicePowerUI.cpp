/*
 * Shows a device's battery level, charging state, wireless mark and, for kind 3, phone type, all
 * read from a fixed-size power report. ShowPowerReport copies the caller's bytes into a
 * zero-filled report. It then draws the report at once on the event loop thread, or posts the copy
 * to that thread. The posted task holds a weak reference to m_alive, so it does nothing once the
 * panel is destroyed. Show looks up its child controls by name on every call.
 */
#include "ui/CMpDevicePowerUI.h"

#include "ui/CProgressUI.h"
#include "ui/CUiBackend.h"
#include "ui/IEventLoop.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace zorvek {

using namespace DuiLib;

void* CMpDevicePowerUI::GetInterface(const CDuiString& name) {
    if (name == kClassName)
        return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

bool CMpDevicePowerUI::Activate() {
    if (!CControlUI::Activate())
        return false;
    Notify(notify::kSelectChanged);
    return true;
}

CControlUI* CMpDevicePowerUI::Sub(const char* name) {
    return CContainerUI::FindControl(name);
}

void CMpDevicePowerUI::SetPowerKind(int kind, int value) {
    m_nKind = kind;
    m_nValue = value;
}

void CMpDevicePowerUI::ShowPowerLayout(bool on) {
    if (CControlUI* layout = Sub("device_power_Layout"))
        layout->SetVisible(on);
}

void CMpDevicePowerUI::ShowPowerReport(const uint8_t* bytes, int length) {
    Report report{};
    // Copies at most kReportSize bytes; a null pointer or a non-positive length leaves all 64
    // bytes zero.
    if (bytes && length > 0)
        std::memcpy(report.data(), bytes,
                    std::min<size_t>(static_cast<size_t>(length), kReportSize));
    IEventLoop& loop = CUiBackend::Loop();
    // Only the loop thread touches the controls directly; any other thread's report is captured by
    // value, since the caller's buffer may not outlive the post.
    if (loop.IsLoopThread()) {
        Show(report);
        return;
    }
    loop.Post([this, alive = std::weak_ptr<int>(m_alive), report] {
        if (!alive.expired())
            Show(report);
    });
}

void CMpDevicePowerUI::Show(const Report& report) {
    CControlUI* value = Sub("device_power_value");
    CControlUI* logo = Sub("device_wuxian_logo");
    auto* progress = dynamic_cast<CProgressUI*>(Sub("device_Power_progress"));
    CControlUI* status = Sub("device_power_status");
    CControlUI* phone = Sub("device_phone_type");
    if (!value || !logo || !progress || !status || !phone)
        return;
    ShowPowerLayout(true);

    // Byte 0 is shown as a percentage while the bar receives its complement; for example, 80
    // displays "80%" and sets the progress value to 20.
    progress->SetValue(100 - report[0]);
    char text[16];
    std::snprintf(text, sizeof text, "%d%s", report[0], "%");
    value->SetText(text);

    bool wireless = report[3] != 0;
    // Only kinds 1 and 2 show or hide the wireless logo from byte 3; every other kind leaves it
    // unchanged.
    if (m_nKind == 1 || m_nKind == 2)
        logo->SetVisible(wireless);

    // Byte 1 chooses the status image; any other value changes neither the image nor the bar. In
    // state 1 a wireless device hides the bar.
    switch (report[1]) {
    case 0:
        progress->SetVisible(true);
        status->SetBkImage("file='power/powered.png'");
        break;
    case 1:
        progress->SetVisible(!wireless);
        status->SetBkImage("file='power/powering.png'");
        break;
    case 2:
        progress->SetVisible(true);
        status->SetBkImage("file='power/power.png'");
        break;
    default:
        break;
    }

    if (m_nKind != 3)
        return;
    static const char* const kPhones[] = {"Phone_type_no_device", "Phone_type_iphone",
                                          "Phone_type_samsung", "Phone_type_other"};
    // Byte 5 values 1 to 3 select a phone entry, and anything else falls back to index 0, so the
    // table is never read out of range.
    int phoneType = report[5] >= 1 && report[5] <= 3 ? report[5] : 0;
    phone->SetToolTip(kPhones[phoneType]);
    phone->SetBkImage(std::string("file='power/") + kPhones[phoneType] + ".png'");
}

} // namespace zorvek
