// The profile panel built from the skin's DeviceProfile.xml, over real list
// and profile files in a temporary folder.

#include "common/JsonFile.h"
#include "common/Paths.h"
#include "devices/CDeviceProfileUI.h"
#include "devices/DeviceControls.h"
#include "tests/profiles/TempFolder.h"
#include "ui/CComboUI.h"
#include "ui/CDialogBuilder.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CustomControls.h"
#include "ui/IDialogBuilderCallback.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zorvek {
namespace {

using DuiLib::CComboUI;
using DuiLib::CControlUI;
using json::LoadJsonFile;
using profiles::ListResult;

// Language numbers as the panel takes them; Init uses kEnglish unless told otherwise, and kRussian
// is the target in the language-change test.
constexpr int kEnglish = 1;
constexpr int kRussian = 0;

// The page's callback for the panel's sub-layout tag.
struct SubLayouts : DuiLib::IDialogBuilderCallback {
    // The paint manager each sub-layout is built into; Build sets it before parsing, because
    // CreateControl is called while the page text is being parsed.
    DuiLib::CPaintManagerUI* pm = nullptr;
    CControlUI* CreateControl(const DuiLib::CDuiString& tag) override {
        // Any other tag gets null, which leaves the builder to make its own control for it.
        if (tag != "DeviceProfileUI")
            return nullptr;
        DuiLib::CDialogBuilder builder;
        // The nested builder gets this same callback, so a DeviceProfileUI tag inside
        // DeviceProfile.xml would be expanded the same way.
        return builder.Create("XML\\CustomControlXML\\DeviceProfile.xml", this, pm);
    }
};

// A page holding the profile panel the way the device pages hold it.
class ProfilePanel : public ::testing::Test {
protected:
    // Registration and the resource path must come before Build, or the builder cannot resolve the
    // DeviceProfile tag or find the skin's XML.
    void SetUp() override {
        RegisterCustomControls();
        RegisterDeviceControls();
        CDeviceProfileUI::Register();
        DuiLib::CPaintManagerUI::SetResourcePath(paths::Join(paths::ResourceDir(), "skin"));
        // Profile list and profile files go into the test's temporary folder; TearDown sets the
        // directory back to an empty path.
        paths::SetUserConfigDir(temp.File("config"));
        // Every test starts with a panel already built; tests that need a different page, or a
        // fresh one per case, call Build again.
        Build("<DeviceProfile name=\"DeviceProfileItem\"><DeviceProfileUI/></DeviceProfile>");
    }
    void TearDown() override {
        // The page root is deleted before the config directory is cleared.
        delete pm.GetRoot();
        paths::SetUserConfigDir("");
    }

    void Build(const std::string& body, const char* page = "HorizontalLayout") {
        // Build can run several times in one test (per case in the delete and tab tests), so the
        // previous page is deleted first.
        delete pm.GetRoot();
        sub.pm = &pm;
        // With the default page the text is "<Window><HorizontalLayout name=\"page\">" + body +
        // "</HorizontalLayout></Window>"; the tab test passes a device page type instead.
        std::string xml =
            std::string("<Window><") + page + " name=\"page\">" + body + "</" + page + "></Window>";
        DuiLib::CDialogBuilder builder;
        // Passing sub lets the DeviceProfileUI tag inside body expand into the panel's own layout.
        CControlUI* root = builder.CreateFromText(xml, &sub, &pm);
        ASSERT_NE(root, nullptr) << builder.GetLastError();
        // Any builder warning fails the build; gtest evaluates the streamed message only on
        // failure, so front() is reached only when warnings exist.
        ASSERT_TRUE(builder.GetWarnings().empty()) << builder.GetWarnings().front();
        pm.AttachDialog(root);
        // Every body in this file names the panel DeviceProfileItem; a missing or mistyped panel
        // fails here.
        panel = dynamic_cast<CDeviceProfileUI*>(pm.FindControl("DeviceProfileItem"));
        ASSERT_NE(panel, nullptr);
    }

