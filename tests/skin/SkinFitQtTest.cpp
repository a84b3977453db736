// The skin's layouts as the user sees them: the main window at its normal
// size (1000 x 640 at 100 %) and at the larger scales, in every language,
// with the four emulated devices, and the dialogs at theirs. Every shown control lies inside the
// control that holds it and keeps its fixed size, and every one-line text fits its control (a text
// that may wrap fits its height), measured with the fonts the window draws with.

#include "QtWindowFixture.h"
#include "core/CMusicLighting.h"
#include "core/CProfileCommands.h"
#include "devices/CDeviceProfileUI.h"
#include "devices/CVanterUSBDevice.h"
#include "devices/headset/CVanterHS6533Device.h"
#include "devices/headset/audio/AudioControls.h"
#include "devices/headset/audio/CFakeAudioBackend.h"
#include "devices/headset/audio/CMagicControlUI.h"
#include "devices/headset/audio/CVoice6533ControlUI.h"
#include "devices/keyassign/KeySetControls.h"
#include "lighting/CLightControlUI.h"
#include "lighting/LightHandlers.h"
#include "lighting/music/CMusicWnd.h"
#include "lighting/palette/CColorSelectWnd.h"
#include "ui/CAboutWnd.h"
#include "ui/CComboUI.h"
#include "ui/CContainerUI.h"
#include "ui/CEditUI.h"
#include "ui/CLabelUI.h"
#include "ui/CListUI.h"
#include "ui/CMsgWnd.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CTabLayoutUI.h"
#include "ui/qt/QtPaint.h"

#include <QFontMetrics>
#include <string>
#include <vector>

namespace zorvek::core::test {
namespace {

using namespace DuiLib;

// Scales as dots per inch, where 96 is 100 %; so 120, 144 and 192 are 125, 150 and 200 %.
constexpr int kScales[] = {96, 120, 144, 192};
constexpr int kComboArrow = 28; // the drop-down arrow of a combo's pictures
// The edit's text margin in pixels at 96 dpi, scaled the same way as the combo arrow.
constexpr int kEditMargin = 8;

// Parameterised by language code, so each of the four languages runs both tests.
class SkinFitQt : public QtWindowFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        // The language, the plugged devices and the headset's audio backend are all set before
        // QtWindowFixture::SetUp creates the window, which then must show four device tabs.
        UseLanguage(GetParam());
        m_plug = {sim::SimAttachment::Mouse, sim::SimAttachment::Keyboard, sim::SimAttachment::Pad,
                  sim::SimAttachment::Headset};
        // The headset's sound works: its audio page shows every control.
        CVanterHS6533Device::SetAudioBackendFactory(
            [] { return std::make_unique<headset::audio::CFakeAudioBackend>(); });
        QtWindowFixture::SetUp();
        ASSERT_TRUE(RunUntil([&] { return m_wnd->Devices().CountPresentTabs().second == 4; }));
    }
    void TearDown() override {
        // The window goes first, then the backend factory is cleared and English restored, so
        // later tests start from the defaults.
        QtWindowFixture::TearDown();
        CVanterHS6533Device::SetAudioBackendFactory(nullptr);
        UseLanguage("en");
    }

    // The headset's audio tabs, with each note the panels can show.
    void CheckAudioPages(CVanterUSBDevice& device, const std::string& page) {
        namespace a = headset::audio;
        // dynamic_cast gives null when the control is missing or of another class; both panels are
        // required.
        auto* sound =
            dynamic_cast<a::CVoice6533ControlUI*>(device.FindControl(a::controls::kVoicePanel));
        auto* magic =
            dynamic_cast<a::CMagicControlUI*>(device.FindControl(a::controls::kMagicPanel));
        ASSERT_TRUE(sound && magic) << page;
        const char* notes[] = {"hs_audio_no_server_text", "hs_audio_no_device_text",
                               "hs_eq_missing_text", "hs_voice_missing_text",
                               "hs_audio_failed_text"};
        device.ShowFunctionTab("6533_voice_Op_tab");
        sound->ShowEqType(13); // the preset controls enabled
        CheckWindow(page + " sound");
        // Each note in turn is shown as the reason the page is unavailable, and the window is
        // checked, so every note's text must fit.
        for (const char* note : notes) {
            sound->ShowAvailable(false, false, note);
            CheckWindow(page + " sound " + note);
        }
        device.ShowFunctionTab("magic_Op_tab");
        CheckWindow(page + " voice changer");
        for (const char* note : notes) {
            magic->ShowAvailable(false, note);
            CheckWindow(page + " voice changer " + note);
        }
        device.ShowFunctionTab("Virtual7.1_Op_tab");
        CheckWindow(page + " surround");
        device.RefreshPage();
    }

