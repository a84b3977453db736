// The main window's profile commands on a device page with the skin's
// profile panel, over real files; the device records what it is asked to do.

#include "core/CProfileCommands.h"

#include "common/JsonFile.h"
#include "common/Paths.h"
#include "devices/CDeviceProfileUI.h"
#include "devices/CVanterUSBDevice.h"
#include "tests/profiles/TempFolder.h"
#include "ui/CComboUI.h"
#include "ui/CDialogBuilder.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CustomControls.h"

#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zorvek::core {
namespace {

using DuiLib::CComboUI;
using json::LoadJsonFile;
using profiles::ListResult;
using Calls = std::vector<std::string>;

// A device that records the operations the commands run, in order; its
// writes are recorded when they are made, as a device's go through its
// writer.
class RecordingDevice : public CVanterUSBDevice {
public:
    // Each operation the commands ran, as one line of text in the order it happened; tests compare
    // it with Applied or with an empty list.
    Calls calls;
    // What the three writes return, set per case by ApplyOutcomesAndTheirMessages; with these
    // defaults an apply shows no message.
    int paramsResult = 1;
    int macroResult = 0;
    int keysResult = 1;

    // Records the id the device holds when loading, so a test can tell that the device was moved
    // to the new profile before it loads; returns 1.
    int LoadProfile() override {
        calls.push_back("LoadProfile " + GetProfileId());
        return 1;
    }
    void PruneMacroKeys() override { calls.push_back("PruneMacroKeys"); }
    void RefreshPage() override { calls.push_back("RefreshPage"); }
    // The commands pass 0 and 0 in every apply these tests see, hence "WriteParams 0 0" in
    // Applied.
    int WriteParams(int profile, int first) override {
        return Made("WriteParams " + std::to_string(profile) + " " + std::to_string(first),
                    paramsResult);
    }
    // A fixed answer of macros 2 and 5, which is why Applied expects "WriteMacros 2 5".
    std::vector<int> GetUsedMacros() override {
        calls.push_back("GetUsedMacros");
        return {2, 5};
    }
    int WriteMacros(const std::vector<int>& macros) override {
        std::string text = "WriteMacros";
        for (int m : macros)
            text += " " + std::to_string(m);
        return Made(text, macroResult);
    }
    int WriteProfileKeys(int bank) override {
        return Made("WriteProfileKeys " + std::to_string(bank), keysResult);
    }

private:
    // Runs the record and its result through the device's writer with RunHere, so each write is
    // recorded where the device's own writes are made, and the commands see the result the way
    // they see a real write's.
    int Made(const std::string& call, int result) {
        return Core().Writer().RunHere([this, call, result](link::CDeviceLink&) {
            calls.push_back(call);
            return result;
        });
    }
};

// The apply sequence for the profile with identifier id, to the key table:
// the macros the keys use are looked up while the writes are prepared,
// before any is made.
Calls Applied(const std::string& id) {
    // Lookups come first (load, prune, refresh, used macros), then the three writes. Tests whose
    // keys are not written drop the last entry.
    return {"LoadProfile " + id, "PruneMacroKeys",  "RefreshPage",       "GetUsedMacros",
            "WriteParams 0 0",   "WriteMacros 2 5", "WriteProfileKeys 0"};
}

class ProfileCommands : public ::testing::Test {
protected:
    // Builds one device page under pm with the skin's profile panel. It runs over a temp folder
    // that holds a default profile and a colour favourites file, with four profiles listed and the
    // first one selected.
    void SetUp() override {
        RegisterCustomControls();
        DuiLib::CPaintManagerUI::SetResourcePath(paths::Join(paths::ResourceDir(), "skin"));
        panel = new CDeviceProfileUI;
        panel->SetName("DeviceProfileItem");
        device.Add(panel);
        DuiLib::CDialogBuilder builder;
        // The panel's buttons and combo come from the skin XML; without them no named control is
        // found, so a failure stops the test and prints the builder's error.
        ASSERT_NE(builder.Create("XML\\CustomControlXML\\DeviceProfile.xml", nullptr, &pm, panel),
                  nullptr)
            << builder.GetLastError();
        // Marker 99 exists only in the default profile, so a reset profile can be recognised by
        // it.
        temp.Write("Default.Json", R"({"profilename": "d", "profileUUID": "d",
            "Device": [{"Marker": 99}]})");
        // The colour favourites file; every reset and decline check requires it to survive.
        temp.Write("user/color_option_info.config", "{}");
        panel->SetDeviceKind(2);
        panel->SetLanguage(1);
        panel->SetProfileFolders(temp.Path() + "/", temp.File("Default.Json"));
        panel->InitProfileList();
        for (int i = 0; i < 3; ++i)
            panel->AddProfile(); // "Profile 1" .. "Profile 4", "Profile 1" selected
        // The device starts on the panel's selection, so a LoadProfile record names the profile
        // that was applied.
        device.SetProfileId(panel->GetCurrentProfileId());