    // Sets the panel up as the device does while it builds its page.
    void Init(int kind = 2, int language = kEnglish) {
        // The order follows the device's page build: kind and language first, then the folders,
        // and only then InitProfileList, which reads the files.
        panel->SetDeviceKind(kind);
        panel->SetLanguage(language);
        // The profile folder needs the trailing slash; Default.Json is the file ResetProfile takes
        // its defaults from.
        panel->SetProfileFolders(temp.Path() + "/", temp.File("Default.Json"));
        panel->InitProfileList();
    }

    // A list of profiles named names (identifiers "p0", "p1", ...), each
    // profile file with a device section marking its number.
    void Seed(const std::vector<std::string>& names, int select = 0) {
        // Seed({"A","B"}, 1) writes ProfileList.ini with two entries, identifiers p0 and p1,
        // profileselect 1, and the files p0.Json and p1.Json.
        Json::Value list(Json::objectValue);
        for (size_t i = 0; i < names.size(); ++i) {
            std::string id = "p" + std::to_string(i);
            Json::Value entry(Json::objectValue);
            entry["profilename"] = names[i];
            entry["profileUUID"] = id;
            entry["profileislink"] = 0;
            entry["profilelinkmame"] = "";
            list["profilelist"].append(entry);
            Json::Value profile(Json::objectValue);
            profile["profilename"] = names[i];
            profile["profileUUID"] = id;
            // The marker records which seeded file a device section came from, so tests can tell
            // whose data survived a copy, reset or relabel.
            profile["Device"][0]["Marker"] = static_cast<int>(i);
            json::SaveJsonFile(ProfileFile(id), profile);
        }
        // The selection is written as given, with no range check against names.
        list["profileselect"] = select;
        json::SaveJsonFile(temp.File("ProfileList.ini"), list);
    }

    // Read afresh on each call, so it always shows what the panel last wrote.
    Json::Value List() const { return LoadJsonFile(temp.File("ProfileList.ini")); }
    std::string ProfileFile(const std::string& id) const { return temp.File(id + ".Json"); }
    // Goes through the list file's order to an identifier and then to that profile's file, so
    // index follows the current list, not the seeding order.
    Json::Value Profile(int index) const {
        return LoadJsonFile(ProfileFile(List()["profilelist"][index]["profileUUID"].asString()));
    }
    // Null when the page has no combo, as in WorksWithoutItsControls, where Rows is never called.
    CComboUI* Combo() { return dynamic_cast<CComboUI*>(pm.FindControl("device_profile_combo")); }
    // The combo's row texts.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int i = 0; i < Combo()->GetCount(); ++i)
            rows.push_back(Combo()->GetItemText(i));
        return rows;
    }
    // The list file's names, which the combo mirrors.
    std::vector<std::string> FileNames() const {
        std::vector<std::string> names;
        Json::Value list = List();
        for (const Json::Value& entry : list["profilelist"])
            names.push_back(entry["profilename"].asString());
        return names;
    }

    TempFolder temp;
    DuiLib::CPaintManagerUI pm;
    SubLayouts sub;
    CDeviceProfileUI* panel = nullptr;
};

