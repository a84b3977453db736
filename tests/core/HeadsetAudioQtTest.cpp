// The headset's audio page as a user finds it, with real clicks and keys on
// the Qt widgets of the main window, over the in-memory audio back-end: each
// control reaches the sound device and the profile file, the tabs show their
// pages, a change the sound server refuses goes back, and without a sound
// server or the headset's sound device the page is disabled and says why.

#include "QtWindowFixture.h"
#include "common/JsonFile.h"
#include "devices/headset/CVanterHS6533Device.h"
#include "devices/headset/audio/CFakeAudioBackend.h"
#include "profiles/CBasicProfiledata.h"
#include "ui/CComboUI.h"
#include "ui/CContainerUI.h"
#include "ui/COptionUI.h"
#include "ui/CResourceManager.h"
#include "ui/CTabLayoutUI.h"
#include "ui/qt/CQtControlPeer.h"

#include <QApplication>
#include <QTest>
#include <functional>
#include <map>

namespace zorvek::core::test {
namespace {

using namespace DuiLib;
using headset::audio::CFakeAudioBackend;
namespace property = headset::audio::property;

struct HeadsetAudioQt : QtWindowFixture {
    // What the next back-end is made with, and the last one made.
    static inline int s_init = headset::audio::kAudioOk;
    static inline bool s_devices = true;
    static inline CFakeAudioBackend* s_fake = nullptr;

    void SetUp() override {
        m_plug = {sim::SimAttachment::Headset};
        m_waitFor = "6533_voice_Op_tab";
        CVanterHS6533Device::SetAudioBackendFactory([] {
            auto fake = std::make_unique<CFakeAudioBackend>();
            fake->initResult = s_init;
            fake->hasDevices = s_devices;
            s_fake = fake.get();
            return fake;
        });
        QtWindowFixture::SetUp();
    }
    void TearDown() override {
        QtWindowFixture::TearDown();
        CVanterHS6533Device::SetAudioBackendFactory(nullptr);
        s_init = headset::audio::kAudioOk;
        s_devices = true;
        s_fake = nullptr;
    }

