// The music window driven as a user does (headless toolkit), and the life
// of "AudioFile.json".
#include "common/JsonFile.h"
#include "common/Paths.h"
#include "lighting/music/CAudioFile.h"
#include "lighting/music/CMusicWnd.h"
#include "tests/lighting/ModalScript.h"
#include "ui/CEditUI.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CSliderUI.h"
#include "ui/CUiBackend.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace DuiLib;

namespace zorvek::lighting {
namespace {

namespace fs = std::filesystem;

// Four named styles with the second one chosen (style counts from 0). The four colours are
// distinct triples within the sliders' maximum of 9, so each style's sliders can be told apart.
MusicStyles Sample() {
    MusicStyles s;
    s.style = 1;
    s.names = {"Pop", "Rock", "Classic", "Electronic"};
    s.colours = {{{9, 0, 0}, {0, 9, 0}, {0, 0, 9}, {3, 6, 9}}};
    return s;
}

// Works the open window by control name, as a user would. Each helper changes a control and then
// raises the notification or event the window reacts to.
struct Driver {
    CMusicWnd& wnd;
    template <typename T = CControlUI>
    T* Find(const std::string& name) {
        // A control that is missing or of another type gives nullptr. The helpers below
        // dereference it unchecked, so they assume the skin defines each name.
        return dynamic_cast<T*>(wnd.GetPaintManager().FindControl(name));
    }
    // Tabs are numbered from 1 and styles from 0, so style 3 maps to "audio_select_tab4".
    // ASSERT_NE returns only from this helper, not from the test.
    void Select(int style) {
        auto* option = Find<COptionUI>("audio_select_tab" + std::to_string(style + 1));
        ASSERT_NE(option, nullptr);
        option->Activate();
    }
    std::vector<int> Sliders() {
        std::vector<int> v;
        // Read in red, green, blue order, so a result compares directly with one colours entry.
        for (const char* n : {"audio_r_slider", "audio_g_slider", "audio_b_slider"})
            v.push_back(Find<CSliderUI>(n)->GetValue());
        return v;
    }
    void Slide(const char* name, int value) {
        auto* slider = Find<CSliderUI>(name);
        // SetValue is followed by a hand-sent value-changed notification, which is how the window
        // learns of a drag.
        slider->SetValue(value);
        wnd.GetPaintManager().SendNotify(slider, notify::kValueChanged);
    }
    void Rename(int style, const std::string& text) {
        auto* edit = Find<CEditUI>("audio_edit_name" + std::to_string(style + 1));
        // The edit is cleared, the text is typed as user input, and then a kill-focus event ends
        // the edit. The test expects the name to be taken at that point.
        edit->SetText("");
        edit->UserInput(text);
        TEventUI leave;
        leave.Type = UIEVENT_KILLFOCUS;
        edit->Event(leave);
    }
    void Click(const char* name) { Find(name)->Activate(); }
};

// Opens the window as the main window does and runs script inside its modal
// loop; a window the script leaves open is closed without OK.
bool RunWindow(const MusicStyles& current, MusicStyles& result,
               std::function<void(Driver&)> script) {
    // EditStyles blocks in the window's modal loop, so the script runs inside that loop against
    // the open window. A window the script leaves open is closed with kResultCancel.
    return lightingtest::RunModalScript<CMusicWnd, bool>(
        [&] {
            // The test expects the capture-state label to show the loaded language's text for this
            // state.
            return CMusicWnd::EditStyles(nullptr, 96, current, "music_capture_no_server", result);
        },
        [script](CMusicWnd& wnd) {
            Driver driver{wnd};
            script(driver);
        },
        CMusicWnd::kResultCancel);
}

struct MusicWndTest : ::testing::Test {
    void SetUp() override {
        // The skin and the zh_CN language are loaded before each test, so shown text is compared
        // in that language.
        CPaintManagerUI::SetResourcePath(paths::Join(paths::ResourceDir(), "skin"));
        ASSERT_TRUE(CResourceManager::GetInstance().LoadLanguage("lang/zh_CN.json"));
    }
    // Checks that after each test no music window is still registered as open.
    void TearDown() override { EXPECT_EQ(CMusicWnd::GetOpen(), nullptr); }
};

TEST_F(MusicWndTest, StylesAreShownEditedAndReturnedOnOk) {
    MusicStyles result;
    std::vector<int> shown, fourth;
    std::string state;
    bool ok = RunWindow(Sample(), result, [&](Driver& d) {
        shown = d.Sliders(); // the current style: the second
        EXPECT_TRUE(d.Find<COptionUI>("audio_select_tab2")->IsSelected());
        EXPECT_EQ(d.Find("audio_edit_name3")->GetText(), "Classic");
        EXPECT_EQ(d.Find<CSliderUI>("audio_r_slider")->GetMaxValue(), 9);
        state = d.Find("music_capture_state")->GetText();
        // Selecting the fourth tab also makes it the chosen style, which is why want.style is 3.
        d.Select(3);
        fourth = d.Sliders(); // the fourth style's own colour
        d.Slide("audio_g_slider", 2);
        // An emptied name is expected back as the language's default name for that style.
        d.Rename(1, ""); // emptied: the default name
        d.Rename(0, "Drums");
        d.Click("okbtn");
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(shown, (std::vector<int>{0, 9, 0}));
    EXPECT_EQ(fourth, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(state, "没有声音服务器");
    // The expected result is the sample with only the edits made: style 3 chosen, its green moved
    // from 6 to 2, name 0 typed, and name 1 replaced by its default.
    MusicStyles want = Sample();
    want.style = 3;
    want.colours[3] = {3, 2, 9};
    want.names[0] = "Drums";
    want.names[1] = "第二组";
    EXPECT_EQ(result, want);

    // Closing without OK gives nothing back.
    MusicStyles untouched = Sample();
    // The slider moved and the window was then closed. EditStyles returns false and leaves result
    // exactly as it was passed in.
    EXPECT_FALSE(RunWindow(Sample(), untouched, [](Driver& d) {
        d.Slide("audio_r_slider", 5);
        d.Click("closebtn");
    }));
    EXPECT_EQ(untouched, Sample());
}

struct AudioFileTest : ::testing::Test {
    // Named by process id, so separate test processes do not share files.
    fs::path root = fs::temp_directory_path() / ("zorvek-audio-" + std::to_string(getpid()));
    std::string user = (root / "user").string();
    std::string defaults = paths::Join(paths::ResourceDir(), "DefaultData");
    // Cleared before and after each test, so a previous run's file cannot change what Load finds.
    void SetUp() override { fs::remove_all(root); }
    void TearDown() override { fs::remove_all(root); }
    void WriteUser(const std::string& text) {
        // The directory is created first because ofstream does not create one. Binary mode writes
        // the text byte for byte.
        fs::create_directories(user);
        std::ofstream(user + "/AudioFile.json", std::ios::binary) << text;
    }
};

TEST_F(AudioFileTest, TheDefaultsFillInAndSavesKeepTheRestOfTheFile) {
    // No file of the user's: the default one becomes it.
    CAudioFile file(user, defaults);
    file.Load();
    // With no user file, Load copies the default file, so both parse to the same document.
    EXPECT_EQ(json::LoadJsonFile(file.UserPath()), json::LoadJsonFile(file.DefaultPath()));
    EXPECT_EQ(file.Styles().names[3], "Electronic");

    // A save replaces "Device" only.
    WriteUser(R"({"Other": 5, "Device": {"AudioLightInfo": {"nAudioStyle": 2}}})");
    CAudioFile mine(user, defaults);
    // A user file holding only a style number gives that style and empty names. The defaults are
    // not merged in.
    mine.Load();
    EXPECT_EQ(mine.Styles().style, 2);
    EXPECT_EQ(mine.Styles().names[0], "");
    // Save returns 0 on success. It rewrites "Device" from the styles and keeps the unrelated
    // "Other" member.
    ASSERT_EQ(mine.Save(Sample()), 0);
    Json::Value saved = json::LoadJsonFile(mine.UserPath());
    EXPECT_EQ(saved["Other"].asInt(), 5);
    EXPECT_EQ(MusicStyles::FromDevice(saved["Device"]), Sample());

    // A damaged file is kept beside before the defaults take its place.
    WriteUser("{not json");
    CAudioFile damaged(user, defaults);
    // Unparseable text is kept as "AudioFile.json.broken" and the defaults are loaded, so names[0]
    // comes from the default file.
    damaged.Load();
    EXPECT_TRUE(fs::exists(user + "/AudioFile.json.broken"));
    EXPECT_EQ(damaged.Styles().names[0], "Pop");
}

TEST(MusicStyles, ReadingHoldsValuesInRangeAndTheChosenColourScales) {
    Json::Value device;
    EXPECT_EQ(MusicStyles::FromDevice(device), MusicStyles{}); // no "AudioLightInfo"
    device["AudioLightInfo"]["nAudioStyle"] = 7;
    device["AudioLightInfo"]["nStyleR3"] = 12;
    device["AudioLightInfo"]["nStyleB3"] = -4;
    device["AudioLightInfo"]["nStyleName2"] = 17;
    // Values are clamped rather than dropped: style 7 becomes 3, red 12 becomes 9 and blue -4
    // becomes 0. A numeric name reads as empty.
    MusicStyles s = MusicStyles::FromDevice(device);
    EXPECT_EQ(s.style, 3);
    EXPECT_EQ(s.colours[3], (std::array<uint8_t, 3>{9, 0, 0}));
    EXPECT_EQ(s.names[1], "");
    uint32_t rgb = 0;
    // Style 3's red of 9, the top of the scale, becomes 255 and lands in the lowest byte, giving
    // 0x0000FF.
    ASSERT_TRUE(s.ChosenColour(rgb));
    EXPECT_EQ(rgb, 0x0000FFu);
    s.style = 0; // all 0: the music keeps its own colours
    EXPECT_FALSE(s.ChosenColour(rgb));
}

} // namespace
} // namespace zorvek::lighting
