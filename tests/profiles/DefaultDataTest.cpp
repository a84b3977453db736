#include "TempFolder.h"
#include "common/Paths.h"
#include "profiles/CAppSettings.h"
#include "profiles/CHs6533Profiledata.h"
#include "profiles/CKeyboardProfiledata.h"
#include "profiles/CLanguageList.h"
#include "profiles/CMouseProfiledata.h"
#include "profiles/DeviceFolders.h"
#include "profiles/EventImage.h"
#include "profiles/JsonFile.h"

#include <gtest/gtest.h>

using namespace zorvek;
using namespace zorvek::profiles;

namespace {

std::string DefaultData(const std::string& name) {
    return paths::Join(paths::Join(paths::ResourceDir(), "DefaultData"), name);
}

// Loads the device's default profile into its data object, as a device does
// for a fresh profile.
template <class Data>
void LoadDefault(Data& data, const char* device, TempFolder& dir) {
    const DeviceClass* cls = FindDeviceClass(device);
    ASSERT_NE(cls, nullptr);
    data.SetDefaultProfilePath(DefaultProfilePath(DefaultData(""), *cls));
    data.SetProfilePath(dir.File(std::string(device) + ".Json"));
    ASSERT_TRUE(data.LoadDeviceSection(data.GetProfilePath()).isObject()) << device;
}

} // namespace

TEST(DefaultData, LightModeListsHaveTheModeCountsOfEachClass) {
    Json::Value lights = LoadJsonFile(DefaultData("default_light.json"));
    const Json::Value& lists = lights["DefaultLightName"];
    ASSERT_TRUE(lists.isArray());
    const unsigned counts[] = {31, 12, 9, 9}; // by default-data index
    ASSERT_EQ(lists.size(), 4u);
    for (unsigned c = 0; c < 4; ++c) {
        ASSERT_EQ(lists[c].size(), counts[c]) << "class " << c;
        for (unsigned i = 0; i < counts[c]; ++i) {
            const Json::Value& mode = lists[c][i];
            EXPECT_TRUE(mode["LightName"].isString());
            EXPECT_TRUE(mode["visible"].isBool());
            EXPECT_EQ(mode["value"].asInt(), static_cast<int>(i));
        }
    }
    EXPECT_EQ(lights["AreaLightName"].size(), 4u);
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

    CBasicProfiledata pad;
    LoadDefault(pad, "pad", dir);
    EXPECT_LT(pad.GetLightInfo().selectItem, 9);

    CHs6533Profiledata headset;
    LoadDefault(headset, "headset", dir);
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
    EXPECT_FALSE(settings.HasLanguageId());
    EXPECT_EQ(settings.GetLanguageId(1033), 1033);
    settings.SetLanguageId(1049);
    ASSERT_TRUE(settings.Save());
    CAppSettings again(dir.File("config/zorvek"));
    again.Load();
    EXPECT_EQ(again.GetLanguageId(0), 1049);
    dir.Write("config/zorvek/settings.json", R"({"LANGUAGE": "ru"})");
    again.Load();
    EXPECT_FALSE(again.HasLanguageId());
}