        // Every hook records what it was asked into shown, in order. confirm answers with answer;
        // the file dialogs answer from files; the timer hooks record into timer instead.
        CProfileCommands::Hooks hooks;
        hooks.confirm = [this](const std::string& key) {
            shown.push_back("confirm " + key);
            return answer;
        };
        hooks.showKey = [this](const std::string& key) { shown.push_back("key " + key); };
        hooks.showText = [this](const std::string& text) { shown.push_back("text " + text); };
        hooks.openFile = [this](const std::string& filter) { return Chosen("open " + filter); };
        hooks.saveFile = [this](const std::string& filter, const std::string& name) {
            return Chosen("save " + filter + " " + name);
        };
        hooks.startApplyTimer = [this](int ms) { timer.push_back("start " + std::to_string(ms)); };
        hooks.stopApplyTimer = [this] { timer.push_back("stop"); };
        commands.SetHooks(hooks);
        commands.SetUserDataFolder(temp.File("user"));
    }

    // Answers with the front of files and removes it; an empty queue answers "", as a cancelled
    // dialog does. With files {"", a}, the first dialog gets "" and the second gets a.
    std::string Chosen(const std::string& dialog) {
        shown.push_back(dialog);
        std::string path = files.empty() ? std::string() : files.front();
        if (!files.empty())
            files.pop_front();
        return path;
    }
    // Sends a click from the named control on the device page and returns whether the commands
    // took the message; a wrong name fails the test but still sends the message with a null
    // sender.
    bool Click(const std::string& name) {
        DuiLib::TNotifyUI msg;
        msg.sType = DuiLib::notify::kClick;
        msg.pSender = pm.FindSubControlByName(&device, name);
        EXPECT_NE(msg.pSender, nullptr) << name;
        return commands.HandleNotify(msg, &device);
    }
    // The user picks row index of the combo.
    void Pick(int index) {
        // Changes the combo's row first, then sends the item-select notification the combo would
        // send, which the commands must take.
        CComboUI* combo = Combo();
        combo->SelectItem(index, false, false);
        DuiLib::TNotifyUI msg;
        msg.sType = DuiLib::notify::kItemSelect;
        msg.pSender = combo;
        EXPECT_TRUE(commands.HandleNotify(msg, &device));
    }
    CComboUI* Combo() {
        return dynamic_cast<CComboUI*>(pm.FindSubControlByName(&device, "device_profile_combo"));
    }
    // No range check: index must be below Count().
    std::string IdAt(int index) const {
        return panel->List().Entries()[static_cast<size_t>(index)].id;
    }
    int Count() const { return static_cast<int>(panel->List().Entries().size()); }
    std::string ListText() const { return temp.Read("ProfileList.ini"); }
    void SetEdit(const std::string& text) { panel->SetNameEditText(text); }

    // Declared first, so it is destroyed after the page and the commands that use its files.
    TempFolder temp;
    DuiLib::CPaintManagerUI pm;
    RecordingDevice device;
    // Added to device in SetUp; the fixture never deletes it.
    CDeviceProfileUI* panel = nullptr;
    CProfileCommands commands;
    // What every confirmation answers, true unless a test sets it.
    bool answer = true;
    Calls shown; // confirmations, messages and dialogs, in order
    Calls timer;
    std::deque<std::string> files; // what the dialogs answer
};