TEST_F(ProfilePanel, FirstStartMakesOneDefaultProfileAndShowsIt) {
    // The temporary folder holds no list file, so InitProfileList creates the first profile
    // itself.
    Init();
    Json::Value list = List();
    ASSERT_EQ(list["profilelist"].size(), 1u);
    EXPECT_EQ(list["profilelist"][0]["profilename"].asString(), "Profile 1");
    EXPECT_EQ(list["profileselect"].asInt(), 0);
    // The top-level profilename mirrors the selected entry's name.
    EXPECT_EQ(list["profilename"].asString(), "Profile 1");
    std::string id = list["profilelist"][0]["profileUUID"].asString();
    EXPECT_EQ(panel->GetCurrentProfileId(), id);
    Json::Value profile = LoadJsonFile(ProfileFile(id));
    // JsonCpp lists member names in key order, so profileUUID (capital U) comes before
    // profilename; the check also proves the new file holds no other key.
    EXPECT_EQ(profile.getMemberNames(), (std::vector<std::string>{"profileUUID", "profilename"}));
    EXPECT_EQ(profile["profilename"].asString(), "Profile 1");

    // One 30-pixel row with the name as text and tooltip, selected and
    // shown in the name edit; the profile menu starts folded.
    ASSERT_EQ(Combo()->GetCount(), 1);
    CControlUI* row = Combo()->GetItemAt(0);
    EXPECT_EQ(row->GetFixedHeight(), 30);
    EXPECT_EQ(row->GetText(), "Profile 1");
    EXPECT_EQ(row->GetToolTip(), "Profile 1");
    EXPECT_EQ(panel->GetSelectedIndex(), 0);
    EXPECT_EQ(panel->GetNameEditText(), "Profile 1");
    EXPECT_FALSE(panel->IsProfileMenuVisible());
    EXPECT_EQ(panel->GetProfileCount(), 1);
    EXPECT_EQ(panel->GetProfilePathAt(0), ProfileFile(id));
    // An index past the last profile yields an empty path, not an error.
    EXPECT_EQ(panel->GetProfilePathAt(1), "");
}

TEST_F(ProfilePanel, StartUpRelabelsDefaultNamesOfAnyLanguageAndSelectsTheSavedProfile) {
    // Default names in any language are recognised by their number; "Gaming" is not a default name
    // and must pass through unchanged.
    Seed({"配置文件 7", "Gaming", "профиль 2"}, 2);
    Init();
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"Profile 7", "Gaming", "Profile 2"}));
    EXPECT_EQ(Rows(), FileNames());
    EXPECT_EQ(Profile(0)["profilename"].asString(), "Profile 7");
    // Relabelling rewrites only the name, so the seeded device section of file p0 is still there.
    EXPECT_EQ(Profile(0)["Device"][0]["Marker"].asInt(), 0); // the rest of the file stays
    EXPECT_EQ(List()["profilename"].asString(), "Profile 2");
    EXPECT_EQ(panel->GetSelectedIndex(), 2);
    EXPECT_EQ(panel->GetCurrentProfileId(), "p2");
    EXPECT_EQ(panel->GetNameEditText(), "Profile 2");
}

TEST_F(ProfilePanel, StartUpTakesTheStoredLanguageUntilOneIsSet) {
    // No stored language: English.
    panel->SetDeviceKind(2);
    panel->SetProfileFolders(temp.Path() + "/", temp.File("Default.Json"));
    panel->InitProfileList();
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"Profile 1"}));
}

TEST_F(ProfilePanel, AddTakesTheFirstFreeNumberIgnoringCase) {
    Seed({"Profile 1", "Profile 2"});
    Init();
    // Start-up writes default names in the language's spelling; a user may
    // still write one differently.
    ASSERT_EQ(panel->RenameProfile("profile 2"), CDeviceProfileUI::kRenameInUse);
    ASSERT_EQ(panel->SelectProfile(1, false), ListResult::kDone);
    ASSERT_EQ(panel->RenameProfile("profile 2"), CDeviceProfileUI::kRenameDone);
    ASSERT_EQ(panel->SelectProfile(0, false), ListResult::kDone);
    ASSERT_EQ(panel->AddProfile(), ListResult::kDone);
    // Numbers 1 and 2 are taken (one of them spelled in lower case), so the new profile gets 3.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Profile 1", "profile 2", "Profile 3"}));
    EXPECT_EQ(FileNames(), Rows());
    // The combo keeps its selection; the new profile is the one selected at
    // the next start.
    EXPECT_EQ(panel->GetSelectedIndex(), 0);
    EXPECT_EQ(panel->GetCurrentProfileId(), "p0");
    // AddProfile writes the new profile's index to profileselect while the combo and current
    // profile stay on row 0.
    EXPECT_EQ(List()["profileselect"].asInt(), 2);
    EXPECT_EQ(Profile(2)["profilename"].asString(), "Profile 3");
}

