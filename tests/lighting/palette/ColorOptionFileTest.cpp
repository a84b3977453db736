/*
 * Tests the file behind the palette's colour options: loading it, setting aside user files that
 * cannot be used, reading malformed content member by member, and saving presets and favourites.
 * Load creates the user file from the default copy when it is missing, and replaces an unusable
 * one with the default after keeping it as ".broken". It reads what it can of a badly shaped file
 * without rejecting the whole file. The two save methods rewrite only their own parts of
 * "coloroptioninfo" and keep every other member. The checks reread the file on disk through the
 * fixture's helpers instead of relying only on the returned Contents.
 */
#include "PaletteTestSupport.h"

using namespace zorvek::lighting;
using palettetest::PaletteFixture;

namespace {

using Contents = ColorOptionFile::Contents;

struct ColorOptionFileTest : PaletteFixture {};

} // namespace

// With no user file, Load copies the default file, and the copy parses to exactly the default
// document. This counts as a normal creation, not damage.
TEST_F(ColorOptionFileTest, MissingUserFileIsCreatedFromTheDefaultCopy) {
    ColorOptionFile file;
    ASSERT_FALSE(zorvek::json::FileExists(file.Path()));
    Contents contents = file.Load();
    ASSERT_TRUE(contents.loaded);
    EXPECT_EQ(UserDoc(), zorvek::json::LoadJsonFile(DefaultFile()));
    EXPECT_EQ(contents.presets[0].colour, 0xFFFF0000u);
    EXPECT_TRUE(contents.presets[0].hasColour);
    for (const ColorOptionSlot& slot : contents.favourites)
        EXPECT_NE(slot.userData, "1");
    // A fresh copy of the default has nothing to set aside, so no ".broken" file may appear.
    EXPECT_FALSE(zorvek::json::FileExists(file.Path() + ".broken"));
}

// Each text is unusable in its own way: it is not JSON, is an array, is a bare string, or has a
// "coloroptioninfo" that is not an object. In each case the original text is kept verbatim beside
// the file and the default takes its place.
TEST_F(ColorOptionFileTest, UnusableUserFileIsKeptAsideAndReplacedByTheDefault) {
    for (const char* text : {"{ not json", "[1, 2]", "\"text\"", R"({"coloroptioninfo": 5})"}) {
        WriteUserFile(text);
        // A new ColorOptionFile for each text, so nothing from the previous iteration carries
        // over.
        Contents contents = ColorOptionFile().Load();
        EXPECT_TRUE(contents.loaded) << text;
        EXPECT_EQ(UserDoc(), zorvek::json::LoadJsonFile(DefaultFile())) << text;
        EXPECT_EQ(ReadText(UserFile() + ".broken"), text);
    }
}

// The user file is missing and the default path names a file that does not exist. Load then
// reports loaded as false and returns default contents. It must not create a user file out of
// nothing.
TEST_F(ColorOptionFileTest, NeitherFileUsableGivesEmptyContentsAndWritesNothing) {
    ColorOptionFile file(zorvek::paths::UserDataDir(), (root / "no-default.config").string());
    Contents contents = file.Load();
    EXPECT_FALSE(contents.loaded);
    EXPECT_EQ(contents.selectedPreset, ColorOptionFile::kDefaultPreset);
    EXPECT_FALSE(contents.favourites[0].hasColour);
    EXPECT_FALSE(zorvek::json::FileExists(file.Path()));
}