TEST_F(ProfileCommands, DeclinedConfirmationsChangeNothingAndAcceptedOnesAct) {
    struct Case {
        const char* button;
        const char* key;
        int countChange;
        bool applies; // the device gets the resulting selection
    };
    // The cases run in order on one list: add 4→5, copy 5→6, delete 6→5, reset 5→5. The checks
    // after the loop therefore look at the profile the reset left selected.
    const Case cases[] = {
        {"device_add_btn", "message_text_27", 1, true},
        {"device_copy_btn", "message_text_26", 1, false},
        {"device_sub_btn", "message_text_29", -1, true},
        {"device_reset_btn", "message_text_22", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        for (bool accept : {false, true}) {
            answer = accept;
            shown.clear();
            device.calls.clear();
            int count = Count();
            std::string list = ListText();
            // Read before the click, so a declined reset can be shown to leave the selected
            // profile's file unchanged.
            std::string selectedFile = temp.Read(panel->GetCurrentProfileId() + ".Json");
            EXPECT_TRUE(Click(c.button));
            EXPECT_EQ(shown, Calls{std::string("confirm ") + c.key});
            if (!accept) {
                EXPECT_EQ(Count(), count);
                EXPECT_EQ(ListText(), list);
                EXPECT_EQ(temp.Read(panel->GetCurrentProfileId() + ".Json"), selectedFile);
                EXPECT_TRUE(device.calls.empty());
                EXPECT_TRUE(temp.Exists("user/color_option_info.config"));
                continue;
            }
            EXPECT_EQ(Count(), count + c.countChange);
            EXPECT_EQ(Combo()->GetCount(), Count());
            // Copy leaves the device on its profile and runs nothing; the next line still holds
            // because the device was already on the selection.
            EXPECT_EQ(device.calls, c.applies ? Applied(panel->GetCurrentProfileId()) : Calls{});
            EXPECT_EQ(device.GetProfileId(), panel->GetCurrentProfileId());
        }
    }
    // Reset took the default profile and kept the colour favourites, which
    // belong to no single device.
    Json::Value reset = LoadJsonFile(temp.File(panel->GetCurrentProfileId() + ".Json"));
    // The reset profile has the default profile's content but keeps the selected profile's own id
    // as its UUID.
    EXPECT_EQ(reset["Device"][0]["Marker"].asInt(), 99);
    EXPECT_EQ(reset["profileUUID"].asString(), panel->GetCurrentProfileId());
    EXPECT_TRUE(temp.Exists("user/color_option_info.config"));
}

TEST_F(ProfileCommands, DeleteMovesTheDeviceOffTheDeletedProfile) {
    // Profile 3 is applied first, so deleting it must move the device to profile 2 at index 1 and
    // apply that profile.
    Pick(2);
    commands.OnApplyTimer();
    std::string deleted = IdAt(2);
    device.calls.clear();
    EXPECT_TRUE(Click("device_sub_btn"));
    EXPECT_EQ(panel->GetSelectedIndex(), 1);
    EXPECT_EQ(device.GetProfileId(), IdAt(1));
    EXPECT_EQ(device.calls, Applied(IdAt(1)));
    EXPECT_FALSE(temp.Exists(deleted + ".Json"));
}

TEST_F(ProfileCommands, ResetWithoutADefaultProfileKeepsProfileAndFavourites) {
    // An unreadable Default.Json makes reset do nothing. The profile file stays byte for byte and
    // the device is not called, though the click is still taken.
    std::string before = temp.Read(IdAt(0) + ".Json");
    temp.Write("Default.Json", "not json");
    EXPECT_TRUE(Click("device_reset_btn"));
    EXPECT_EQ(temp.Read(IdAt(0) + ".Json"), before);
    EXPECT_TRUE(temp.Exists("user/color_option_info.config"));
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(ProfileCommands, ImportAndExportGoThroughTheDialogs) {
    temp.Write("in/Gaming.json", R"({"profilename": "x", "profileUUID": "y", "Device": [{}]})");
    temp.Write("in/Broken.json", R"({"profilename": "x"})");
    // The one filter both dialogs are opened with.
    const std::string filter = "Profile Files(*.json)|*.json|";
    EXPECT_EQ(CProfileCommands::DialogFilter(), filter);

    // Cancelled dialogs and files that are no profile change nothing; a
    // file that is no profile says so.
    files = {"", temp.File("in/Broken.json"), temp.File("in/Gaming.json")};
    std::string list = ListText();
    EXPECT_TRUE(Click("device_import_btn"));
    EXPECT_TRUE(Click("device_import_btn"));
    EXPECT_EQ(ListText(), list);
    EXPECT_TRUE(Click("device_import_btn"));
    EXPECT_EQ(Combo()->GetItemText(4), "Gaming");
    EXPECT_EQ(shown, (Calls{"open " + filter, "open " + filter, "key message_profile_bad_file",
                            "open " + filter}));

    shown.clear();
    // The first export is cancelled and writes nothing. The second copies the selected profile's
    // JSON, and the dialog suggests the selected name plus ".json".
    files = {"", temp.File("out/exported.json")};
    // Made beforehand so the chosen path is in an existing folder.
    std::filesystem::create_directories(temp.File("out"));
    EXPECT_TRUE(Click("device_export_btn"));
    EXPECT_FALSE(temp.Exists("out/exported.json"));
    EXPECT_TRUE(Click("device_export_btn"));
    EXPECT_EQ(LoadJsonFile(temp.File("out/exported.json")),
              LoadJsonFile(temp.File(IdAt(0) + ".Json")));
    EXPECT_EQ(shown, Calls(2, "save " + filter + " Profile 1.json"));

    // Without a selection neither dialog opens.
    shown.clear();
    // With no row selected, both buttons are still taken but open nothing.
    Combo()->UnSelectItem(Combo()->GetCurSel());
    EXPECT_TRUE(Click("device_import_btn"));
    EXPECT_TRUE(Click("device_export_btn"));
    EXPECT_TRUE(shown.empty());
}

TEST_F(ProfileCommands, SavingTheNameShowsWhyARenameWasRefused) {
    struct Case {
        const char* edit;
        Calls shown;
        const char* name; // of the selected profile afterwards
    };
    // The cases run in order on the first profile. An empty edit is ignored silently. Blanks, a
    // case-insensitive duplicate of "Profile 2" and a 65-character name are refused, each with its
    // own message. Only "Mine" renames.
    const Case cases[] = {
        {"", {}, "Profile 1"},
        {"   ", {"key message_text_25"}, "Profile 1"},
        {"PROFILE 2", {"key message_text_5"}, "Profile 1"},
        {"A name of sixty-five characters, one more than a name may have...",
         {"key data_name_too_long_text"},
         "Profile 1"},
        {"Mine", {}, "Mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.edit + "'");
        shown.clear();
        SetEdit(c.edit);
        EXPECT_TRUE(Click("device_profile_edit_save_btn"));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(panel->List().Entries()[0].name, c.name);
        EXPECT_EQ(Combo()->GetItemText(0), c.name);
    }
}

TEST_F(ProfileCommands, WhatLoadingTheListFoundIsShownOnceAndRefusalsWithTheirFile) {
    auto& texts = DuiLib::CResourceManager::GetInstance();
    // A truncated list file: loading moves it aside as ProfileList.ini.broken and finds the four
    // profiles again. The report is shown for the first call only.
    temp.Write("ProfileList.ini", "{\"profilelist\": [");
    panel->InitProfileList();
    shown.clear();
    commands.ShowLoadReport(device);
    commands.ShowLoadReport(device);
    EXPECT_EQ(shown,
              Calls{"text " + CProfileCommands::FormatText(texts.GetText("data_list_repaired_text"),
                                                           temp.File("ProfileList.ini.broken"))});
    EXPECT_EQ(Count(), 4) << "the profiles are found again";

    // A folder in the list file's place is refused. Its message and path are shown by the report
    // and again when add is tried after confirmation, and the list stays empty. The folder is
    // removed at the end.
    std::filesystem::remove(temp.File("ProfileList.ini"));
    std::filesystem::create_directory(temp.File("ProfileList.ini"));
    panel->InitProfileList();
    shown.clear();
    commands.ShowLoadReport(device);
    answer = true;
    EXPECT_TRUE(Click("device_add_btn"));
    std::string refusal =
        "text " + texts.GetText("data_not_regular_text") + "\n" + temp.File("ProfileList.ini");
    EXPECT_EQ(shown, (Calls{refusal, "confirm message_text_27", refusal}));
    EXPECT_EQ(Count(), 0);
    std::filesystem::remove(temp.File("ProfileList.ini"));
}

TEST_F(ProfileCommands, TheFiftyProfileLimitIsShown) {
    // At 50 profiles, add, copy and import each end with the limit message and leave the count at
    // 50. Only import opens a dialog, which takes Gaming.json.
    while (Count() < 50)
        ASSERT_EQ(panel->AddProfile(), ListResult::kDone);
    temp.Write("Gaming.json", R"({"profilename": "x", "profileUUID": "y"})");
    files = {temp.File("Gaming.json")};
    for (const char* button : {"device_add_btn", "device_copy_btn", "device_import_btn"}) {
        SCOPED_TRACE(button);
        shown.clear();
        EXPECT_TRUE(Click(button));
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), "key message_text_30");
        EXPECT_EQ(Count(), 50);
    }
}

// Each pick restarts a 400 ms timer and applies or saves nothing. The timer then applies only the
// last pick (index 2), saves it as profileselect, and puts "Profile 3" in the name edit.
TEST_F(ProfileCommands, QuickComboChangesApplyOnlyTheLastOneWhenTheTimerFires) {
    std::string list = ListText();
    Pick(1);
    Pick(3);
    Pick(2);
    EXPECT_EQ(timer, Calls(3, "start 400"));
    EXPECT_TRUE(commands.IsApplyPending());
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(ListText(), list);

    commands.OnApplyTimer();
    EXPECT_EQ(timer.back(), "stop");
    EXPECT_EQ(device.calls, Applied(IdAt(2)));
    EXPECT_EQ(device.GetProfileId(), IdAt(2));
    EXPECT_EQ(panel->GetCurrentProfileId(), IdAt(2));
    EXPECT_EQ(LoadJsonFile(temp.File("ProfileList.ini"))["profileselect"].asInt(), 2);
    EXPECT_EQ(panel->GetNameEditText(), "Profile 3");
    EXPECT_TRUE(shown.empty());

    // A late or repeated timer finds nothing to do.
    device.calls.clear();
    commands.OnApplyTimer();
    EXPECT_TRUE(device.calls.empty());
}

// The pending pick of profile 4 is applied before the copy runs, so the copy is of profile 4.
// CancelApply then drops the pending pick of profile 0, and the timer finds nothing.
TEST_F(ProfileCommands, AWaitingSelectionIsAppliedBeforeAnotherProfileCommand) {
    Pick(3);
    EXPECT_TRUE(Click("device_copy_btn"));
    EXPECT_FALSE(commands.IsApplyPending());
    EXPECT_EQ(device.calls, Applied(IdAt(3)));
    EXPECT_EQ(Combo()->GetItemText(4), "Profile 4 copy");
    // Cancelling drops a waiting selection.
    Pick(0);
    commands.CancelApply(&device);
    device.calls.clear();
    commands.OnApplyTimer();
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(ProfileCommands, ApplyOutcomesAndTheirMessages) {
    // The texts mix %d, %% and %s so the filling can be seen. For the macro result 12, the %d
    // takes 12, %% becomes %, and %s stays as written.
    DuiLib::CResourceManager::GetInstance().SetTexts(
        {{"message_text_16", "Remove at least %d action(s); 100%% %s"},
         {"device_apply_settings_failed_text", "settings of %s: %s (%s)"},
         {"device_apply_keys_failed_text", "keys of %s: %s (%s)"},
         {"device_result_rejected_text", "refused"},
         {"device_result_no_answer_text", "no answer"}});
    struct Case {
        int paramsResult;
        int macroResult;
        int keysResult;
        bool keysWritten;
        Calls shown;
    };
    // One message per apply, the first write that failed (as zorvekctl apply
    // reports it).
    const Case cases[] = {
        {1, 0, 1, true, {}},
        {1, -1, 1, true, {"key message_text_7"}},
        // A link failure is not a size: it reads as macros not written.
        {1, -102, 1, true, {"key message_text_7"}},
        {1, 12, 1, false, {"text Remove at least 12 action(s); 100% %s"}},
        {-102, -1, 1, true, {"text settings of Profile 1: refused (-102)"}},
        {1, -1, 0, true, {"text keys of Profile 1: no answer (0)"}},
        {0, 12, 1, false, {"text settings of Profile 1: no answer (0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.macroResult);
        device.paramsResult = c.paramsResult;
        device.macroResult = c.macroResult;
        device.keysResult = c.keysResult;
        device.calls.clear();
        shown.clear();
        // Filled by the callback ApplySelection is given; the checks below read it after the call.
        ApplyOutcome outcome;
        commands.ApplySelection(device, [&outcome](const ApplyOutcome& made) { outcome = made; });
        Calls expected = Applied(IdAt(0));
        if (!c.keysWritten)
            expected.pop_back();
        EXPECT_EQ(device.calls, expected);
        EXPECT_EQ(outcome.macroResult, c.macroResult);
        EXPECT_EQ(outcome.keysWritten, c.keysWritten);
        EXPECT_EQ(shown, c.shown);
    }
    // The text table is a single shared instance, so the texts set above are cleared for the tests
    // that follow.
    DuiLib::CResourceManager::GetInstance().SetTexts({});
}

// FormatNumber fills only the first %d and turns %% into %. It leaves %s, %n, any later %d and a
// trailing % as written; "over by %d (%d)" with 7 gives "over by 7 (%d)".
TEST(ProfileCommandTexts, NumbersGoIntoMessageTextsSafely) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"%d", "7"},
        {"over by %d (%d)", "over by 7 (%d)"},
        {"100%% %d", "100% 7"},
        {"%s %n %d %", "%s %n 7 %"},
        {"no number", "no number"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CProfileCommands::FormatNumber(c.text, 7), c.expected) << c.text;
}

// The spread button toggles the profile menu each click and shows no message.
TEST_F(ProfileCommands, SpreadButtonFoldsTheProfileMenu) {
    EXPECT_TRUE(Click("profile_fun_spread_btn"));
    EXPECT_TRUE(panel->IsProfileMenuVisible());
    EXPECT_TRUE(Click("profile_fun_spread_btn"));
    EXPECT_FALSE(panel->IsProfileMenuVisible());
    EXPECT_TRUE(shown.empty());
}

// A click on a profile button is still taken with no device, or on a page with no panel, and does
// nothing. A control the commands do not handle is not taken. ChangeLanguage on a page with no
// panel reports kNoSelection.
TEST_F(ProfileCommands, OtherControlsAndMissingDevicesOrPanels) {
    DuiLib::TNotifyUI msg;
    msg.sType = DuiLib::notify::kClick;
    msg.pSender = pm.FindSubControlByName(&device, "device_add_btn");
    EXPECT_TRUE(commands.HandleNotify(msg, nullptr));
    RecordingDevice bare; // a page without a profile panel
    EXPECT_TRUE(commands.HandleNotify(msg, &bare));
    msg.pSender = pm.FindSubControlByName(&device, "deng_Op_tab");
    EXPECT_FALSE(commands.HandleNotify(msg, &device));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(CProfileCommands::ChangeLanguage(bare, 1, 0), ListResult::kNoSelection);
}

// Language 1 relabels the default names in the combo, in the name edit, and in each profile's
// saved file.
TEST_F(ProfileCommands, LanguageChangeRelabelsTheDevicesProfiles) {
    ASSERT_EQ(CProfileCommands::ChangeLanguage(device, 1, 0), ListResult::kDone);
    EXPECT_EQ(Combo()->GetItemText(1), "Профиль 2");
    EXPECT_EQ(panel->GetNameEditText(), "Профиль 1");
    EXPECT_EQ(LoadJsonFile(temp.File(IdAt(3) + ".Json"))["profilename"].asString(), "Профиль 4");
}

} // namespace
} // namespace zorvek::core
