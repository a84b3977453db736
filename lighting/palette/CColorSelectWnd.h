#pragma once

#include "lighting/palette/ColorOptionFile.h"
#include "ui/WindowImplBase.h"

#include <cstdint>

namespace DuiLib {
class CColorPaletteUI;
class COptionUI;
} // namespace DuiLib

namespace zorvek::lighting {

// The modal colour palette window: a free palette, three decimal edits,
// 20 preset colours and 20 favourite slots kept in the user's colour file.
// It returns one colour. Runs on the user-interface thread.
class CColorSelectWnd : public DuiLib::WindowImplBase {
public:
    static constexpr const char* kLayout = "PalletDialog.xml";
    static constexpr const char* kCaption = "PalletDialog";
    static constexpr const char* kScaleError = "SET_WND DPI SET ERROR";
    static constexpr const char* kMulticolourImage = "common/base1.png";
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 572;
    static constexpr int kSlots = ColorOptionFile::kSlots;
    // Results of the modal run.
    static constexpr int kResultCancel = 0;
    static constexpr int kResultOk = 1;
    static constexpr int kResultNoPalette = 2;

    // Opens the palette for one colour (the mouse page's DPI stage colour
    // buttons): caption "PalletDialog", the owner's scale, the current
    // colour shown, multicolour disabled and hidden, centred and modal.
    // True with the chosen colour in result when the user pressed OK; false
    // for any other outcome, when the layout is missing or when a palette
    // window is already open (only one at a time; the request is ignored).
    static bool PickColour(DuiLib::WindowImplBase* owner, int scale, uint32_t current,
                           uint32_t& result);
    // The open palette window, or null.
    static CColorSelectWnd* GetOpen();

    CColorSelectWnd() = default;
    // Uses another colour file (tests).
    explicit CColorSelectWnd(ColorOptionFile file) : m_file(std::move(file)) {}

    DuiLib::CDuiString GetSkinFile() override { return kLayout; }
    DuiLib::CDuiString GetWindowClassName() const override { return "ColorSelectWnd"; }
    void Notify(DuiLib::TNotifyUI& msg) override;
    void OnFinalMessage() override { delete this; }
    // Shows "restorebtn" instead of "maxbtn" while the window is maximised.
    void OnMaximizeChanged(bool maximized) override;

    // The window's scale (dots per inch): 48..192 in steps of 24; any other
    // value writes the trace line kScaleError and gives 96. Returns the scale used.
    int SetScale(int dpi);
    int GetScale() const { return m_nScale; }

    // Shows a colour: the preview's colour (its picture cleared), the
    // palette, the current colour and the three edits.
    void ShowColour(uint32_t argb);
    uint32_t GetCurrentColour() const { return m_dwCurrent; }
    int GetSelectedPreset() const { return m_nSelectedPreset; }
    int GetSelectedFavourite() const { return m_nSelectedFavourite; }
    bool IsMulticolour() const { return m_bMulticolour; }
    // True once "windowinit" has been handled.
    bool IsInitialised() const { return m_bInitialised; }

private:
    void OnWindowInit();
    void OnPresetSelected(int index);
    void OnFavouriteSelected(int index);
    void OnMulticolour(bool on);
    void OnEditLeft();
    void OnPaletteChanged();
    void OnOk();

    void StoreIntoFavourite();
    void ShowComponents(uint32_t argb);
    void MulticolourOff();
    void SavePresets();
    void SaveFavourites();

    DuiLib::COptionUI* Preset(int index);
    DuiLib::COptionUI* Favourite(int index);
    DuiLib::CColorPaletteUI* Palette();

    ColorOptionFile m_file;
    uint32_t m_dwCurrent = 0;
    int m_nSelectedPreset = ColorOptionFile::kDefaultPreset;
    int m_nSelectedFavourite = -1;
    bool m_bMulticolour = false;
    int m_nScale = 96;
    bool m_bInitialised = false;
    // Where OK leaves the colour (the window is gone when the modal run returns).
    uint32_t* m_pResult = nullptr;
};

} // namespace zorvek::lighting
