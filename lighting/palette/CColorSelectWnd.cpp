/*
 * Runs the modal palette window that returns one colour chosen from a free palette, three decimal
 * edits, preset options and favourite slots. Notify dispatches DuiLib notifications by control
 * name to the On handlers. Those handlers keep m_dwCurrent, the preview, the palette control and
 * the edits in step, and StoreIntoFavourite copies each new colour into the selected favourite
 * slot. Preset and favourite changes are written straight to the colour file through
 * ColorOptionFile. PickColour refuses a second window while g_open is set.
 */
#include "lighting/palette/CColorSelectWnd.h"

#include "common/Log.h"
#include "lighting/DialogScale.h"
#include "lighting/LightColours.h"
#include "ui/CColorPaletteUI.h"
#include "ui/COptionUI.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvek::lighting {

using namespace DuiLib;

namespace {

constexpr const char* kLog = "palette";
constexpr std::string_view kPresetPrefix = "color_option_";
constexpr std::string_view kFavouritePrefix = "collect_color_option_";
constexpr const char* kPreview = "color_show_btn";
constexpr const char* kPalette = "Pallet";
constexpr const char* kMulticolour = "7color";
constexpr const char* kMulticolourLayout = "7color_layout";
constexpr const char* kEdits[3] = {"color_edit_r", "color_edit_g", "color_edit_b"};
constexpr const char* kFilled = "1";
// Colour an unfilled favourite slot is painted with while loading, before its user data shows
// whether it is filled.
constexpr uint32_t kEmptySlot = 0xFFFFFFFFu;

// Set by PickColour once the window exists; while it is non-null further PickColour calls are
// refused.
CColorSelectWnd* g_open = nullptr;

// The index of a control named prefix + 0..19 (decimal, no leading zero), or -1.
int SlotIndex(const CDuiString& name, std::string_view prefix) {
    // Accepts one or two digits after the prefix and rejects a leading zero: with "color_option_",
    // "color_option_19" gives 19, "color_option_07" and "color_option_25" give -1, and the bare
    // prefix gives -1.
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 2 ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        (name.size() == prefix.size() + 2 && name[prefix.size()] == '0'))
        return -1;
    int index = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return -1;
        index = index * 10 + (name[i] - '0');
    }
    return index < CColorSelectWnd::kSlots ? index : -1;
}

bool IsFilled(const CControlUI& option) {
    const CDuiString& data = option.GetUserData();
    // Only the exact one-character user data "1" counts as filled; empty or longer data does not.
    return data.size() == 1 && data[0] == kFilled[0];
}

// Gives a favourite slot its colour: background and selected background.
void PaintSlot(COptionUI& option, uint32_t argb) {
    option.SetBkColor(argb);
    option.SetSelectedBkColor(argb);
}

} // namespace

CColorSelectWnd* CColorSelectWnd::GetOpen() {
    return g_open;
}

bool CColorSelectWnd::PickColour(WindowImplBase* owner, int scale, uint32_t current,
                                 uint32_t& result) {
    // Checked before anything is created, so a refused request leaves the open window untouched.
    if (g_open) {
        ZLOG_DEBUG(kLog, "a palette window is open; request ignored");
        return false;
    }
    auto* wnd = new CColorSelectWnd;
    // No window exists to delete itself through OnFinalMessage, so a failed creation is freed
    // here.
    if (!CreateToolDialog(*wnd, owner, kCaption, kWidth, kHeight)) {
        delete wnd;
        return false;
    }
    g_open = wnd;
    wnd->SetScale(scale);
    wnd->ShowColour(current);
    CPaintManagerUI& pm = wnd->GetPaintManager();
    if (CControlUI* multicolour = pm.FindControl(kMulticolour))
        multicolour->SetEnabled(false);
    if (CControlUI* layout = pm.FindControl(kMulticolourLayout))
        layout->SetVisible(false);
    // The modal run gets m_pResult, where OnOk writes the colour, and g_open together with
    // kResultOk.
    return RunDialogFor(*wnd, wnd->m_pResult, g_open, kResultOk, result);
}

int CColorSelectWnd::SetScale(int dpi) {
    m_nScale = ApplyDialogScale(m_pm, dpi, kLog);
    return m_nScale;
}

// Looks the option up by name on each call; an index outside 0..19 or a missing or non-option
// control gives null.
COptionUI* CColorSelectWnd::Preset(int index) {
    if (index < 0 || index >= kSlots)
        return nullptr;
    return dynamic_cast<COptionUI*>(
        m_pm.FindControl(std::string(kPresetPrefix) + std::to_string(index)));
}

COptionUI* CColorSelectWnd::Favourite(int index) {
    if (index < 0 || index >= kSlots)
        return nullptr;
    return dynamic_cast<COptionUI*>(
        m_pm.FindControl(std::string(kFavouritePrefix) + std::to_string(index)));
}

