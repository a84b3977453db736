// The key-setting panel built from the skin's layout on the headless
// toolkit: its operations through its own controls, for a keyboard and a
// mouse.
#include "common/Paths.h"
#include "devices/DeviceControls.h"
#include "devices/keyassign/CKeySetControlUI.h"
#include "devices/keyassign/KeySetControls.h"
#include "link/DeviceCatalog.h"
#include "ui/CComboUI.h"
#include "ui/CDialogBuilder.h"
#include "ui/CEditUI.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CTabLayoutUI.h"
#include "ui/IDialogBuilderCallback.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zorvek::keyassign {
namespace {

using namespace DuiLib;
namespace names = controls;

// Formats the kind and both parameters as two-digit hexadecimal, so a failed comparison prints
// triples such as "(12, 00, FF)" rather than raw structs.
std::string Hex(Assignment a) {
    char text[24];
    std::snprintf(text, sizeof text, "(%02X, %02X, %02X)", a.kind, a.p1, a.p2);
    return text;
}

// Builder callback that expands the custom tag "KeySetControlUI" into the panel's inner layout,
// read from the skin file by a nested builder. Any other tag returns nullptr. pm must point at the
// paint manager before any build runs, because the nested builder creates its controls there.
struct SubLayouts : IDialogBuilderCallback {
    CPaintManagerUI* pm = nullptr;
    CControlUI* CreateControl(const CDuiString& tag) override {
        if (tag != "KeySetControlUI")
            return nullptr;
        CDialogBuilder builder;
        // Passing this as the callback lets custom tags inside KeySetControl.xml resolve through
        // the same expansion.
        return builder.Create("XML\\CustomControlXML\\KeySetControl.xml", this, pm);
    }
};

class KeySetPanel : public ::testing::Test {
protected:
    // Runs once for the whole suite, before any SetUp builds a dialog. The builder needs the skin
    // path and the registered device controls. The expected texts such as "Shortcut", "Disabled"
    // and "Space" come from the English language file.
    static void SetUpTestSuite() {
        CPaintManagerUI::SetResourcePath(paths::Join(paths::ResourceDir(), "skin"));
        ASSERT_TRUE(CResourceManager::GetInstance().LoadLanguage("lang/en.json"));
        RegisterDeviceControls();
    }