TEST_F(ProfilePanel, CopyTwiceAppendsCopyAgainAndCarriesTheDeviceSection) {
    Seed({"A", "B"}, 0);
    Init();
    // Both copies are made from the selected profile A, which stays selected: "A copy" is taken by
    // the first, so the second appends " copy" again.
    ASSERT_EQ(panel->CopyProfile(), ListResult::kDone);
    ASSERT_EQ(panel->CopyProfile(), ListResult::kDone);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A", "B", "A copy", "A copy copy"}));
    EXPECT_EQ(FileNames(), Rows());
    Json::Value copy = Profile(3);
    EXPECT_EQ(copy["profilename"].asString(), "A copy copy");
    EXPECT_EQ(copy["profileUUID"].asString(), List()["profilelist"][3]["profileUUID"].asString());
    // A copy gets a new identifier of its own; its Marker of 0 shows the device section came from
    // p0.
    EXPECT_NE(copy["profileUUID"].asString(), "p0");
    EXPECT_EQ(copy["Device"][0]["Marker"].asInt(), 0);
    EXPECT_EQ(List()["profileselect"].asInt(), 0);
}

TEST_F(ProfilePanel, ImportTwiceNumbersTheNameAndIgnoresFilesWithoutNameOrIdentifier) {
    Init();
    // The row is named after the file ("Gaming"), not the "x" inside it, and the "y" identifier is
    // replaced by one from the list.
    temp.Write("in/Gaming.json",
               R"({"profilename": "x", "profileUUID": "y", "Device": [{"DPI": 800}]})");
    // Without profileUUID the file is refused with kBadFile and adds no row.
    temp.Write("in/Broken.json", R"({"profilename": "x", "Device": []})");
    ASSERT_EQ(panel->ImportProfile(temp.File("in/Gaming.json")), ListResult::kDone);
    ASSERT_EQ(panel->ImportProfile(temp.File("in/Gaming.json")), ListResult::kDone);
    EXPECT_EQ(panel->ImportProfile(temp.File("in/Broken.json")), ListResult::kBadFile);
    // The second import of the same file is numbered "(1)" because "Gaming" is taken.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Profile 1", "Gaming", "Gaming(1)"}));
    EXPECT_EQ(FileNames(), Rows());
    Json::Value imported = Profile(2);
    EXPECT_EQ(imported["profilename"].asString(), "Gaming(1)");
    EXPECT_EQ(imported["profileUUID"].asString(),
              List()["profilelist"][2]["profileUUID"].asString());
    EXPECT_EQ(imported["Device"][0]["DPI"].asInt(), 800);
}

TEST_F(ProfilePanel, ExportWritesTheSelectedProfileUnchanged) {
    Seed({"A", "B"}, 1);
    Init();
    ASSERT_EQ(panel->ExportProfile(temp.File("out.json")), ListResult::kDone);
    // Profile B is selected (select 1), and its file is written out with identical content.
    EXPECT_EQ(LoadJsonFile(temp.File("out.json")), LoadJsonFile(ProfileFile("p1")));
}

TEST_F(ProfilePanel, DeleteRemovesTheSelectedProfileAndSelectsTheOneBefore) {
    struct Case {
        int count;
        int selected;
        ListResult result;
        int selectedAfter;
    };
    // One profile cannot be deleted (kLastEntry, nothing changes); deleting row 0 of 4 keeps index
    // 0, now the next profile; deleting row 3 of 5 selects row 2.
    const Case cases[] = {
        {1, 0, ListResult::kLastEntry, 0},
        {4, 0, ListResult::kDone, 0},
        {5, 3, ListResult::kDone, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + " selected " +
                     std::to_string(c.selected));
        std::vector<std::string> names;
        for (int i = 0; i < c.count; ++i)
            names.push_back("N" + std::to_string(i));
        Seed(names, c.selected);
        // A fresh page per case, so combo rows from the previous case are gone before Init reads
        // the newly seeded list.
        Build("<DeviceProfile name=\"DeviceProfileItem\"><DeviceProfileUI/></DeviceProfile>");
        Init();
        std::string deleted = panel->GetCurrentProfileId();
        ASSERT_EQ(panel->DeleteProfile(), c.result);
        int remaining = c.result == ListResult::kDone ? c.count - 1 : c.count;
        EXPECT_EQ(Combo()->GetCount(), remaining);
        EXPECT_EQ(static_cast<int>(List()["profilelist"].size()), remaining);
        EXPECT_EQ(Rows(), FileNames());
        EXPECT_EQ(panel->GetSelectedIndex(), c.selectedAfter);
        EXPECT_EQ(List()["profileselect"].asInt(), c.selectedAfter);
        EXPECT_EQ(panel->GetNameEditText(), Combo()->GetItemText(c.selectedAfter));
        EXPECT_EQ(panel->GetCurrentProfileId(),
                  List()["profilelist"][c.selectedAfter]["profileUUID"].asString());
        // The deleted profile's file is removed only when the delete succeeded.
        EXPECT_EQ(json::FileExists(ProfileFile(deleted)), c.result != ListResult::kDone);
    }
}