// Each case wraps the info object in an otherwise valid file. Bad members fall back one by one
// instead of failing the load, so loaded stays true and nothing is set aside.
TEST_F(ColorOptionFileTest, HostileContentReadsAsFarAsItIsUsable) {
    struct Case {
        const char* info; // the "coloroptioninfo" object
        int selectedPreset;
        ColorOptionSlot favourite0;
        ColorOptionSlot favourite2;
    };
    // A default slot, the expected state of any favourite that could not be read.
    const ColorOptionSlot none;
    // The selection accepts only integers 0 to 19: 20, -1, a huge double, an unsigned value past
    // int range and the string "3" all give 4. For a favourite, a colour is taken only from a hex
    // string, and upper or lower case both work. A numeric colour leaves hasColour false but keeps
    // a string UserData, and a non-string UserData reads as empty. Reading "12zz" stops at the
    // first non-hex digit, giving 0x12, and an alpha of 00 becomes FF, so "12zz" gives 0xFF000012.
    const Case cases[] = {
        {R"({})", 4, none, none},
        {R"({"palletDialogcoloroption_selectitem": 19})", 19, none, none},
        {R"({"palletDialogcoloroption_selectitem": 20})", 4, none, none},
        {R"({"palletDialogcoloroption_selectitem": -1})", 4, none, none},
        {R"({"palletDialogcoloroption_selectitem": 1e300})", 4, none, none},
        {R"({"palletDialogcoloroption_selectitem": 18446744073709551615})", 4, none, none},
        {R"({"palletDialogcoloroption_selectitem": "3"})", 4, none, none},
        {R"({"palletDialogcollectcoloroption": "FFFF0000"})", 4, none, none},
        // Short array, wrong element and member types.
        {R"({"palletDialogcollectcoloroption": [{"color": 5, "UserData": "1"}]})",
         4,
         {false, 0, "1"},
         none},
        {R"({"palletDialogcollectcoloroption": [{"color": "ff00ff00", "UserData": 1}, 7,
             {"color": "12zz", "UserData": "1"}]})",
         4,
         {true, 0xFF00FF00u, ""},
         {true, 0xFF000012u, "1"}},
        // Colours without alpha or with too many digits stay opaque.
        {R"({"palletDialogcollectcoloroption": [{"color": "00123456", "UserData": "1"}, {},
             {"color": "FFFFFFFFFF", "UserData": "1"}]})",
         4,
         {true, 0xFF123456u, "1"},
         {true, 0xFFFFFFFFu, "1"}},
    };
    for (const Case& c : cases) {
        WriteUserFile(std::string(R"({"coloroptioninfo": )") + c.info + "}");
        Contents contents = ColorOptionFile().Load();
        ASSERT_TRUE(contents.loaded) << c.info;
        EXPECT_EQ(contents.selectedPreset, c.selectedPreset) << c.info;
        // Only slots 0 and 2 are compared, because the cases put their telling elements there.
        // Slot 1 holds a number or an empty object.
        for (auto [index, expected] : {std::pair{0, c.favourite0}, std::pair{2, c.favourite2}}) {
            const ColorOptionSlot& slot = contents.favourites[index];
            EXPECT_EQ(slot.hasColour, expected.hasColour) << c.info << " slot " << index;
            EXPECT_EQ(slot.colour, expected.colour) << c.info << " slot " << index;
            EXPECT_EQ(slot.userData, expected.userData) << c.info << " slot " << index;
        }
        // Content that parses as an object is never treated as damaged, however odd its members.
        EXPECT_FALSE(zorvek::json::FileExists(UserFile() + ".broken")) << c.info;
    }
}

