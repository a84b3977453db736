// What the window tells the user when a change made with a control does not
// reach the emulated mouse (it refuses, fails, does not answer or goes away)
// or cannot be saved in its profile: the meaning zorvekctl prints for the
// same result code, once per action, and the profile keeping the change.
#include "EmulatedHome.h"
#include "MainWndFixture.h"
#include "WriteFaults.h"
#include "common/JsonFile.h"
#include "common/Paths.h"
#include "core/CDeviceNotices.h"
#include "devices/CVanterUSBDevice.h"
#include "devices/keyassign/KeyAssignActions.h"
#include "link/CDeviceLink.h"
#include "link/LinkResult.h"
#include "profiles/CBasicProfiledata.h"
#include "profiles/ProfileResult.h"
#include "sim/FaultPlan.h"
#include "ui/CColorPaletteUI.h"
#include "ui/CComboUI.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CSliderUI.h"
#include "ui/CUiBackend.h"

#include <array>
#include <filesystem>
#include <functional>
#include <json/json.h>
#include <string>
#include <vector>

namespace zorvek::core::test {
namespace {

using sim::SimAttachment;
namespace fs = std::filesystem;

class WriteFailureTest;

// A control of the mouse's page, changed as the user changes it to value,
// and where the profile keeps the change. Each round of faults uses the next
// of values, so that every change is one, also after the mouse came back
// from the round that unplugs it: connecting again reads the state it kept
// (its first state: none of the failed writes reached it) into the profile.
struct PageControl {
    const char* what;
    std::function<void(WriteFailureTest&, int value)> change;
    std::function<Json::Value(const Json::Value& section)> stored;
    std::array<int, 4> values;
};

class WriteFailureTest : public MainWndFixture {
public:
    template <class T>
    T* As(const char* name) {
        auto* control = dynamic_cast<T*>(Find(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // The actions wait until the write they made is made and told.
    void Slide(const char* name, int value) {
        As<DuiLib::CSliderUI>(name)->UserRelease(value);
        SettleWrites(*m_wnd);
    }
    void Choose(const char* name) {
        As<DuiLib::COptionUI>(name)->Selected(true);
        SettleWrites(*m_wnd);
    }
    void Send(const char* name, const char* type) {
        m_wnd->GetPaintManager().SendNotify(Find(name), type);
        SettleWrites(*m_wnd);
    }

protected:
    void SetUp() override {
        m_plugFirst = {SimAttachment::Mouse};
        MainWndFixture::SetUp();
        ASSERT_TRUE(DuiLib::CResourceManager::GetInstance().LoadLanguage("lang/en.json"));
        ASSERT_TRUE(Connected());
    }
    void TearDown() override {
        MainWndFixture::TearDown();
        DuiLib::CResourceManager::GetInstance().SetTexts({});
    }

    // The mouse is shown and has connected more than connects times (its
    // reads made, its lighting running).
    bool Connected(uint64_t connects = 0) {
        return RunUntil([&] {
            CVanterUSBDevice* device = m_wnd->Devices().CurrentDevice();
            return device && device->Link().IsOpen() && device->Connects() > connects &&
                   device->IsLightingThreadRunning();
        });
    }
    CVanterUSBDevice& Mouse() { return *m_wnd->Devices().CurrentDevice(); }
    std::string ProfilePath() { return Mouse().ProfileData()->GetProfilePath(); }
    Json::Value Section() { return json::LoadJsonFile(ProfilePath())["Device"][0]; }
    void Fault(sim::FaultKind kind, uint8_t status = 0xFF) {
        sim::FaultRule rule;
        rule.kind = kind;
        rule.command = link::CMD_WRITE_PARAMS;
        rule.status = status;
        m_sim.Emulator(SimAttachment::Mouse).AddFault(rule);
    }
};

const std::vector<PageControl>& Controls() {
    using Section = const Json::Value&;
    static const std::vector<PageControl> controls = {
        {"lighting mode",
         [](WriteFailureTest& t, int v) {
             t.As<DuiLib::CComboUI>("light_combo_modeSelect")->SelectItem(v);
         },
         [](Section s) { return s["LightInfo"]["SelectItem"]; },
         {2, 4, 6, 1}},
        {"brightness",
         [](WriteFailureTest& t, int v) { t.Slide("deng_light_slider", v); },
         [](Section s) { return s["LightInfo"]["Light"]; },
         {1, 2, 3, 0}},
        {"speed",
         [](WriteFailureTest& t, int v) { t.Slide("deng_speed_slider", v); },
         [](Section s) { return s["LightInfo"]["Speed"]; },
         {0, 1, 3, 4}},
        {"colour",
         [](WriteFailureTest& t, int v) {
             auto green = static_cast<uint32_t>(v) << 8;
             t.As<DuiLib::CColorPaletteUI>("deng_Color_Pallet")
                 ->SetSelectColor(0xFF100030u | green);
             t.Send("deng_Color_Pallet", "colorchanged");
         },
         [](Section s) { return s["LightInfo"]["Green"]; },
         {0x20, 0x30, 0x40, 0x50}},
        {"DPI",
         [](WriteFailureTest& t, int v) { t.Slide("DPI_slider_2", v); },
         [](Section s) { return s["DPIStages"]["StageDPIs"][2]["StageDPIX"]; },
         {49, 50, 51, 52}},
        {"DPI stage on or off",
         [](WriteFailureTest& t, int v) {
             t.As<DuiLib::COptionUI>("DPI_enable_check_4")->Selected(v != 0);
         },
         [](Section s) { return s["DPIStages"]["StageDPIs"][4]["StageActive"]; },
         {0, 1, 0, 1}},
        {"active stage",
         [](WriteFailureTest& t, int v) {
             t.Choose(("DPI_select_check_" + std::to_string(v)).c_str());
         },
         [](Section s) { return s["DPIStages"]["StageActive"]; },
         {3, 2, 3, 2}},
        {"report rate",
         [](WriteFailureTest& t, int v) {
             t.Choose(("polling_rate_option_" + std::to_string(v)).c_str());
         },
         [](Section s) { return s["ReportStages"]["StageActive"]; },
         {4, 2, 4, 2}},
    };
    return controls;
}

TEST_F(WriteFailureTest, AWriteTheMouseDoesNotTakeIsToldAndTheProfileKeepsTheChange) {
    using zorvek::test::kAnyCode;
    for (size_t round = 0; round < std::size(zorvek::test::kWriteFaults); ++round) {
        const zorvek::test::WriteFault& fault = zorvek::test::kWriteFaults[round];
        for (const PageControl& control : Controls()) {
            int value = control.values[round];
            SCOPED_TRACE(std::string(control.what) + ", " + sim::FaultPlan::KindName(fault.kind));
            std::string profile = Mouse().GetProfileName();
            std::string path = ProfilePath();
            m_messages.clear();
            Fault(fault.kind, fault.status);
            control.change(*this, value);
            SettleWrites(*m_wnd);
            ASSERT_EQ(m_messages.size(), 1u);
            const std::string& said = m_messages[0];
            EXPECT_NE(said.find("could not be written to the device"), std::string::npos) << said;
            if (fault.code != kAnyCode) {
                // The meaning and code zorvekctl prints for the same fault.
                std::string meaning = std::string(link::ResultMeaning(fault.code)) + " (code " +
                                      std::to_string(fault.code) + ")";
                EXPECT_NE(said.find(meaning), std::string::npos) << said;
            }
            EXPECT_NE(said.find("kept in the profile “" + profile + "”"), std::string::npos)
                << said;
            Json::Value section = json::LoadJsonFile(path)["Device"][0];
            EXPECT_EQ(control.stored(section).asInt(), value);
            m_sim.Emulator(SimAttachment::Mouse).ClearFaults();
            if (!m_sim.IsPlugged(SimAttachment::Mouse)) {
                ASSERT_TRUE(RunUntil([&] { return !Present(DeviceClass::Mouse); }));
                // The mouse's object stays while it is away.
                const uint64_t connects =
                    m_wnd->Devices().Devices(DeviceClass::Mouse).front()->Connects();
                Plug(SimAttachment::Mouse);
                ASSERT_TRUE(Connected(connects));
            }
        }
    }
}

TEST_F(WriteFailureTest, OneMessagePerActionNotPerStep) {
    Fault(sim::FaultKind::Status);
    Fault(sim::FaultKind::Status);
    Fault(sim::FaultKind::Status);
    // Steps of one slider (keys held on it): told once.
    Slide("deng_light_slider", 1);
    Slide("deng_light_slider", 2);
    EXPECT_EQ(m_messages.size(), 1u);
    // Another control failing is another action.
    Slide("DPI_slider_0", 20);
    EXPECT_EQ(m_messages.size(), 2u);
    // The device takes the next change: all is well; a later failure of the
    // same control is told again.
    Slide("DPI_slider_0", 21);
    EXPECT_EQ(m_messages.size(), 2u);
    Fault(sim::FaultKind::Status);
    Slide("DPI_slider_0", 22);
    EXPECT_EQ(m_messages.size(), 3u);
    EXPECT_EQ(Section()["DPIStages"]["StageDPIs"][0]["StageDPIX"].asInt(), 22);
}

// The window's writes are made on the mouse's own writer thread: the
// interface goes on with other work while the mouse takes its time.
// A mouse slow to answer a write (within the answer timeout) holds none of
// the window's actions: a slider, applying the profile, a key's new
// function. The interface runs other work while the write is on its way,
// and the outcome arrives afterwards.
TEST_F(WriteFailureTest, TheWindowGoesOnWhileTheMouseTakesItsTimeOverAWrite) {
    std::vector<std::string> told;
    CProfileCommands::Hooks hooks;
    hooks.showText = [&](const std::string& text) { told.push_back(text); };
    hooks.showKey = [&](const std::string& key) { told.push_back(key); };
    m_wnd->ProfileCommands().SetHooks(std::move(hooks));
    bool keyWritten = false;
    struct Case {
        const char* what;
        uint8_t slowCommand;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"slider", link::CMD_WRITE_PARAMS,
         [&] { As<DuiLib::CSliderUI>("DPI_slider_1")->UserRelease(40); }},
        {"apply", link::CMD_WRITE_PARAMS,
         [&] { m_wnd->ProfileCommands().ApplySelection(Mouse()); }},
        {"key", link::CMD_WRITE_KEYMAP,
         [&] {
             keyassign::ApplyKey(Mouse(), 0, {0x70, 0, 0}, [&](const keyassign::KeyWrite& w) {
                 keyWritten = w.keysWritten && w.Result() == link::kResultOk;
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::FaultRule slow;
        slow.kind = sim::FaultKind::Delay;
        slow.command = c.slowCommand;
        slow.delayMs = 800; // within the answer timeout of a second
        m_sim.Emulator(SimAttachment::Mouse).AddFault(slow);
        c.act();
        bool ran = false;
        DuiLib::CUiBackend::Loop().Post([&ran] { ran = true; });
        ASSERT_TRUE(RunUntil([&ran] { return ran; }));
        EXPECT_FALSE(Mouse().Core().Writer().WaitIdle(std::chrono::milliseconds(0)));
        SettleWrites(*m_wnd);
        m_sim.Emulator(SimAttachment::Mouse).ClearFaults();
    }
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(keyWritten);
    EXPECT_EQ(Section()["DPIStages"]["StageDPIs"][1]["StageDPIX"].asInt(), 40);
    // An apply the mouse refuses is told once its outcome has come.
    Fault(sim::FaultKind::Status);
    m_wnd->ProfileCommands().ApplySelection(Mouse());
    EXPECT_TRUE(told.empty());
    SettleWrites(*m_wnd);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(link::ResultMeaning(link::kResultRejected)), std::string::npos)
        << told[0];
}

TEST_F(WriteFailureTest, AProfileThatCannotBeSavedOrReadIsToldWithItsFile) {
    const std::string path = ProfilePath();
    const std::string tooLarge = DuiLib::CResourceManager::GetInstance().GetText(
        profiles::ListResultKey(profiles::ListResult::kTooLarge));
    // Grown past what the program reads back: it is never written over.
    fs::resize_file(path, json::kMaxJsonFileSize + 1);
    // A value only the profile keeps.
    Slide("pointer_speed_slider", 7);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("could not be saved in the profile"), std::string::npos);
    EXPECT_NE(m_messages[0].find(tooLarge), std::string::npos) << m_messages[0];
    EXPECT_NE(m_messages[0].find(path), std::string::npos) << m_messages[0];
    // A write the mouse refuses as well: both are told, and nothing claims
    // that the profile keeps the change.
    Fault(sim::FaultKind::Status);
    Slide("DPI_slider_1", 40);
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_NE(m_messages[1].find(link::ResultMeaning(link::kResultRejected)), std::string::npos);
    EXPECT_NE(m_messages[1].find(tooLarge), std::string::npos);
    EXPECT_EQ(m_messages[1].find("kept in the profile"), std::string::npos) << m_messages[1];
    // Applying it would give the mouse the default profile in its place: it
    // is refused with the file, and nothing is written.
    std::vector<std::string> told;
    CProfileCommands::Hooks hooks;
    hooks.showText = [&](const std::string& text) { told.push_back(text); };
    hooks.showKey = [&](const std::string& key) { told.push_back(key); };
    m_wnd->ProfileCommands().SetHooks(std::move(hooks));
    m_sim.Log().Clear();
    m_wnd->ProfileCommands().ApplySelection(Mouse());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(tooLarge), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(path), std::string::npos) << told[0];
    for (const auto& entry : m_sim.Log().Entries("mouse")) {
        if (entry.direction == sim::FrameLog::Direction::ToDevice && entry.bytes.size() > 3) {
            EXPECT_NE(entry.bytes[3], link::CMD_WRITE_PARAMS);
        }
    }
    EXPECT_EQ(fs::file_size(path), json::kMaxJsonFileSize + 1);
}

// A mouse that connects without answering the reads of its settings, and a
// profile file grown past what the program reads: the page shows other
// values than the device or the file hold, and the window says so with the
// reason (as zorvekctl fails or warns), leaving the file as it is.
TEST_F(WriteFailureTest, AConnectThatCannotReadTheMouseOrItsProfileIsTold) {
    const std::string path = ProfilePath();
    const std::string name = Mouse().GetProfileName();
    auto replug = [&] {
        Unplug(SimAttachment::Mouse);
        ASSERT_TRUE(RunUntil([&] { return !Present(DeviceClass::Mouse); }));
        m_messages.clear();
        Plug(SimAttachment::Mouse);
        ASSERT_TRUE(RunUntil([&] { return !m_messages.empty(); }));
    };
    sim::FaultRule refuse;
    refuse.kind = sim::FaultKind::Status;
    refuse.command = link::CMD_READ_PARAMS;
    refuse.count = sim::FaultRule::kForever;
    m_sim.Emulator(SimAttachment::Mouse).AddFault(refuse);
    replug();
    ASSERT_EQ(m_messages.size(), 1u);
    const std::string& read = m_messages[0];
    EXPECT_NE(read.find(link::ResultMeaning(link::kResultRejected)), std::string::npos) << read;
    EXPECT_NE(read.find("-102"), std::string::npos) << read;
    EXPECT_NE(read.find(name), std::string::npos) << read;

    m_sim.Emulator(SimAttachment::Mouse).ClearFaults();
    fs::resize_file(path, json::kMaxJsonFileSize + 1);
    replug();
    ASSERT_EQ(m_messages.size(), 1u);
    const std::string& profile = m_messages[0];
    EXPECT_NE(profile.find(DuiLib::CResourceManager::GetInstance().GetText(
                  profiles::ListResultKey(profiles::ListResult::kTooLarge))),
              std::string::npos)
        << profile;
    EXPECT_NE(profile.find(path), std::string::npos) << profile;
    EXPECT_EQ(profile.find("when it connected"), std::string::npos) << profile;
    EXPECT_EQ(fs::file_size(path), json::kMaxJsonFileSize + 1);
}

// The window's texts of every result code come from the table zorvekctl
// prints (the English text is its meaning), in every language, and every
// message fills all its places, a profile name with "%s" in it too.
TEST(WriteFailureTexts, EveryLanguageSaysEveryResultAndFillsEveryMessage) {
    DuiLib::CPaintManagerUI::SetResourcePath(paths::Join(paths::ResourceDir(), "skin"));
    auto& texts = DuiLib::CResourceManager::GetInstance();
    const int codes[] = {link::kResultOk,         link::kResultNoAnswer,
                         link::kResultNotWritten, link::kResultWirelessAbsent,
                         link::kResultRejected,   link::kResultFailed,
                         link::kResultBadBank,    7};
    const std::string profile = "Mine %s";
    auto holds = [](const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    };
    for (const char* language : {"en", "ru", "zh_TW", "zh_CN"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(texts.LoadLanguage(std::string("lang/") + language + ".json"));
        for (int code : codes) {
            SCOPED_TRACE(code);
            const DuiLib::CDuiString* meaning = texts.FindText(link::ResultKey(code));
            ASSERT_NE(meaning, nullptr);
            if (std::string(language) == "en") {
                EXPECT_EQ(*meaning, link::ResultMeaning(code));
            }
            for (const std::string& said :
                 {CDeviceNotices::WriteFailureText(code, true, profile),
                  CDeviceNotices::ApplyFailureText(code, false, profile),
                  CDeviceNotices::ApplyFailureText(code, true, profile)}) {
                EXPECT_TRUE(holds(said, *meaning) && holds(said, std::to_string(code)) &&
                            holds(said, profile))
                    << said;
                std::string rest = said;
                if (size_t at = rest.find(profile); at != std::string::npos)
                    rest.erase(at, profile.size());
                EXPECT_FALSE(holds(rest, "%s")) << said;
            }
        }
        for (int code : codes) {
            std::string said = CDeviceNotices::ConnectText(code, {}, profile);
            EXPECT_EQ(said.empty(), code == link::kResultOk) << said;
        }
        std::string connect = CDeviceNotices::ConnectText(
            link::kResultNoAnswer, {profiles::ListResult::kTooLarge, "/data/mouse/p.Json"},
            profile);
        EXPECT_TRUE(holds(connect, profile) && holds(connect, "/data/mouse/p.Json") &&
                    holds(connect, texts.GetText("data_too_large_text")))
            << connect;
        std::string unsaved = CDeviceNotices::SaveRefusalText(
            {profiles::ListResult::kUnreadable, "/data/mouse/p.Json"});
        EXPECT_TRUE(holds(unsaved, texts.GetText("data_unreadable_text")) &&
                    holds(unsaved, "/data/mouse/p.Json") && !holds(unsaved, "%s"))
            << unsaved;
    }
    texts.SetTexts({});
}

} // namespace
} // namespace zorvek::core::test