    bool Selected(const std::string& option) {
        auto* o = FindAs<COptionUI>(option);
        return o && o->IsSelected();
    }
    bool Enabled(const std::string& name) {
        QWidget* w = Widget(name);
        return w && w->isEnabled();
    }
    int Page(const char* tabs) {
        auto* layout = FindAs<CTabLayoutUI>(tabs);
        return layout ? layout->GetCurSel() : -1;
    }
    // A member of the profile file's headset section.
    Json::Value Stored(const char* key) {
        CVanterUSBDevice* headset = m_wnd->Devices().CurrentDevice();
        Json::Value profile = json::LoadJsonFile(headset->ProfileData()->GetProfilePath());
        return profile["Device"][0][key];
    }
    int StoredSystem(const char* key) { return Stored("SystemSetStages")[key].asInt(); }
    std::string Input(const char* key) { return s_fake->input[key]; }
    std::string Output(const std::string& key) { return s_fake->output[key]; }
    void Keys(const std::string& slider, Qt::Key key, int times) {
        QWidget* w = Widget(slider);
        ASSERT_NE(w, nullptr) << slider;
        w->setFocus();
        for (int i = 0; i < times; ++i)
            QTest::keyClick(w, key);
    }
};

TEST_F(HeadsetAudioQt, TheTabsShowTheirPages) {
    struct Case {
        const char* tab;
        int function; // "device_function_switch"
        int panel;    // "device_key_function_switch"
    } cases[] = {{"6533_voice_Op_tab", 0, 1},
                 {"magic_Op_tab", 0, 2},
                 {"Virtual7.1_Op_tab", 1, -1},
                 {"deng_Op_tab", 0, 0}};
    for (const Case& c : cases) {
        Click(c.tab);
        EXPECT_TRUE(RunUntil([&] { return Page("device_function_switch") == c.function; }))
            << c.tab;
        if (c.panel >= 0) {
            EXPECT_EQ(Page("device_key_function_switch"), c.panel) << c.tab;
        }
    }
    // The surround page's effects have no counterpart: shown, off, disabled.
    Click("Virtual7.1_Op_tab");
    ASSERT_TRUE(RunUntil([&] { return Widget("virtual_surround_option") != nullptr; }));
    for (const char* off : {"virtual_surround_option", "virtual_room_option"}) {
        EXPECT_FALSE(Enabled(off)) << off;
        EXPECT_FALSE(Selected(off)) << off;
    }
}

TEST_F(HeadsetAudioQt, MicrophoneAndMonitoringReachTheSoundDeviceAndTheProfile) {
    Click("6533_voice_Op_tab");
    ASSERT_TRUE(RunUntil([&] { return Enabled("6533_MicIn_option"); }));
    ASSERT_NE(s_fake, nullptr);
    EXPECT_TRUE(Selected("6533_MicIn_option")); // the sound device's microphone is on
    Click("6533_MicIn_option");
    EXPECT_EQ(Input(property::kMute), "1");
    EXPECT_FALSE(Selected("6533_MicIn_option"));
    EXPECT_TRUE(RunUntil([&] { return StoredSystem("MicInSelect") == 0; }));
    // Keys on the level slider: one step each, sent as a fraction.
    Keys("6533_MicIn_slider", Qt::Key_Left, 2);
    EXPECT_TRUE(RunUntil([&] { return Input(property::kVolumeScalar) == "0.4800"; }))
        << Input(property::kVolumeScalar);
    EXPECT_TRUE(RunUntil([&] { return StoredSystem("MicInValue") == 48; }));
    Click("6533_MicMoniter_option");
    EXPECT_EQ(Input(property::kAAMute), "0");
    EXPECT_TRUE(Selected("6533_MicMoniter_option"));
    // A change the sound server refuses leaves option, flag and note.
    s_fake->failing.insert(property::kAAMute);
    Click("6533_MicMoniter_option");
    EXPECT_TRUE(RunUntil([&] { return Selected("6533_MicMoniter_option"); }));
    auto* note = Find("6533_status_label");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->IsVisible());
    EXPECT_EQ(note->GetText(), CResourceManager::GetInstance().GetText("hs_audio_failed_text"));
    s_fake->failing.clear();
    Click("6533_MicMoniter_option");
    EXPECT_EQ(Input(property::kAAMute), "1");
    EXPECT_FALSE(note->IsVisible());
}

TEST_F(HeadsetAudioQt, EqualiserTypesBandsAndPresets) {
    std::vector<std::string> told;
    CMainWnd::Hooks hooks;
    hooks.showMessage = [&](const std::string& text) { told.push_back(text); };
    m_wnd->SetHooks(std::move(hooks));
    Click("6533_voice_Op_tab");
    ASSERT_TRUE(RunUntil([&] { return Enabled("6533_eq_option_3"); }));
    EXPECT_FALSE(Enabled("custom_eq_name_edit"));
    Click("6533_eq_option_3");
    EXPECT_EQ(Output(property::kEqualiser), "1");
    EXPECT_EQ(Output("EQ_Slider1"), "10");
    EXPECT_TRUE(RunUntil([&] { return StoredSystem("EqType") == 3; }));
    // A band moved: the custom type, no preset; the band reaches the
    // equaliser, not the profile.
    Keys("6533_eq_hz_slider_0", Qt::Key_Up, 1);
    EXPECT_TRUE(RunUntil([&] { return Output("EQ_Slider1") == "11"; }));
    EXPECT_TRUE(Selected("6533_eq_option_13"));
    EXPECT_FALSE(Selected("6533_eq_option_3"));
    ASSERT_TRUE(RunUntil([&] { return Enabled("custom_eq_name_edit"); }));
    EXPECT_EQ(StoredSystem("EqType"), 3);
    // Saved under a name (Enter), then the same name in other letters
    // refused (the button).
    TypeInto("custom_eq_name_edit", "Evening");
    QTest::keyClick(Widget("custom_eq_name_edit"), Qt::Key_Return); // as the save button
    auto* presets = FindAs<CComboUI>("custom_eq_name_combo");
    ASSERT_NE(presets, nullptr);
    EXPECT_TRUE(RunUntil([&] { return presets->GetCount() == 1 && presets->GetCurSel() == 0; }));
    EXPECT_TRUE(
        RunUntil([&] { return Stored("CustomEQNameInfo")[0]["Name"].asString() == "Evening"; }));
    EXPECT_EQ(Stored("CustomEQHzValueInfo")[0][0]["value"].asInt(), 11);
    EXPECT_EQ(StoredSystem("EqType"), 13);
    TypeInto("custom_eq_name_edit", "EVENING");
    Click("hs_EQ_btn_save");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], CResourceManager::GetInstance().GetText("message_text_5"));
    EXPECT_EQ(presets->GetCount(), 1);
    // Deleting the only preset: type 1 with the profile's values of it,
    // shown and played.
    Click("hs_EQ_btn_delete");
    EXPECT_TRUE(RunUntil([&] { return presets->GetCount() == 0 && Selected("6533_eq_option_1"); }));
    EXPECT_EQ(Output("EQ_Slider1"), Stored("EQHzValueInfo")[1][0]["value"].asString());
    EXPECT_TRUE(RunUntil([&] { return StoredSystem("EqType") == 1; }));
    EXPECT_FALSE(Enabled("custom_eq_name_edit"));
}