    // Checks every shown control of the window; what does not fit goes into
    // m_problems, named by the view it was seen in.
    void CheckWindow(const std::string& view) { CheckWindow(*m_wnd, view); }
    // DoLayout makes the positions current first. The DPI read here is used by CheckText and
    // Problem, and the walk starts at the root with no parent.
    void CheckWindow(WindowImplBase& wnd, const std::string& view) {
        m_view = view;
        wnd.GetPaintManager().DoLayout(); // what a change left pending
        m_dpi = wnd.GetPaintManager().GetDPI().GetDPI();
        Check(wnd.GetPaintManager().GetRoot(), nullptr);
    }

    // A recursive walk where an invisible control is skipped with its whole subtree. Positions may
    // overshoot the parent by 1 pixel on any side, and a fixed width may fall 1 pixel short: with
    // a fixed width of 100, a width of 99 passes and 98 is reported.
    void Check(CControlUI* control, CControlUI* parent) {
        if (!control || !control->IsVisible())
            return;
        const DuiRect& rc = control->GetPos();
        // A list scrolls its rows up and down: they fit when they fit its width.
        const bool scrolled = dynamic_cast<CListUI*>(parent) != nullptr;
        if (parent &&
            !(scrolled ? InsideWidth(rc, parent->GetPos()) : Inside(rc, parent->GetPos())))
            Problem(control, "lies outside " + Name(parent));
        if (control->GetFixedWidth() > 0 && rc.Width() + 1 < control->GetFixedWidth())
            Problem(control, "is squeezed to " + std::to_string(rc.Width()) + " of " +
                                 std::to_string(control->GetFixedWidth()) + " pixels");
        CheckText(control);
        auto* container = dynamic_cast<CContainerUI*>(control);
        // A combo is a container, but its items are not walked.
        if (!container || dynamic_cast<CComboUI*>(control))
            return; // a combo's rows live in its drop-down
        for (int i = 0; i < container->GetCount(); ++i)
            Check(container->GetItemAt(i), control);
    }