TEST_F(ProfilePanel, RenameAnswersBlankInUseOrDoneAndUpdatesBothFiles) {
    Seed({"Alpha", "Beta"}, 0);
    Init();
    struct Case {
        const char* name;
        int result;
        const char* shown; // row 0 afterwards
    };
    // Cases run in order on row 0 and keep their effect: blanks and a case-insensitive clash with
    // "Beta" change nothing, and "ALPHA" is allowed because it clashes only with row 0's own name.
    const Case cases[] = {
        {"   ", CDeviceProfileUI::kRenameBlank, "Alpha"},
        {"", CDeviceProfileUI::kRenameBlank, "Alpha"},
        {"BETA", CDeviceProfileUI::kRenameInUse, "Alpha"},
        {"ALPHA", CDeviceProfileUI::kRenameDone, "ALPHA"},
        // A user's name that is also a language key stays as typed.
        {"save_text", CDeviceProfileUI::kRenameDone, "save_text"},
    };
    // Registers save_text as a text key; the row text and raw tooltip still equal "save_text", so
    // names are stored and shown untranslated. The table is emptied at the end so other tests see
    // no texts.
    DuiLib::CResourceManager::GetInstance().SetTexts({{"save_text", "Save"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.name + "'");
        EXPECT_EQ(panel->RenameProfile(c.name), c.result);
        EXPECT_EQ(Combo()->GetItemText(0), c.shown);
        EXPECT_EQ(Combo()->GetItemAt(0)->GetRawToolTip(), c.shown);
        EXPECT_EQ(FileNames()[0], c.shown);
        EXPECT_EQ(Profile(0)["profilename"].asString(), c.shown);
    }
    EXPECT_EQ(panel->GetNameEditText(), "save_text");
    EXPECT_EQ(List()["profilename"].asString(), "save_text");
    DuiLib::CResourceManager::GetInstance().SetTexts({});
}

TEST_F(ProfilePanel, FiftyProfilesRefuseAddCopyAndImport) {
    std::vector<std::string> names;
    for (int i = 0; i < 50; ++i)
        names.push_back("P" + std::to_string(i));
    Seed(names);
    Init();
    // The file has both a name and an identifier, so the kLimit answer comes from the count, not
    // from a bad file.
    temp.Write("Gaming.json", R"({"profilename": "x", "profileUUID": "y"})");
    EXPECT_EQ(panel->AddProfile(), ListResult::kLimit);
    EXPECT_EQ(panel->CopyProfile(), ListResult::kLimit);
    EXPECT_EQ(panel->ImportProfile(temp.File("Gaming.json")), ListResult::kLimit);
    EXPECT_EQ(Combo()->GetCount(), 50);
    EXPECT_EQ(panel->GetProfileCount(), 50);
}

TEST_F(ProfilePanel, LanguageChangeRelabelsDefaultNamesInFilesAndCombo) {
    Seed({"Profile 2", "Gaming", "profile 3"}, 0);
    Init();
    // From English to the second language: "Profile 2" and the lower-case "profile 3" are
    // relabelled with their numbers kept; "Gaming" is not.
    ASSERT_EQ(panel->ChangeLanguage(kEnglish, kRussian), ListResult::kDone);
    std::vector<std::string> expected{"Профиль 2", "Gaming", "Профиль 3"};
    EXPECT_EQ(FileNames(), expected);
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Combo()->GetItemAt(2)->GetRawToolTip(), "Профиль 3");
    EXPECT_EQ(Profile(0)["profilename"].asString(), "Профиль 2");
    EXPECT_EQ(Profile(1)["profilename"].asString(), "Gaming");
    EXPECT_EQ(List()["profilename"].asString(), "Профиль 2");
    EXPECT_EQ(panel->GetNameEditText(), "Профиль 2");
    // New default names follow the new language.
    ASSERT_EQ(panel->AddProfile(), ListResult::kDone);
    // Numbers 2 and 3 are taken, so the new profile takes 1, spelled in the new language.
    EXPECT_EQ(Rows().back(), "Профиль 1");
}

