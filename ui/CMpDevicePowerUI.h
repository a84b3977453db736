#pragma once

#include "ui/CHorizontalLayoutUI.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace zorvek {

// Battery and charging display of a wireless device or a charging pad,
// driven by the device's power report.
class CMpDevicePowerUI : public DuiLib::CHorizontalLayoutUI {
public:
    static constexpr const char* kClassName = "MpDevicePower";
    static constexpr size_t kReportSize = 64;

    DuiLib::CDuiString GetClass() const override { return kClassName; }
    void* GetInterface(const DuiLib::CDuiString& name) override;
    bool Activate() override;

    void SetPowerKind(int kind, int value);
    int GetPowerKind() const { return m_nKind; }
    int GetPowerValue() const { return m_nValue; }
    void ShowPowerLayout(bool on);
    // Shows a power report (up to 64 bytes; shorter reports read as zero
    // filled) and, from then on, the battery (the power layout). Does nothing
    // unless the panel's display controls exist.
    // Called on another thread (a device read away from the interface
    // thread) it copies the report and shows it on the interface thread.
    void ShowPowerReport(const uint8_t* bytes, int length);

private:
    using Report = std::array<uint8_t, kReportSize>;
    DuiLib::CControlUI* Sub(const char* name);
    void Show(const Report& report);

    int m_nKind = 0;
    int m_nValue = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace zorvek