    // Only combos, edits and labels have their text checked. Width is scaled by integer division:
    // at 144 dpi a combo loses 28 * 144 / 96 = 42 pixels and an edit 8 * 144 / 96 = 12, while a
    // label loses its horizontal padding.
    void CheckText(CControlUI* control) {
        std::string text = control->GetText();
        if (text.empty() || control->GetPos().Width() <= 0)
            return;
        QFontMetrics metrics(FontFor(control->GetFont(), m_dpi));
        QString shown = QString::fromStdString(text);
        const DuiRect& rc = control->GetPos();
        int width = rc.Width();
        int scale = m_dpi;
        if (dynamic_cast<CComboUI*>(control)) {
            width -= kComboArrow * scale / 96;
        } else if (dynamic_cast<CEditUI*>(control)) {
            width -= kEditMargin * scale / 96;
        } else if (auto* label = dynamic_cast<CLabelUI*>(control)) {
            DuiRect pad = label->GetTextPadding();
            width -= pad.left + pad.right;
            // A wrapping label is measured at its available width in a very tall box, and the
            // height needed must fit the label's height minus its vertical padding, plus 1 pixel.
            if (label->GetTextStyle() & DT_WORDBREAK) {
                QRect need =
                    metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, shown);
                if (need.height() > rc.Height() - pad.top - pad.bottom + 1)
                    Problem(control, "wraps \"" + text + "\" to " + std::to_string(need.height()) +
                                         " of " + std::to_string(rc.Height()) +
                                         " pixels in a width of " + std::to_string(width));
                return;
            }
        } else {
            return;
        }
        // A one-line text's full advance must fit the available width, again with 1 pixel to
        // spare.
        int need = metrics.horizontalAdvance(shown);
        if (need > width + 1)
            Problem(control, "cuts \"" + text + "\": " + std::to_string(need) + " of " +
                                 std::to_string(width) + " pixels");
    }

    // Both edges on both axes, each with 1 pixel of tolerance.
    static bool Inside(const DuiRect& rc, const DuiRect& outer) {
        return rc.left >= outer.left - 1 && rc.top >= outer.top - 1 &&
               rc.right <= outer.right + 1 && rc.bottom <= outer.bottom + 1;
    }
    // Checks only the left and right edges, for rows inside a list.
    static bool InsideWidth(const DuiRect& rc, const DuiRect& outer) {
        return rc.left >= outer.left - 1 && rc.right <= outer.right + 1;
    }
    // A control with no name is shown by its class name in parentheses.
    static std::string Name(CControlUI* c) {
        return c->GetName().empty() ? "(" + std::string(c->GetClass()) + ")" : c->GetName();
    }
    // Problems are collected rather than failing at once, so a run reports every misfit, each with
    // its language, DPI and view.
    void Problem(CControlUI* control, const std::string& what) {
        m_problems.push_back(std::string(GetParam()) + " " + std::to_string(m_dpi) + " dpi, " +
                             m_view + ": " + Name(control) + " " + what);
    }

    std::vector<std::string> m_problems;
    std::string m_view;
    int m_dpi = 96;
};

TEST_P(SkinFitQt, EveryControlAndTextFitsAtEveryScale) {
    CDeviceManager& devices = m_wnd->Devices();
    // For each scale, every device tab is checked on its lighting, key, macro, cursor and system
    // pages, on each key-function page and, for the headset, on its audio pages.
    for (int dpi : kScales) {
        ShowAtScale(dpi);
        for (int tab = 0; tab < devices.TabCount(); ++tab) {
            devices.SelectTab(tab);
            CVanterUSBDevice* device = devices.CurrentDevice();
            ASSERT_NE(device, nullptr);
            std::string page = CDeviceManager::ClassName(devices.Tab(tab).deviceClass);
            // The profile menu is shown so its controls are checked as well.
            if (CDeviceProfileUI* profiles = CProfileCommands::PanelOf(*device))
                profiles->SetProfileMenuVisible(true);
            device->ShowFunctionTab("deng_Op_tab");
            // The hint under the picture, as the page shows it at start.
            if (CControlUI* hint = Find("device_tishi_info"))
                hint->SetVisible(device == m_wnd->Devices().Devices(DeviceClass::Mouse).front());
            CheckWindow(page + " lighting");
            if (lighting::CLightControlUI* panel = lighting::PanelOf(*device)) {
                // Every variant of the panel: the music colours, the
                // keyboard's optional combos, the released note.
                for (int mode : {11, 17, 20, 29}) {
                    panel->SetMode(mode);
                    CheckWindow(page + " lighting mode " + std::to_string(mode));
                }
                // The panel is put back to mode 0 and not released before the device's other pages
                // are checked.
                panel->SetMode(0);
                panel->SetReleased(true);
                CheckWindow(page + " lighting released");
                panel->SetReleased(false);
            }
            for (const char* function :
                 {"key_Op_tab", "macro_Op_tab", "cursor_Op_tab", "system_Op_tab"}) {
                device->ShowFunctionTab(function);
                CheckWindow(page + " " + function);
            }
            // Every function's page of the key-setting panel.
            device->ShowFunctionTab("key_Op_tab");
            // The cast gives null when a device has no key-function tabs, and then that step is
            // skipped.
            if (auto* functions =
                    dynamic_cast<CTabLayoutUI*>(device->FindControl(keyassign::controls::kTabs))) {
                for (int i = 0; i < functions->GetCount(); ++i) {
                    functions->SelectItem(i);
                    CheckWindow(page + " key function " + std::to_string(i));
                }
                // Returns to the first function page once all have been checked.
                functions->SelectItem(0);
            }
            if (dynamic_cast<CVanterHS6533Device*>(device))
                CheckAudioPages(*device, page);
            // Each device is left on its lighting page before the next tab.
            device->ShowFunctionTab("deng_Op_tab");
        }
    }
    std::string all;
    for (const std::string& p : m_problems)
        all += "\n  " + p;
    // All problems are listed in one failure message.
    EXPECT_TRUE(m_problems.empty()) << m_problems.size() << " problems:" << all;
}