TEST_F(ProfilePanel, ResetKeepsHeadsetEqualiserPresetsOnly) {
    // Reset takes its device section from this default file; the Marker 99 shows where the reset
    // section came from.
    temp.Write("Default.Json", R"({"profilename": "Default", "profileUUID": "d",
        "Device": [{"Marker": 99, "CustomEQNameInfo": [], "CustomEQHzValueInfo": []}]})");
    // Seed rewrites p0 in each pass, so kind 2 starts from the same customised file that kind 7
    // did.
    for (int kind : {7, 2}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        Seed({"Mine"});
        Json::Value mine = LoadJsonFile(ProfileFile("p0"));
        mine["Device"][0]["CustomEQNameInfo"][0] = "Club";
        mine["Device"][0]["CustomEQHzValueInfo"][0][0] = 3;
        json::SaveJsonFile(ProfileFile("p0"), mine);
        Init(kind);
        ASSERT_EQ(panel->ResetProfile(), ListResult::kDone);
        Json::Value reset = LoadJsonFile(ProfileFile("p0"));
        EXPECT_EQ(reset["profilename"].asString(), "Mine");
        EXPECT_EQ(reset["profileUUID"].asString(), "p0");
        EXPECT_EQ(reset["Device"][0]["Marker"].asInt(), 99);
        // Only kind 7 keeps its own custom equaliser lists through a reset; kind 2 gets the
        // default's empty lists.
        bool kept = kind == 7;
        EXPECT_EQ(reset["Device"][0]["CustomEQNameInfo"].size(), kept ? 1u : 0u);
        EXPECT_EQ(reset["Device"][0]["CustomEQHzValueInfo"].size(), kept ? 1u : 0u);
    }
}

TEST_F(ProfilePanel, FunctionTabsFollowTheDeviceKind) {
    const std::vector<std::string> tabs = {"deng_Op_tab",   "key_Op_tab",       "macro_Op_tab",
                                           "system_Op_tab", "cursor_Op_tab",    "6533_voice_Op_tab",
                                           "magic_Op_tab",  "Virtual7.1_Op_tab"};
    struct Case {
        int kind;
        std::string visible; // one letter per tab, in the order above
    };
    // Each letter follows the tabs vector; kind 4's "YNNYNNNN" shows only deng_Op_tab and
    // system_Op_tab.
    const Case cases[] = {
        {1, "YYYYNNNN"}, {2, "YYYYYNNN"}, {3, "YNNNNNNN"}, {5, "YNNNNNNN"},
        {4, "YNNYNNNN"}, {7, "YNNNNYYY"}, {9, "YYYYYNNN"}, // as the layout has them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        // Rebuilt per case so tabs hidden for an earlier kind do not carry over.
        Build("<DeviceProfile name=\"DeviceProfileItem\"><DeviceProfileUI/></DeviceProfile>");
        Init(c.kind);
        std::string visible;
        for (const std::string& tab : tabs) {
            CControlUI* control = pm.FindControl(tab);
            ASSERT_NE(control, nullptr) << tab;
            visible += control->IsOwnVisible() ? 'Y' : 'N';
        }
        EXPECT_EQ(visible, c.visible);
    }
    // Tabs a page keeps outside the panel are handled too, in that page only.
    Build("<DeviceProfile name=\"DeviceProfileItem\"/><Option name=\"cursor_Op_tab\"/>",
          "VanterMousePadDevice");
    Init(3);
    EXPECT_FALSE(pm.FindControl("cursor_Op_tab")->IsOwnVisible());
}