// The file has a foreign top-level member, an extra member inside "coloroptioninfo", and a preset
// array with one element carrying an unknown member and one element that is a number. Its
// favourites member is a string instead of an array.
TEST_F(ColorOptionFileTest, SavesRepairTheShapeAndKeepTheRest) {
    WriteUserFile(R"({"other": {"kept": true}, "coloroptioninfo": {
        "palletDialogcoloroption": [{"color": "FF010203", "note": "x"}, 5],
        "palletDialogcollectcoloroption": "broken",
        "extra": 1}})");
    ColorOptionFile file;
    // Empty optionals leave their slots as the file has them, which is why preset 0 keeps both its
    // colour and its "note".
    std::array<std::optional<uint32_t>, ColorOptionFile::kSlots> presets;
    presets[1] = 0xFFABCDEFu;
    presets[19] = 0xFF000001u;
    ASSERT_EQ(file.SavePresets(presets, 19), 0);
    std::array<std::optional<ColorOptionSlot>, ColorOptionFile::kSlots> favourites;
    favourites[3] = ColorOptionSlot{true, 0xFF00FF00u, "1"};
    ASSERT_EQ(file.SaveFavourites(favourites, 3), 0);

    Json::Value doc = UserDoc();
    EXPECT_TRUE(doc["other"]["kept"].asBool());
    const Json::Value& info = doc["coloroptioninfo"];
    EXPECT_EQ(info["extra"].asInt(), 1);
    // The short preset array is grown to all 20 slots, so index 19, the last one, exists to be
    // written.
    EXPECT_EQ(info["palletDialogcoloroption"].size(), 20u);
    EXPECT_EQ(info["palletDialogcoloroption"][0]["color"].asString(), "FF010203"); // untouched
    EXPECT_EQ(info["palletDialogcoloroption"][0]["note"].asString(), "x");
    EXPECT_EQ(info["palletDialogcoloroption"][1]["color"].asString(), "FFABCDEF");
    EXPECT_EQ(info["palletDialogcoloroption"][19]["color"].asString(), "FF000001");
    EXPECT_EQ(info["palletDialogcoloroption_selectitem"].asInt(), 19);
    // The favourites string is replaced by an array so that slot 3 can be written.
    EXPECT_EQ(info["palletDialogcollectcoloroption"][3]["color"].asString(), "FF00FF00");
    EXPECT_EQ(info["palletDialogcollectcoloroption"][3]["UserData"].asString(), "1");
    EXPECT_EQ(info["palletDialogcollectcoloroption_selectitem"].asInt(), 3);

    // What was saved reads back.
    Contents contents = file.Load();
    EXPECT_EQ(contents.selectedPreset, 19);
    EXPECT_EQ(contents.presets[1].colour, 0xFFABCDEFu);
    EXPECT_EQ(contents.favourites[3].colour, 0xFF00FF00u);
    EXPECT_EQ(contents.favourites[3].userData, "1");
}

// A top-level array cannot hold "coloroptioninfo". The save therefore keeps the old text as
// ".broken" and writes a new object that holds the favourite.
TEST_F(ColorOptionFileTest, SavingOverAFileThatIsNotAnObjectKeepsACopy) {
    WriteUserFile("[\"not an object\"]");
    std::array<std::optional<ColorOptionSlot>, ColorOptionFile::kSlots> favourites;
    favourites[0] = ColorOptionSlot{true, 0xFFFF0000u, "1"};
    ASSERT_EQ(ColorOptionFile().SaveFavourites(favourites, 0), 0);
    EXPECT_EQ(ReadText(UserFile() + ".broken"), "[\"not an object\"]");
    EXPECT_EQ(UserDoc()["coloroptioninfo"]["palletDialogcollectcoloroption"][0]["color"].asString(),
              "FFFF0000");
}

// The padding alone equals kMaxJsonFileSize, so the whole file is over the limit. Load falls back
// to the defaults and still reports loaded. A save must fail with a nonzero result, leave the file
// byte for byte, and make no ".broken" copy, because the file was not read rather than damaged.
TEST_F(ColorOptionFileTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    // Larger than the program reads: the defaults stand in, the file stays.
    WriteUserFile("{\"coloroptioninfo\": {}, \"pad\": \"" +
                  std::string(zorvek::json::kMaxJsonFileSize, ' ') + "\"}");
    std::string before = ReadText(UserFile());
    ColorOptionFile file;
    EXPECT_TRUE(file.Load().loaded);
    std::array<std::optional<uint32_t>, ColorOptionFile::kSlots> presets;
    presets[0] = 0xFF010203u;
    EXPECT_NE(file.SavePresets(presets, 0), 0);
    // Compared with == inside EXPECT_TRUE, so a failure reports only that the texts differ and
    // does not print the padded text.
    EXPECT_TRUE(ReadText(UserFile()) == before);
    EXPECT_FALSE(zorvek::json::FileExists(UserFile() + ".broken"));
}
