#pragma once

#include "ui/CLabelUI.h"

#include <array>
#include <cstdint>

namespace zorvek {

// Bar display of 500 values on the scale 0..8192, one 1-pixel bar every
// second pixel, black on white.
class CAudioRecordUI : public DuiLib::CLabelUI {
public:
    static constexpr const char* kClassName = "AudioRecord";
    static constexpr int kCount = 500;
    static constexpr int kScale = 8192;

    CAudioRecordUI();
    DuiLib::CDuiString GetClass() const override { return kClassName; }
    void* GetInterface(const DuiLib::CDuiString& name) override;
    int32_t GetValue(int index) const;
    void SetValue(int index, int32_t value);

    void PaintBkColor(DuiLib::IRenderContext& ctx) override;
    void PaintBkImage(DuiLib::IRenderContext&) override {}
    void PaintForeImage(DuiLib::IRenderContext&) override {}
    void PaintText(DuiLib::IRenderContext&) override {}

private:
    std::array<int32_t, kCount> m_values{};
};

} // namespace zorvek
