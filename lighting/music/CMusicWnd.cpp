/*
 * Runs the modal music window: EditStyles creates it, records it as the single open window and
 * runs the dialog, while Notify steers every user action into a working copy of the styles. The
 * window-init notification checks the needed controls and fills them, selection changes show a
 * style's colours on the sliders, slider moves write the selected style's colour, and leaving a
 * name edit commits the name. OK copies the working styles through m_result when that is set.
 */
#include "lighting/music/CMusicWnd.h"

#include "common/Log.h"
#include "lighting/DialogScale.h"
#include "ui/COptionUI.h"
#include "ui/CResourceManager.h"
#include "ui/CSliderUI.h"

#include <algorithm>
#include <string>

namespace zorvek::lighting {

using namespace DuiLib;

namespace {

constexpr const char* kLog = "music";
constexpr const char* kSliders[3] = {"audio_r_slider", "audio_g_slider", "audio_b_slider"};
constexpr const char* kState = "music_capture_state";

// The open window, if any; EditStyles refuses a new request while it is set.
CMusicWnd* g_open = nullptr;

std::string OptionName(int style) {
    return "audio_select_tab" + std::to_string(style + 1);
}

std::string EditName(int style) {
    return "audio_edit_name" + std::to_string(style + 1);
}

// The style of a control named prefix + 1..4, or -1.
int StyleOf(const CDuiString& name, const char* prefix) {
    // The name must be the prefix plus exactly one character: "audio_select_tab3" gives 2, while
    // "audio_select_tab0" and "audio_select_tab10" give -1.
    const std::string p = prefix;
    if (name.size() != p.size() + 1 || name.compare(0, p.size(), p) != 0)
        return -1;
    int n = name.back() - '1';
    return n >= 0 && n < MusicStyles::kStyles ? n : -1;
}

} // namespace

CMusicWnd* CMusicWnd::GetOpen() {
    return g_open;
}

bool CMusicWnd::EditStyles(WindowImplBase* owner, int scale, const MusicStyles& current,
                           const char* stateKey, MusicStyles& result) {
    if (g_open) {
        ZLOG_DEBUG(kLog, "a music window is open; request ignored");
        return false;
    }
    // Until the window exists nothing else frees it, so a failed creation deletes it here;
    // afterwards OnFinalMessage does.
    auto* wnd = new CMusicWnd;
    wnd->m_styles = current;
    wnd->m_stateKey = stateKey;
    if (!CreateToolDialog(*wnd, owner, kCaption, kWidth, kHeight)) {
        delete wnd;
        return false;
    }
    // Set only after creation succeeded, so a failed attempt leaves no pointer to a deleted
    // window.
    g_open = wnd;
    wnd->SetScale(scale);
    return RunDialogFor(*wnd, wnd->m_result, g_open, kResultOk, result);
}

int CMusicWnd::SetScale(int dpi) {
    return ApplyDialogScale(m_pm, dpi, kLog);
}

void CMusicWnd::ShowCaptureState(const char* stateKey) {
    m_stateKey = stateKey;
    // The key is kept even when the label is missing or the key is null, and OnWindowInit shows
    // the kept key once the controls exist.
    if (CControlUI* label = m_pm.FindControl(kState); label && stateKey)
        label->SetText(stateKey);
}

COptionUI* CMusicWnd::Option(int style) {
    return dynamic_cast<COptionUI*>(m_pm.FindControl(OptionName(style)));
}

CSliderUI* CMusicWnd::Slider(int channel) {
    return dynamic_cast<CSliderUI*>(m_pm.FindControl(kSliders[channel]));
}

// The options and sliders are needed: without one the window closes at once.
void CMusicWnd::OnWindowInit() {
    for (int i = 0; i < MusicStyles::kStyles; ++i) {
        // Every style needs its option, and the first three passes also check the red, green and
        // blue sliders.
        if (!Option(i) || (i < 3 && !Slider(i))) {
            ZLOG_ERROR(kLog, "%s", kMissingControl);
            Close(kResultCancel);
            return;
        }
    }
    // The range is set before ShowStyle pushes the stored colours into the sliders.
    for (int c = 0; c < 3; ++c) {
        Slider(c)->SetMinValue(0);
        Slider(c)->SetMaxValue(MusicStyles::kMaxComponent);
    }
    // The stored style is unsigned, so only a too-large value needs clamping, to the last style.
    const int style = std::min<int>(m_styles.style, MusicStyles::kStyles - 1);
    Option(style)->Selected(true, false);
    ShowStyle(style);
    for (int i = 0; i < MusicStyles::kStyles; ++i)
        if (CControlUI* edit = m_pm.FindControl(EditName(i)))
            edit->SetText(m_styles.names[static_cast<std::size_t>(i)]);
    ShowCaptureState(m_stateKey);
    // Set only when every needed control was found and filled.
    m_initialised = true;
}

int CMusicWnd::SelectedStyle() {
    for (int i = 0; i < MusicStyles::kStyles; ++i)
        if (COptionUI* option = Option(i); option && option->IsSelected())
            return i;
    return 0;
}

void CMusicWnd::ShowStyle(int style) {
    m_styles.style = static_cast<uint8_t>(style);
    for (int c = 0; c < 3; ++c)
        if (CSliderUI* slider = Slider(c))
            slider->SetValue(
                m_styles.colours[static_cast<std::size_t>(style)][static_cast<std::size_t>(c)]);
}

void CMusicWnd::OnSlider(int channel) {
    CSliderUI* slider = Slider(channel);
    if (!slider)
        return;
    // Clamped to 0..kMaxComponent before narrowing to uint8.
    int value = std::clamp(slider->GetValue(), 0, MusicStyles::kMaxComponent);
    // The colour goes to whichever option is selected now, found by scanning the options.
    m_styles.colours[static_cast<std::size_t>(SelectedStyle())][static_cast<std::size_t>(channel)] =
        static_cast<uint8_t>(value);
}

// An emptied name takes the style's default name, in the edit and the data.
void CMusicWnd::OnNameLeft(int style) {
    CControlUI* edit = m_pm.FindControl(EditName(style));
    if (!edit)
        return;
    std::string name = edit->GetText();
    if (name.empty()) {
        name = CResourceManager::GetInstance().GetText(MusicStyles::DefaultNameKey(style));
        edit->SetText(name);
    }
    m_styles.names[static_cast<std::size_t>(style)] = name;
}

void CMusicWnd::Notify(TNotifyUI& msg) {
    // A notification without a sender gets an empty name and matches no control.
    const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
    if (msg.sType == notify::kWindowInit) {
        OnWindowInit();
    } else if (msg.sType == notify::kSelectChanged) {
        int style = StyleOf(name, "audio_select_tab");
        auto* option = dynamic_cast<COptionUI*>(msg.pSender);
        // The option being deselected also reports a change; only the one now selected is shown.
        if (style >= 0 && option && option->IsSelected())
            ShowStyle(style);
    } else if (msg.sType == notify::kValueChanged || msg.sType == notify::kMoveValueChanged) {
        // Both notifications are handled, so the colour follows the slider while it moves as well
        // as when it settles.
        for (int c = 0; c < 3; ++c)
            if (name == kSliders[c])
                OnSlider(c);
    } else if (msg.sType == notify::kKillFocus) {
        if (int style = StyleOf(name, "audio_edit_name"); style >= 0)
            OnNameLeft(style);
    } else if (msg.sType == notify::kClick) {
        if (name == "okbtn") {
            // A name edit still being typed in counts as left.
            for (int i = 0; i < MusicStyles::kStyles; ++i)
                OnNameLeft(i);
            // The style is taken from the options, not from the last ShowStyle.
            m_styles.style = static_cast<uint8_t>(SelectedStyle());
            if (m_result)
                *m_result = m_styles;
            Close(kResultOk);
        } else if (name == "closebtn") {
            // Leaves m_result untouched.
            Close(kResultCancel);
        }
    }
}

} // namespace zorvek::lighting
