/*
 * Checks that the shipped default data loads into the profile, list and settings classes with the
 * expected counts and values. The files are found in the resource directory's DefaultData folder.
 * LoadDefault points a profile data object at its device class's default profile and at a profile
 * file in a temporary folder, then loads the device section. The last test checks that
 * CAppSettings stores a language id across a save and reload. It also checks how Save handles a
 * settings file it cannot parse and one it cannot read.
 */
#include "TempFolder.h"
#include "common/JsonFile.h"
#include "common/Paths.h"
#include "profiles/CAppSettings.h"
#include "profiles/CHs6533Profiledata.h"
#include "profiles/CKeyboardProfiledata.h"
#include "profiles/CLanguageList.h"
#include "profiles/CMouseProfiledata.h"
#include "profiles/DeviceFolders.h"
#include "profiles/EventImage.h"
#include "profiles/LightModeList.h"

#include <gtest/gtest.h>

using namespace zorvek;
using namespace zorvek::json;
using namespace zorvek::profiles;

namespace {

// Called with an empty name where a caller needs the folder itself rather than a file in it.
std::string DefaultData(const std::string& name) {
    return paths::Join(paths::Join(paths::ResourceDir(), "DefaultData"), name);
}

// Loads the device's default profile into its data object, as a device does
// for a fresh profile.
template <class Data>
void LoadDefault(Data& data, const char* device, TempFolder& dir) {
    // The ASSERTs in this helper return only from the helper, so after a failure the calling test
    // goes on with a data object that was not loaded.
    const DeviceClass* cls = FindDeviceClass(device);
    ASSERT_NE(cls, nullptr);
    data.SetDefaultProfilePath(DefaultProfilePath(DefaultData(""), *cls));
    // Each device gets its own file name, so several devices loaded into one TempFolder do not
    // share a profile file.
    data.SetProfilePath(dir.File(std::string(device) + ".Json"));
    ASSERT_TRUE(data.LoadDeviceSection(data.GetProfilePath()).isObject()) << device;
}

} // namespace

TEST(DefaultData, LightModeListsHaveTheModeCountsOfEachClass) {
    const std::string path = DefaultData("default_light.json");
    // Indexed by class 0 to 3; the Load calls with 4 and -1 below must fail and leave the list
    // empty.
    const int counts[] = {31, 12, 9, 9}; // by default-data index
    for (int c = 0; c < 4; ++c) {
        LightModeList modes;
        ASSERT_TRUE(modes.Load(path, c)) << "class " << c;
        ASSERT_EQ(modes.Count(), counts[c]) << "class " << c;
        for (int i = 0; i < counts[c]; ++i) {
            EXPECT_FALSE(modes.Names()[i].empty());
            // In this data every mode's code equals its index, so CodeOf and ModeOfCode map i to
            // i. The code one past the last, and code 200, map to -1.
            EXPECT_EQ(modes.CodeOf(i), i);
            EXPECT_EQ(modes.ModeOfCode(i), i);
        }
        EXPECT_EQ(modes.CodeOf(counts[c]), -1);
        EXPECT_EQ(modes.ModeOfCode(200), -1);
    }
    LightModeList none;
    EXPECT_FALSE(none.Load(path, 4));
    EXPECT_FALSE(none.Load(path, -1));
    EXPECT_EQ(none.Count(), 0);
}

TEST(DefaultData, DefaultProfilesHaveTheSectionsOfTheirDevices) {
    TempFolder dir;
    CKeyboardProfiledata keyboard;
    LoadDefault(keyboard, "keyboard", dir);
    EXPECT_EQ(keyboard.GetKeyList().size(), 170u);
    EXPECT_EQ(keyboard.GetKeyList()[0].defaultAssignment[2], 0x29);
    EXPECT_GT(keyboard.GetKeyboardSystem().repeat, 0);
    EXPECT_EQ(keyboard.GetLightInfo().selectItem, 1);
    EXPECT_TRUE(keyboard.GetDeviceSection()["AudioLightInfo"].isObject());

    CMouseProfiledata mouse;
    LoadDefault(mouse, "mouse", dir);
    EXPECT_EQ(mouse.GetKeyList().size(), 11u);
    EXPECT_EQ(mouse.GetKeyList()[9].assignment[0], 0x16);
    EXPECT_EQ(mouse.GetDpiStages().size(), 5u);
    EXPECT_GT(mouse.GetMouseSystem().doubleClickTime, 0);
    EXPECT_FALSE(mouse.GetCorrectInfo().empty());

    // The pad has no data class of its own here; it loads into the base class.
    CBasicProfiledata pad;
    LoadDefault(pad, "pad", dir);
    EXPECT_LT(pad.GetLightInfo().selectItem, 9);

    CHs6533Profiledata headset;
    LoadDefault(headset, "headset", dir);
    // Each of the thirteen EQ types, 0 to 12, holds ten values, and type 12 is an array in the
    // stored section.
    for (int type = 0; type <= 12; ++type)
        EXPECT_EQ(headset.GetEqValues(type).size(), 10u);
    EXPECT_TRUE(headset.GetDeviceSection()["EQHzValueInfo"][12].isArray());
    EXPECT_TRUE(headset.GetDeviceSection()["SystemSetStages"].isObject());
}

