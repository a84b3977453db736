#pragma once

#include "lighting/music/MusicStyles.h"
#include "ui/WindowImplBase.h"

namespace DuiLib {
class COptionUI;
class CSliderUI;
} // namespace DuiLib

namespace zorvek::lighting {

// The music window ("music.xml"): the four music styles, each a name and a
// colour of red, green and blue from 0 to 9, and the capture's state. A
// modal tool window of 369 x 276 at the owner's scale, one at a time.
// User-interface thread.
class CMusicWnd : public DuiLib::WindowImplBase {
public:
    static constexpr const char* kLayout = "music.xml";
    static constexpr const char* kCaption = "  ";
    static constexpr const char* kMissingControl = "GetAudioLightInfo control is NULL";
    static constexpr int kWidth = 369;
    static constexpr int kHeight = 276;
    static constexpr int kResultCancel = 0;
    static constexpr int kResultOk = 1;

    // Opens the window on a copy of current, showing the capture state
    // (a language key). True with the edited styles in result when the user
    // pressed OK; false for any other outcome, when the layout lacks a
    // control the window needs, or when a music window is open already (the
    // request is then ignored).
    static bool EditStyles(DuiLib::WindowImplBase* owner, int scale, const MusicStyles& current,
                           const char* stateKey, MusicStyles& result);
    // The open music window, or null.
    static CMusicWnd* GetOpen();

    CMusicWnd() = default;

    DuiLib::CDuiString GetSkinFile() override { return kLayout; }
    DuiLib::CDuiString GetWindowClassName() const override { return "MusicWnd"; }
    void Notify(DuiLib::TNotifyUI& msg) override;
    void OnFinalMessage() override { delete this; }

    // The scale (dots per inch): 48..192 in steps of 24; any other value is
    // logged and gives 96.
    int SetScale(int dpi);
    // The capture state line (a language key), also while the window is open.
    void ShowCaptureState(const char* stateKey);
    const MusicStyles& Styles() const { return m_styles; }
    bool IsInitialised() const { return m_initialised; }

private:
    void OnWindowInit();
    // The first selected style option (none selected: style 0).
    int SelectedStyle();
    void ShowStyle(int style);
    void OnSlider(int channel);
    void OnNameLeft(int style);
    DuiLib::COptionUI* Option(int style);
    DuiLib::CSliderUI* Slider(int channel);

    MusicStyles m_styles;
    MusicStyles* m_result = nullptr;
    const char* m_stateKey = nullptr;
    bool m_initialised = false;
};

} // namespace zorvek::lighting