// The dialogs at their sizes: the message window with every message of the
// language, the about window, the colour palette and the music window with
// every capture state.
TEST_P(SkinFitQt, DialogsFitAtEveryScale) {
    // Collects every text key that begins with "message_"; rfind at position 0 is a prefix test.
    // The key itself is then set as the message text.
    std::vector<std::string> messages;
    for (const auto& [key, text] : CResourceManager::GetInstance().GetTexts())
        if (key.rfind("message_", 0) == 0)
            messages.push_back(key);
    ASSERT_FALSE(messages.empty());
    for (int dpi : kScales) {
        // All four windows are created anew for each scale, and SetAllDPI then applies that scale
        // to them.
        auto* msg = new CMsgWnd;
        ASSERT_TRUE(msg->Create(m_wnd, CMsgWnd::kTitleKey, 0x82000000u, UI_WNDSTYLE_EX_TOOLWINDOW));
        auto* about = new CAboutWnd;
        ASSERT_TRUE(about->Create(m_wnd, CAboutWnd::kTitleKey, 0x90000000u,
                                  UI_WNDSTYLE_EX_TOOLWINDOW, 0, 0, 800, 572));
        auto* palette = new lighting::CColorSelectWnd;
        ASSERT_TRUE(palette->Create(m_wnd, lighting::CColorSelectWnd::kCaption, UI_WNDSTYLE_POPUP,
                                    UI_WNDSTYLE_EX_TOOLWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                    lighting::CColorSelectWnd::kWidth,
                                    lighting::CColorSelectWnd::kHeight));
        auto* music = new lighting::CMusicWnd;
        ASSERT_TRUE(music->Create(m_wnd, lighting::CMusicWnd::kCaption, UI_WNDSTYLE_POPUP,
                                  UI_WNDSTYLE_EX_TOOLWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                  lighting::CMusicWnd::kWidth, lighting::CMusicWnd::kHeight));
        // Called after the windows exist, so the scale reaches them as well.
        CPaintManagerUI::SetAllDPI(dpi);
        CControlUI* text = msg->GetPaintManager().FindControl("MessageText");
        ASSERT_NE(text, nullptr);
        for (const std::string& key : messages) {
            text->SetText(key);
            CheckWindow(*msg, "message " + key);
        }
        CheckWindow(*about, "about window");
        CheckWindow(*palette, "colour palette");
        for (auto state : {lighting::CaptureState::Stopped, lighting::CaptureState::Connecting,
                           lighting::CaptureState::NoServer, lighting::CaptureState::NoOutput,
                           lighting::CaptureState::Running}) {
            music->ShowCaptureState(CMusicLighting::StateTextKey(state));
            CheckWindow(*music, std::string("music window, ") + lighting::CaptureStateName(state));
        }
        for (WindowImplBase* wnd :
             {static_cast<WindowImplBase*>(msg), static_cast<WindowImplBase*>(about),
              static_cast<WindowImplBase*>(palette), static_cast<WindowImplBase*>(music)})
            wnd->Close(0);
        // A condition that never becomes true makes RunUntil run the event loop up to its limit,
        // letting the closes finish before the next round.
        RunUntil([] { return false; }, 30);
    }
    // Problems from every scale and dialog are reported together.
    std::string all;
    for (const std::string& p : m_problems)
        all += "\n  " + p;
    EXPECT_TRUE(m_problems.empty()) << m_problems.size() << " problems:" << all;
}

// The same tests run in English, Russian, Traditional Chinese and Simplified Chinese.
INSTANTIATE_TEST_SUITE_P(Languages, SkinFitQt, ::testing::Values("en", "ru", "zh_TW", "zh_CN"));

} // namespace
} // namespace zorvek::core::test