TEST_F(HeadsetAudioQt, VoiceChangerVoicesOnlyWhileItIsOn) {
    Click("magic_Op_tab");
    ASSERT_TRUE(RunUntil([&] { return Enabled("magic_enable_option"); }));
    EXPECT_FALSE(Enabled("magic_option_3"));
    Click("magic_enable_option");
    EXPECT_EQ(Input(property::kMagicVoice), "1");
    ASSERT_TRUE(RunUntil([&] { return Enabled("magic_option_3"); }));
    Click("magic_option_3");
    EXPECT_EQ(Input(property::kMagicVoiceSelection), "2");
    EXPECT_TRUE(Selected("magic_option_3"));
    EXPECT_TRUE(RunUntil(
        [&] { return StoredSystem("MagicEnable") == 1 && StoredSystem("MagicType") == 3; }));
    Click("magic_enable_option");
    EXPECT_EQ(Input(property::kMagicVoice), "0");
    EXPECT_TRUE(RunUntil([&] { return !Enabled("magic_option_3"); }));
}

// Tab goes through every control of the sound page that works, in reading
// order (the noise cancelling, which has no counterpart, is passed over).
TEST_F(HeadsetAudioQt, TabGoesThroughTheSoundPageInReadingOrder) {
    Click("6533_voice_Op_tab");
    ASSERT_TRUE(RunUntil([&] { return Enabled("6533_eq_option_13"); }));
    Click("6533_eq_option_13"); // the preset controls too
    ASSERT_TRUE(RunUntil([&] { return Enabled("custom_eq_name_edit"); }));
    QWidget* first = Widget("6533_MicIn_option");
    first->window()->activateWindow();
    ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == first->window(); }));
    std::map<QWidget*, std::string> names;
    std::function<void(CControlUI*)> collect = [&](CControlUI* c) {
        if (auto* peer = dynamic_cast<CQtControlPeer*>(c->GetPeer()); peer && peer->Widget())
            names[peer->Widget()] = c->GetName();
        if (auto* container = dynamic_cast<CContainerUI*>(c))
            for (int i = 0; i < container->GetCount(); ++i)
                collect(container->GetItemAt(i));
    };
    collect(m_wnd->GetPaintManager().GetRoot());
    std::vector<std::string> expected = {"6533_MicIn_option", "6533_MicIn_slider",
                                         "6533_MicMoniter_option", "6533_MicMoniter_slider"};
    for (int n = 1; n <= 12; ++n)
        expected.push_back("6533_eq_option_" + std::to_string(n));
    for (int i = 0; i < 10; ++i)
        expected.push_back("6533_eq_hz_slider_" + std::to_string(i));
    for (const char* name : {"6533_eq_option_13", "custom_eq_name_combo", "custom_eq_name_edit",
                             "hs_EQ_btn_save", "hs_EQ_btn_delete"})
        expected.push_back(name);
    first->setFocus(Qt::TabFocusReason);
    std::vector<std::string> reached;
    for (size_t i = 0; i < expected.size(); ++i) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << i;
        reached.push_back(names.count(focused) ? names[focused] : "?");
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(reached, expected);
}

struct HeadsetWithoutSound : HeadsetAudioQt, ::testing::WithParamInterface<int> {
    void SetUp() override {
        if (GetParam() == 0)
            s_init = headset::audio::kAudioFailed;
        else
            s_devices = false;
        HeadsetAudioQt::SetUp();
    }
};

// No sound server (the back-end's start failed), or no sound device of the
// headset in it: every control disabled, the panels say why.
TEST_P(HeadsetWithoutSound, ThePageIsDisabledAndSaysWhy) {
    const char* why = GetParam() == 0 ? "hs_audio_no_server_text" : "hs_audio_no_device_text";
    const std::string text = CResourceManager::GetInstance().GetText(why);
    Click("6533_voice_Op_tab");
    ASSERT_TRUE(RunUntil([&] { return Widget("6533_status_label") != nullptr; }));
    EXPECT_EQ(Find("6533_status_label")->GetText(), text);
    for (const char* control :
         {"6533_MicIn_option", "6533_MicIn_slider", "6533_eq_option_1", "6533_eq_hz_slider_0"})
        EXPECT_FALSE(Enabled(control)) << control;
    Click("magic_Op_tab");
    ASSERT_TRUE(RunUntil([&] { return Widget("magic_status_label") != nullptr; }));
    EXPECT_EQ(Find("magic_status_label")->GetText(), text);
    EXPECT_FALSE(Enabled("magic_enable_option"));
}

INSTANTIATE_TEST_SUITE_P(NoServerOrNoDevice, HeadsetWithoutSound, ::testing::Values(0, 1));

} // namespace
} // namespace zorvek::core::test