    void SetUp() override {
        // Set before CreateFromText, since the callback's nested builder creates controls into
        // this paint manager.
        m_callback.pm = &m_pm;
        CDialogBuilder builder;
        // A minimal root that wraps KeySetControl around the custom tag, which SubLayouts then
        // expands into the real panel.
        CControlUI* root = builder.CreateFromText(
            "<VerticalLayout><KeySetControl name=\"KeySetControlItem\"><KeySetControlUI/>"
            "</KeySetControl></VerticalLayout>",
            &m_callback, &m_pm);
        ASSERT_NE(root, nullptr);
        m_pm.AttachDialog(root);
        // A client size and a layout pass give the controls their positions before the test looks
        // them up and operates them.
        m_pm.SetClientSize({440, 420});
        m_pm.DoLayout();
        // A null result means the built tree held no CKeySetControlUI under that name, and the
        // test stops here.
        m_panel = dynamic_cast<CKeySetControlUI*>(m_pm.FindControl(names::kPanel));
        ASSERT_NE(m_panel, nullptr);
    }
    // The root returned by the builder is deleted at the end of every test, so each test starts
    // from a freshly built panel.
    void TearDown() override { delete m_pm.GetRoot(); }

public:
    template <class T>
    T* Get(const std::string& name) {
        // EXPECT rather than ASSERT, so a missing control is reported with its name and the helper
        // still returns (nullptr).
        auto* control = dynamic_cast<T*>(m_pm.FindControl(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // The function combo's rows by type number, as the user sees them.
    std::vector<int> TypeRows() {
        std::vector<int> rows;
        auto* combo = Get<CComboUI>(names::kFunctionCombo);
        for (int i = 0; i < combo->GetCount(); ++i)
            rows.push_back(std::stoi(combo->GetItemAt(i)->GetUserData()));
        return rows;
    }
    // Chooses a function type as the user does: its row, then the page.
    bool ChooseType(int type) {
        auto* combo = Get<CComboUI>(names::kFunctionCombo);
        for (int i = 0; i < combo->GetCount(); ++i) {
            if (std::stoi(combo->GetItemAt(i)->GetUserData()) == type) {
                combo->SelectItem(i, false, false);
                // Called after selecting the row because the page switch is checked through Page()
                // right after ChooseType returns.
                m_panel->OnFunctionSelected();
                return true;
            }
        }
        return false;
    }
    void Choose(const char* combo, int row) { Get<CComboUI>(combo)->SelectItem(row, false, false); }
    // UserInput enters the text as typed input, so the panel's own validation and clamping apply
    // to it.
    void Type(const char* edit, const std::string& text) { Get<CEditUI>(edit)->UserInput(text); }
    std::string Text(const char* edit) { return Get<CEditUI>(edit)->GetText(); }
    int Page() { return Get<CTabLayoutUI>(names::kTabs)->GetCurSel(); }

protected:
    // The current assignment goes in through SetCurrent. The fallback is copied byte by byte into
    // defaultAssignment (kind, p1, p2), which ShowDefault later displays.
    static profiles::KeyAssignment Record(Assignment current, Assignment fallback) {
        profiles::KeyAssignment record;
        SetCurrent(record, current);
        record.defaultAssignment[0] = fallback.kind;
        record.defaultAssignment[1] = fallback.p1;
        record.defaultAssignment[2] = fallback.p2;
        return record;
    }

    CPaintManagerUI m_pm;
    SubLayouts m_callback;

public:
    // Public so the case lambdas, which receive the fixture by reference, can call the panel
    // directly.
    CKeySetControlUI* m_panel = nullptr;
};

// Each case picks a function type, fills that type's controls, and compares BuildAssignment's
// triple. Where an edit took a clamped value, the case also checks the text the edit shows
// afterwards.
TEST_F(KeySetPanel, EachFunctionTypeThroughItsControlsOnKeyboardAndMouse) {
    struct Case {
        const char* what;
        int type;
        std::function<void(KeySetPanel&)> fill;
        Assignment expected;
        const char* edit = nullptr; // an edit and the number it shows after
        const char* shown = nullptr;
    };
    // The cases run in list order on one panel. The "fire interval 300" case expects 4 shots
    // although it types none; the previous case typed them.
    const std::vector<Case> cases = {
        {"mouse forward",
         kTypeMouse,
         [](KeySetPanel& t) { t.Choose(names::kMouseCombo, 3); },
         {0x10, 0x10, 0}},
        {"swing 5 in the second direction",
         kTypeSwing,
         [](KeySetPanel& t) {
             t.Choose(names::kSwingCombo, 1);
             t.Type(names::kSwingCount, "5");
             t.Type(names::kSwingDelay, "2");
             t.Type(names::kSwingSpeed, "7");
         },
         {0x11, 0x27, 0x85}},
        {"wheel 1 step down",
         kTypeWheel,
         [](KeySetPanel& t) {
             t.Choose(names::kWheelCombo, 1);
             t.Type(names::kWheelCount, "1");
             t.Type(names::kWheelDelay, "0");
         },
         {0x12, 0x00, 0xFF}},
        {"wheel 0 steps down",
         kTypeWheel,
         [](KeySetPanel& t) {
             t.Choose(names::kWheelCombo, 1);
             t.Type(names::kWheelCount, "0");
             t.Type(names::kWheelDelay, "0");
         },
         {0x12, 0x00, 0x00},
         names::kWheelCount,
         "0"},
        {"wheel delay over range",
         kTypeWheel,
         [](KeySetPanel& t) {
             t.Choose(names::kWheelCombo, 0);
             t.Type(names::kWheelCount, "3");
             // 99 is above the delay's range. The edit shows 15 and the built assignment uses the
             // clamped value.
             t.Type(names::kWheelDelay, "99");
         },
         {0x12, 0xF0, 0x03},
         names::kWheelDelay,
         "15"},
        {"fire interval 3",
         kTypeFire,
         [](KeySetPanel& t) {
             // An interval of 3 is raised to 10, the lowest accepted value, and the edit shows
             // "10".
             t.Type(names::kFireInterval, "3");
             t.Type(names::kFireShots, "4");
         },
         {0x14, 10, 4},
         names::kFireInterval,
         "10"},
        {"fire interval 300",
         kTypeFire,
         [](KeySetPanel& t) { t.Type(names::kFireInterval, "300"); },
         {0x14, 255, 4},
         names::kFireInterval,
         "255"},
        {"Shift + A",
         kTypeKeyboard,
         [](KeySetPanel& t) {
             // An ASSERT inside a lambda returns only from that lambda, so the loop still reaches
             // the assignment check and reports it too.
             ASSERT_TRUE(t.m_panel->OnKeyCaptured(30));
             t.Get<COptionUI>("key_ComBox_check_2")->Selected(true, false);
         },
         {0x20, 0x02, 0x04}},
        {"Print alone",
         kTypeKeyboard,
         [](KeySetPanel& t) {
             ASSERT_TRUE(t.m_panel->OnKeyCaptured(99));
             t.Get<COptionUI>("key_ComBox_check_0")->Selected(true, false);
         },
         {0x20, 0x00, 0x46}},
        {"media volume up",
         kTypeMedia,
         [](KeySetPanel& t) { t.Choose(names::kMediaCombo, 6); },
         {0x30, 0xE9, 0x00}},
        {"system wake up",
         kTypeSystem,
         [](KeySetPanel& t) { t.Choose(names::kSystemCombo, 2); },
         {0x40, 4, 0}},
        {"macro 1 in play mode 3",
         kTypeMacro,
         [](KeySetPanel& t) {
             t.Choose(names::kMacroCombo, 1);
             t.Choose(names::kPlayModeCombo, 2);
         },
         {0x70, 1, 2}},
        {"macro 0 repeated 300 times",
         kTypeMacro,
         [](KeySetPanel& t) {
             t.Choose(names::kMacroCombo, 0);
             // Choosing the repeat play mode turns the kind into 0x71. The repeat edit then clamps
             // 300 to 255.
             t.Choose(names::kPlayModeCombo, kRepeatMode);
             t.Type(names::kRepeatEdit, "300");
         },
         {0x71, 0, 255},
         names::kRepeatEdit,
         "255"},
        {"gun 3", kTypeGun, [](KeySetPanel& t) { t.Choose(names::kGunCombo, 2); }, {0x72, 2, 0}},
        {"shortcut paste",
         kTypeShortcut,
         [](KeySetPanel& t) { t.Choose(names::kShortcutCombo, 6); },
         {0x20, 0x10, 0x19}},
        {"off", kTypeOff, [](KeySetPanel&) {}, {0, 0, 0}},
        {"DPI cycle",
         kTypeDpi,
         [](KeySetPanel& t) { t.Choose(names::kDpiCombo, 2); },
         {0x13, 3, 0}},
    };
    // SetDeviceType rebuilds the function rows. The keyboard gets 11 rows with no DPI type, the
    // mouse 12.
    for (int device : {link::kKindMouse, link::kKindKeyboard}) {
        m_panel->SetDeviceType(device);
        // Two names give the macro combo rows 0 and 1, the only rows the macro cases choose.
        m_panel->SetMacroNames({"first", "second"});
        // The keyboard offers no DPI functions.
        std::vector<int> rows = TypeRows();
        EXPECT_EQ(std::count(rows.begin(), rows.end(), kTypeDpi),
                  device == link::kKindKeyboard ? 0 : 1);
        EXPECT_EQ(rows.size(), device == link::kKindKeyboard ? 11u : 12u);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " on device type " + std::to_string(device));
            // Every case starts from the same record (mouse, 0x01), so each type change begins on
            // a known page.
            m_panel->ShowKeyRecord(Record({0x10, 0x01, 0}, {0x10, 0x01, 0}));
            // A missing row is acceptable only for DPI on the keyboard. Every other case must find
            // its type.
            if (!ChooseType(c.type)) {
                EXPECT_TRUE(device == link::kKindKeyboard && c.type == kTypeDpi);
                continue;
            }
            // "Off" shows the empty page 0. Every other type's page index equals its type number.
            EXPECT_EQ(Page(), c.type == kTypeOff ? 0 : c.type);
            c.fill(*this);
            EXPECT_EQ(Hex(m_panel->BuildAssignment()), Hex(c.expected));
            if (c.edit) {
                EXPECT_EQ(Text(c.edit), c.shown);
            }
        }
    }
}

TEST_F(KeySetPanel, ShowsTheCurrentAndTheDefaultAssignment) {
    m_panel->SetDeviceType(link::kKindMouse);
    // The current wheel record differs from the mouse fallback, so the two views below can be told
    // apart.
    m_panel->ShowKeyRecord(Record({0x12, 0x21, 0xFF}, {0x10, 0x04, 0}));
    EXPECT_EQ(Page(), kTypeWheel);
    EXPECT_EQ(Get<CComboUI>(names::kWheelCombo)->GetCurSel(), 1);
    EXPECT_EQ(Text(names::kWheelCount), "1");
    EXPECT_EQ(Text(names::kWheelDelay), "2");
    // ShowDefault displays the fallback. ShowCurrent then rebuilds the original triple, so showing
    // the default did not overwrite it.
    m_panel->ShowDefault();
    EXPECT_EQ(Page(), kTypeMouse);
    EXPECT_EQ(Get<CComboUI>(names::kMouseCombo)->GetCurSel(), 1); // middle
    EXPECT_EQ(Hex(m_panel->BuildAssignment()), Hex({0x10, 0x04, 0}));
    m_panel->ShowCurrent();
    EXPECT_EQ(Hex(m_panel->BuildAssignment()), Hex({0x12, 0x21, 0xFF}));

    // Right Ctrl + O is the shortcut "open".
    m_panel->ShowKeyRecord(Record({0x20, 0x10, 0x12}, {0x10, 0x01, 0}));
    EXPECT_EQ(Page(), kTypeShortcut);
    EXPECT_EQ(Get<CComboUI>(names::kShortcutCombo)->GetCurSel(), 0);
    EXPECT_EQ(Get<CComboUI>(names::kFunctionCombo)->GetText(), "Shortcut");

    // A keyboard key shows its name in the capture field, a left modifier
    // as its option.
    m_panel->ShowKeyRecord(Record({0x20, 0x01, 0x58}, {0x10, 0x01, 0}));
    EXPECT_EQ(Page(), kTypeKeyboard);
    EXPECT_EQ(Text(names::kKeyEdit), "Num Enter");
    EXPECT_TRUE(Get<COptionUI>("key_ComBox_check_1")->IsSelected());

    // A kind the panel cannot build is named on the empty page and kept.
    m_panel->ShowKeyRecord(Record({0x15, 0x01, 0x02}, {0x10, 0x01, 0}));
    // An unbuildable kind leaves no function row selected, and BuildAssignment hands the stored
    // triple back unchanged.
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(Get<CComboUI>(names::kFunctionCombo)->GetCurSel(), -1);
    EXPECT_EQ(Get<CControlUI>(names::kOtherLabel)->GetText(), "Disabled");
    EXPECT_EQ(Hex(m_panel->BuildAssignment()), Hex({0x15, 0x01, 0x02}));
}

TEST_F(KeySetPanel, MacrosButtonsResetAndCapture) {
    m_panel->SetDeviceType(link::kKindMouse);
    // A macro beyond the list keeps the key as it is.
    m_panel->SetMacroNames({"a", "b", "c", "d", "e"});
    // Macro 7 has no row among five names, yet BuildAssignment keeps (0x70, 7, 0) as it was.
    m_panel->ShowKeyRecord(Record({0x70, 7, 0}, {0x10, 0x01, 0}));
    EXPECT_EQ(Page(), kTypeMacro);
    EXPECT_EQ(Hex(m_panel->BuildAssignment()), Hex({0x70, 7, 0}));
    // The repeat count shows with its play mode only.
    EXPECT_FALSE(Get<CControlUI>(names::kRepeatLayout)->IsVisible());
    Choose(names::kPlayModeCombo, kRepeatMode);
    // Choose only selects the row, so the handler is called directly; the repeat layout becomes
    // visible only through it.
    m_panel->OnPlayModeSelected();
    EXPECT_TRUE(Get<CControlUI>(names::kRepeatLayout)->IsVisible());

    // Disabling turns off apply, cancel and save, while the defaults button stays usable.
    m_panel->EnableButtons(false);
    for (const char* button : {names::kApplyButton, names::kCancelButton, names::kSaveButton})
        EXPECT_FALSE(Get<CControlUI>(button)->IsEnabled()) << button;
    EXPECT_TRUE(Get<CControlUI>(names::kDefaultButton)->IsEnabled());
    m_panel->EnableButtons(true);
    EXPECT_TRUE(Get<CControlUI>(names::kApplyButton)->IsEnabled());

    Type(names::kFireInterval, "7");
    Type(names::kFireShots, "9");
    Type(names::kRepeatEdit, "4");
    Choose(names::kMediaCombo, 5);
    // ResetPanel restores the edits (interval 50, shots 2, repeat 1) and puts the combos back on
    // row 0, whatever was typed before.
    m_panel->ResetPanel();
    EXPECT_EQ(Text(names::kFireInterval), "50");
    EXPECT_EQ(Text(names::kFireShots), "2");
    EXPECT_EQ(Text(names::kRepeatEdit), "1");
    EXPECT_EQ(Get<CComboUI>(names::kMediaCombo)->GetCurSel(), 0);
    EXPECT_EQ(Get<CComboUI>(names::kPlayModeCombo)->GetCurSel(), 0);
    EXPECT_EQ(Get<CComboUI>(names::kMacroCombo)->GetCurSel(), 0);

    // An edit left with a number out of range shows it clamped.
    Type(names::kSwingSpeed, "40");
    // OnEditDone applies the range check when editing ends: 40 becomes 15.
    m_panel->OnEditDone(names::kSwingSpeed);
    EXPECT_EQ(Text(names::kSwingSpeed), "15");

    // The capture field keeps the last key the devices know.
    EXPECT_TRUE(m_panel->OnKeyCaptured(125)); // Super
    EXPECT_EQ(Text(names::kKeyEdit), "Left Win");
    // 248 is a code no device knows. The call returns false and the field and Captured() keep the
    // previous key, Left Win as modifier bit 0x08.
    EXPECT_FALSE(m_panel->OnKeyCaptured(248));
    EXPECT_EQ(Text(names::kKeyEdit), "Left Win");
    EXPECT_EQ(Hex(m_panel->Captured()), Hex({0x20, 0x08, 0}));
}

TEST_F(KeySetPanel, AChangeOfLanguageTranslatesWhatThePanelComposes) {
    m_panel->ShowKeyRecord(Record({0x20, 0x00, 0x2C}, {0x10, 0x01, 0}));
    // The field still shows "Space" after SetKeyTitle, so this call does not change the captured
    // key's text.
    m_panel->SetKeyTitle("keyboard_key_Esc");
    EXPECT_EQ(Text(names::kKeyEdit), "Space");
    ASSERT_TRUE(CResourceManager::GetInstance().LoadLanguage("lang/ru.json"));
    // ReloadText re-translates what the panel composed, so the field follows the newly loaded
    // language.
    m_pm.GetRoot()->ReloadText();
    EXPECT_EQ(Text(names::kKeyEdit), "Пробел");
    // English is loaded again because SetUpTestSuite loads it only once, and later tests expect
    // English texts.
    ASSERT_TRUE(CResourceManager::GetInstance().LoadLanguage("lang/en.json"));
    m_pm.GetRoot()->ReloadText();
    EXPECT_EQ(Text(names::kKeyEdit), "Space");
}

} // namespace
} // namespace zorvek::keyassign
