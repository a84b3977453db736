#pragma once

#include "ui/CButtonUI.h"

namespace zorvek {

// Key or LED button of a device picture: the button's own status image, a
// light picture tinted with the LED's colour, and marks for keys with and
// without an assignment. A double click raises "dbclick".
class CDeviceKeyButtonUI : public DuiLib::CButtonUI {
public:
    static constexpr const char* kClassName = "DeviceKeyButton";

    DuiLib::CDuiString GetClass() const override { return kClassName; }
    void* GetInterface(const DuiLib::CDuiString& name) override;

    // Stores the light's colour word, alpha and on flag; the lighting engine
    // repaints. The colour word carries red in bits 0-7, blue in bits 8-15
    // and green in bits 16-23.
    // Returns true when the light changed (the caller then repaints the button).
    bool SetLightPaint(uint32_t colour, int alpha, bool on);
    uint32_t GetLightColour() const { return m_dwLightColour; }
    int GetLightAlpha() const { return m_nLightAlpha; }
    bool IsLightOn() const { return m_bLightOn; }
    // The colour word as an opaque ARGB colour.
    static uint32_t LightColourToArgb(uint32_t colour);
    // The light word a lit key is painted with: red in bits 0-7, blue in
    // bits 8-15, green in bits 16-23.
    static uint32_t MakeLightWord(uint8_t red, uint8_t green, uint8_t blue);

    void SetKeySetMarkHidden(int hidden);
    int GetKeySetMarkHidden() const { return m_nKeySetHidden; }
    void SetKeyUnsetMarkHidden(int hidden);
    int GetKeyUnsetMarkHidden() const { return m_nKeyUnsetHidden; }
    void SetKeyFlag(int flag);
    int GetKeyFlag() const { return m_nKeyFlag; }
    void SetKeySelected(int selected) { m_nSelected = selected; }
    int GetKeySelected() const { return m_nSelected; }

    const DuiLib::CDuiString& GetLightImage() const { return m_sLightImage; }
    const DuiLib::CDuiString& GetKeySetImage() const { return m_sKeySetImage; }
    const DuiLib::CDuiString& GetKeyUnsetImage() const { return m_sKeyUnsetImage; }

    void SetAttribute(const DuiLib::CDuiString& name, const DuiLib::CDuiString& value) override;
    void DoEvent(DuiLib::TEventUI& event) override;
    void PaintStatusImage(DuiLib::IRenderContext& ctx) override;
    bool HasImages() const override { return true; }

private:
    DuiLib::CDuiString m_sLightImage;
    DuiLib::CDuiString m_sKeySetImage;
    DuiLib::CDuiString m_sKeyUnsetImage;
    uint32_t m_dwLightColour = 255;
    int m_nLightAlpha = 200;
    bool m_bLightOn = false;
    int m_nKeySetHidden = 1;
    int m_nKeyUnsetHidden = 1;
    int m_nKeyFlag = 0;
    int m_nSelected = 0;
};

} // namespace zorvek