CColorPaletteUI* CColorSelectWnd::Palette() {
    return dynamic_cast<CColorPaletteUI*>(m_pm.FindControl(kPalette));
}

void CColorSelectWnd::ShowComponents(uint32_t argb) {
    const uint8_t components[3] = {RedOf(argb), GreenOf(argb), BlueOf(argb)};
    for (int i = 0; i < 3; ++i)
        if (CControlUI* edit = m_pm.FindControl(kEdits[i]))
            edit->SetText(std::to_string(components[i]));
}

void CColorSelectWnd::ShowColour(uint32_t argb) {
    if (CControlUI* preview = m_pm.FindControl(kPreview)) {
        // Clearing the background image removes the multicolour picture so the plain colour shows.
        preview->SetBkImage("");
        preview->SetBkColor(argb);
    }
    if (CColorPaletteUI* palette = Palette())
        palette->SetSelectColor(argb);
    m_dwCurrent = argb;
    ShowComponents(argb);
}

void CColorSelectWnd::MulticolourOff() {
    m_bMulticolour = false;
    if (auto* option = dynamic_cast<COptionUI*>(m_pm.FindControl(kMulticolour)))
        option->Selected(false, false);
    if (CControlUI* preview = m_pm.FindControl(kPreview))
        preview->SetBkImage("");
}

void CColorSelectWnd::SavePresets() {
    // Each preset found in the layout is saved with its current background colour; a missing
    // control leaves an empty entry, which keeps that element of the file as it was.
    std::array<std::optional<uint32_t>, kSlots> colours;
    for (int i = 0; i < kSlots; ++i)
        if (COptionUI* option = Preset(i))
            colours[i] = option->GetBkColor();
    if (m_file.SavePresets(colours, m_nSelectedPreset) != 0)
        ZLOG_ERROR(kLog, "presets not saved to %s", m_file.Path().c_str());
}

void CColorSelectWnd::SaveFavourites() {
    std::array<std::optional<ColorOptionSlot>, kSlots> slots;
    for (int i = 0; i < kSlots; ++i)
        if (COptionUI* option = Favourite(i))
            slots[i] = ColorOptionSlot{true, option->GetBkColor(), option->GetUserData()};
    if (m_file.SaveFavourites(slots, m_nSelectedFavourite) != 0)
        ZLOG_ERROR(kLog, "favourites not saved to %s", m_file.Path().c_str());
}

void CColorSelectWnd::OnWindowInit() {
    // The file's contents, or defaults when no file is usable; a favourite without a colour keeps
    // the layout's look.
    ColorOptionFile::Contents contents = m_file.Load();
    ShowColour(m_dwCurrent);
    MulticolourOff();
    // The presets keep the layout's colours; only the selection is stored.
    m_nSelectedPreset = contents.selectedPreset;
    for (int i = 0; i < kSlots; ++i) {
        const ColorOptionSlot& slot = contents.favourites[i];
        COptionUI* option = Favourite(i);
        if (!option || !slot.hasColour)
            continue;
        // Painted as empty first, so a slot with a colour but no "1" marker shows kEmptySlot; only
        // filled slots get the stored colour and lose their border.
        PaintSlot(*option, kEmptySlot);
        option->SetUserData(slot.userData);
        if (IsFilled(*option)) {
            PaintSlot(*option, slot.colour);
            option->SetBorderSize(0);
        }
    }
    // No favourite is selected after loading, so colour changes write into no slot until the user
    // picks one.
    m_nSelectedFavourite = -1;
    m_bInitialised = true;
}

void CColorSelectWnd::StoreIntoFavourite() {
    // With no favourite chosen the index is -1 and Favourite gives null; the slot must also still
    // be selected, so only an active favourite takes the colour.
    COptionUI* favourite = Favourite(m_nSelectedFavourite);
    if (favourite && favourite->IsSelected()) {
        PaintSlot(*favourite, m_dwCurrent);
        favourite->Selected(true, true);
        favourite->SetUserData(kFilled);
        favourite->SetBorderSize(0);
        // Saving here also stores the selected favourite index.
        SaveFavourites();
    }
    // The preview follows the current colour whether or not a favourite was written.
    if (CControlUI* preview = m_pm.FindControl(kPreview))
        preview->SetBkColor(m_dwCurrent);
    MulticolourOff();
}

void CColorSelectWnd::OnPresetSelected(int index) {
    COptionUI* option = Preset(index);
    if (!option)
        return;
    // The selection is stored before the colour changes; SavePresets writes every preset colour
    // together with it.
    m_nSelectedPreset = index;
    SavePresets();
    m_dwCurrent = option->GetBkColor();
    if (CColorPaletteUI* palette = Palette())
        palette->SetSelectColor(m_dwCurrent);
    // A preset choice also fills the selected favourite, if any.
    StoreIntoFavourite();
    ShowComponents(m_dwCurrent);
}