TEST(DefaultData, MusicStylesColourPresetsAndRecoilTables) {
    Json::Value audio = LoadJsonFile(DefaultData("AudioFile.json"))["Device"]["AudioLightInfo"];
    EXPECT_EQ(audio.size(), 17u);
    EXPECT_TRUE(audio["nStyleName4"].isString());
    EXPECT_LE(audio["nStyleB3"].asInt(), 9);

    Json::Value colors = LoadJsonFile(DefaultData("color_option_info.config"))["coloroptioninfo"];
    ASSERT_EQ(colors["palletDialogcoloroption"].size(), 20u);
    ASSERT_EQ(colors["palletDialogcollectcoloroption"].size(), 20u);
    EXPECT_EQ(colors["palletDialogcoloroption"][0]["color"].asString(), "FFFF0000");
    EXPECT_TRUE(colors["palletDialogcoloroption_selectitem"].isInt());

    std::vector<std::uint8_t> image;
    ASSERT_TRUE(BuildRecoilImage(DefaultData(""), image));
    // Four guns at 180 events each; the 180 is 30 bullets of 6 events, as the message says.
    EXPECT_EQ(image.size(), EventImageSize({180, 180, 180, 180})) << "30 bullets of 6 events";
    for (int gun = 0; gun < 4; ++gun) {
        Json::Value events =
            LoadJsonFile(DefaultData("ShootData_" + std::to_string(gun) + ".Shoot"))["Events"];
        EXPECT_EQ(events[0]["Type"].asInt(), 1);
        EXPECT_EQ(events[3]["Type"].asInt(), 5);
    }
}

TEST(DefaultData, LanguageListAndStoredLanguage) {
    CLanguageList languages;
    ASSERT_TRUE(languages.Load(DefaultData("Language.config")));
    ASSERT_EQ(languages.Entries().size(), 4u);
    // Ids and names go together by index, and each language file name is built from its name as
    // lang/<name>.json.
    const int ids[] = {1049, 1033, 1028, 2052};
    const char* names[] = {"ru", "en", "zh_TW", "zh_CN"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(languages.IdAt(i), ids[i]);
        EXPECT_EQ(languages.Entries()[i].name, names[i]);
        EXPECT_EQ(languages.Entries()[i].file, std::string("lang/") + names[i] + ".json");
    }
    EXPECT_EQ(languages.Entries()[0].text, "Русский");
    EXPECT_EQ(languages.IndexOfId(2052), 3);
    EXPECT_EQ(languages.IndexOfId(7), -1);

    TempFolder dir;
    CAppSettings settings(dir.File("config/zorvek"));
    settings.Load();
    // With no stored language, GetLanguageId returns the fallback it is given.
    EXPECT_FALSE(settings.HasLanguageId());
    EXPECT_EQ(settings.GetLanguageId(1033), 1033);
    settings.SetLanguageId(1049);
    ASSERT_TRUE(settings.Save());
    CAppSettings again(dir.File("config/zorvek"));
    again.Load();
    EXPECT_EQ(again.GetLanguageId(0), 1049);
    // A LANGUAGE stored as text, not as a number id, counts as no language.
    dir.Write("config/zorvek/settings.json", R"({"LANGUAGE": "ru"})");
    again.Load();
    EXPECT_FALSE(again.HasLanguageId());

    // Saving keeps what it could not parse and never writes over a file it
    // could not read.
    dir.Write("config/zorvek/settings.json", "{oops");
    // Save still succeeds over the unparseable file, and its old text is found afterwards in
    // settings.json.broken.
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(dir.Read("config/zorvek/settings.json.broken"), "{oops");
    std::filesystem::remove(dir.File("config/zorvek/settings.json"));
    // A directory in place of the file makes it unreadable; Save must fail and leave the directory
    // where it is.
    std::filesystem::create_directory(dir.File("config/zorvek/settings.json"));
    EXPECT_FALSE(again.Save());
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("config/zorvek/settings.json")));
}