TEST_F(ProfilePanel, ProfileMenuFoldsOutAndIn) {
    Init();
    // Looked up once; its fore image names the arrow that matches the menu state.
    CControlUI* spread = pm.FindControl("profile_fun_spread_btn");
    panel->SetProfileMenuVisible(true);
    EXPECT_TRUE(panel->IsProfileMenuVisible());
    EXPECT_TRUE(pm.FindControl("device_add_btn")->IsVisible());
    EXPECT_NE(spread->GetForeImage().find("arrow_left_normal"), std::string::npos);
    panel->SetProfileMenuVisible(false);
    EXPECT_FALSE(panel->IsProfileMenuVisible());
    EXPECT_FALSE(pm.FindControl("device_reset_btn")->IsVisible());
    EXPECT_NE(spread->GetForeImage().find("arrow_right_normal"), std::string::npos);
}

TEST_F(ProfilePanel, SelectWritesTheSelectionAndNotifiesOnlyWhenAsked) {
    Seed({"A", "B", "C"});
    Init();
    struct Counter : DuiLib::INotifyUI {
        int itemSelects = 0;
        void Notify(DuiLib::TNotifyUI& msg) override {
            // The bool adds as 0 or 1, counting only item-select notifications.
            itemSelects += msg.sType == DuiLib::notify::kItemSelect;
        }
    } counter;
    pm.AddNotifier(&counter);
    // The second argument controls the notification: false selects silently, while still writing
    // profileselect and profilename to the list file.
    ASSERT_EQ(panel->SelectProfile(2, false), ListResult::kDone);
    EXPECT_EQ(counter.itemSelects, 0);
    EXPECT_EQ(panel->GetSelectedIndex(), 2);
    EXPECT_EQ(panel->GetCurrentProfileId(), "p2");
    EXPECT_EQ(panel->GetNameEditText(), "C");
    EXPECT_EQ(List()["profileselect"].asInt(), 2);
    EXPECT_EQ(List()["profilename"].asString(), "C");
    ASSERT_EQ(panel->SelectProfile(1, true), ListResult::kDone);
    EXPECT_EQ(counter.itemSelects, 1);
    // Index 3 is past the last of three profiles, so the call answers kNoSelection and row 1 stays
    // selected.
    EXPECT_EQ(panel->SelectProfile(3, false), ListResult::kNoSelection);
    EXPECT_EQ(panel->GetSelectedIndex(), 1);
    pm.RemoveNotifier(&counter);
}

TEST_F(ProfilePanel, WorksWithoutItsControls) {
    // A panel with no child controls: no combo, no name edit, no menu buttons.
    Build("<DeviceProfile name=\"DeviceProfileItem\"/>");
    Seed({"A", "B"}, 1);
    Init(7);
    EXPECT_EQ(panel->GetSelectedIndex(), 1);
    EXPECT_EQ(panel->GetNameEditText(), "");
    // Profile handling still runs on the files: Add appends "Profile 1", Rename changes the
    // selected B to "Z", and Delete removes it and selects row 0.
    EXPECT_EQ(panel->AddProfile(), ListResult::kDone);
    EXPECT_EQ(panel->RenameProfile("Z"), CDeviceProfileUI::kRenameDone);
    EXPECT_EQ(panel->DeleteProfile(), ListResult::kDone);
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"A", "Profile 1"}));
    EXPECT_EQ(panel->GetSelectedIndex(), 0);
    panel->SetProfileMenuVisible(true);
    // Without its controls the menu cannot be shown, so the request is ignored.
    EXPECT_FALSE(panel->IsProfileMenuVisible());
    // Only checks that relabelling returns on a page without controls.
    panel->RelabelDefaultNames(kEnglish, kRussian);
}

} // namespace
} // namespace zorvek