void CColorSelectWnd::OnFavouriteSelected(int index) {
    // The index is kept even for an empty slot, so the next palette, edit or preset change fills
    // that slot through StoreIntoFavourite; an empty slot itself changes no colour.
    m_nSelectedFavourite = index;
    COptionUI* option = Favourite(index);
    if (!option || !IsFilled(*option))
        return;
    SaveFavourites();
    uint32_t colour = option->GetBkColor();
    if (CControlUI* preview = m_pm.FindControl(kPreview))
        preview->SetBkColor(colour);
    MulticolourOff();
    if (CColorPaletteUI* palette = Palette())
        palette->SetSelectColor(colour);
    // The current colour follows on OK, from the preview.
    ShowComponents(colour);
}

void CColorSelectWnd::OnMulticolour(bool on) {
    m_bMulticolour = on;
    if (CControlUI* preview = m_pm.FindControl(kPreview))
        preview->SetBkImage(on ? kMulticolourImage : "");
}

void CColorSelectWnd::OnEditLeft() {
    // Starts from the current colour so a missing edit keeps its component.
    uint8_t components[3] = {RedOf(m_dwCurrent), GreenOf(m_dwCurrent), BlueOf(m_dwCurrent)};
    for (int i = 0; i < 3; ++i) {
        CControlUI* edit = m_pm.FindControl(kEdits[i]);
        if (!edit)
            continue;
        EditComponent component = ParseEditComponent(edit->GetText());
        components[i] = component.value;
        // When the parser flags the text, the edit is rewritten to show the value actually taken.
        if (component.rewrite)
            edit->SetText(std::to_string(component.value));
    }
    m_dwCurrent = MakeArgb(components[0], components[1], components[2]);
    if (CColorPaletteUI* palette = Palette())
        palette->SetSelectColor(m_dwCurrent);
    StoreIntoFavourite();
}

void CColorSelectWnd::OnPaletteChanged() {
    CColorPaletteUI* palette = Palette();
    if (!palette)
        return;
    // The palette is the source here, so it is not set back; the edits are refreshed after the
    // favourite write.
    m_dwCurrent = palette->GetSelectColor();
    StoreIntoFavourite();
    ShowComponents(m_dwCurrent);
}

void CColorSelectWnd::OnOk() {
    // Without a palette control the window closes with kResultNoPalette and result is not written.
    if (!Palette()) {
        Close(kResultNoPalette);
        return;
    }
    // The preview holds the latest colour, including a favourite's colour that was never copied
    // into m_dwCurrent.
    if (CControlUI* preview = m_pm.FindControl(kPreview))
        m_dwCurrent = preview->GetBkColor();
    if (m_pResult)
        *m_pResult = m_dwCurrent;
    Close(kResultOk);
}

void CColorSelectWnd::OnMaximizeChanged(bool maximized) {
    // maxbtn and restorebtn swap visibility so one of them shows at a time.
    if (CControlUI* max = m_pm.FindControl("maxbtn"))
        max->SetVisible(!maximized);
    if (CControlUI* restore = m_pm.FindControl("restorebtn"))
        restore->SetVisible(maximized);
}

void CColorSelectWnd::Notify(TNotifyUI& msg) {
    // windowinit is handled before the sender check, so it runs even without a sender.
    if (msg.sType == notify::kWindowInit) {
        OnWindowInit();
        return;
    }
    if (!msg.pSender)
        return;
    const CDuiString& name = msg.pSender->GetName();
    if (msg.sType == notify::kSelectChanged) {
        auto* option = dynamic_cast<COptionUI*>(msg.pSender);
        // The multicolour name is tested first; the favourite prefix does not begin with the
        // preset prefix, so SlotIndex never matches one name as both.
        if (name == kMulticolour && option)
            OnMulticolour(option->IsSelected());
        else if (int preset = SlotIndex(name, kPresetPrefix); preset >= 0)
            OnPresetSelected(preset);
        else if (int favourite = SlotIndex(name, kFavouritePrefix); favourite >= 0)
            OnFavouriteSelected(favourite);
    } else if (msg.sType == notify::kClick) {
        if (name == "okbtn")
            OnOk();
        else if (name == "closebtn" || name == "laterbtn")
            Close(kResultCancel);
        else if (int preset = SlotIndex(name, kPresetPrefix); preset >= 0) {
            // A click on the preset that is already selected raises no
            // selection change; it still takes the preset's colour again.
            auto* option = dynamic_cast<COptionUI*>(msg.pSender);
            if (option && option->IsSelected())
                OnPresetSelected(preset);
        } else
            HandleSystemButton(name);
    } else if (msg.sType == notify::kKillFocus) {
        // Leaving any of the three edits re-reads all three.
        for (const char* edit : kEdits)
            if (name == edit)
                OnEditLeft();
    } else if (msg.sType == notify::kColorChanged && name == kPalette) {
        OnPaletteChanged();
    }
}

} // namespace zorvek::lighting
