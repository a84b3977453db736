/*
 * Tests RecoilGuns, which keeps one recoil table per gun as a JSON file with an "Events" array,
 * next to a folder of factory tables. Each test gets a fresh TempFolder that holds a single
 * factory table, ShootData_1.Shoot, built by Gun(2). The tests then save, read, reset, import and
 * export bullets, checking the files and the ListResult codes. They also check that a failed call
 * leaves the user's file as it was and fills Problem().
 */
#include "profiles/RecoilGuns.h"

#include "TempFolder.h"
#include "common/JsonFile.h"

#include <gtest/gtest.h>

using namespace zorvek::profiles;
using zorvek::json::LoadJsonFile;
using zorvek::json::ParseJsonText;

namespace {

struct RecoilFixture : ::testing::Test {
    void SetUp() override { dir.Write("factory/ShootData_1.Shoot", Gun(2)); }
    // A gun file of n bullets, bullet b moving right by b and down by b.
    static std::string Gun(int bullets) {
        // Bullet b is built as {b, false, b, false, 10 * b}, so after a reset bullet 1 reads back
        // as {1, false, 1, false, 10}.
        Json::Value events(Json::arrayValue);
        for (int b = 0; b < bullets; ++b)
            for (const Json::Value& e : RecoilGuns::BulletEvents({b, false, b, false, 10 * b}))
                events.append(e);
        Json::Value gun;
        gun["Events"] = events;
        return zorvek::json::StyledJsonText(gun);
    }
    TempFolder dir;
    // Declared after dir, because members are built in declaration order; swapping the two would
    // call dir.Path() before dir exists.
    RecoilGuns guns{dir.Path(), dir.File("factory")};
};

} // namespace

TEST_F(RecoilFixture, ABulletIsSavedAsItsSixEventsAndReadBack) {
    // Bullet {3, false, 7, true, 40} is expected as six events: 3 is the Button of the third, and
    // 7 and 40 are the Button and Delay of the fourth. Delay is written as a string.
    ASSERT_EQ(guns.SaveBullet(0, 0, {3, false, 7, true, 40}), ListResult::kDone);
    Json::Value events = LoadJsonFile(guns.GunPath(0))["Events"];
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0],
              ParseJsonText(R"({"Action": "down", "Button": 1, "Delay": "10", "Type": 1})"));
    EXPECT_EQ(events[2],
              ParseJsonText(R"({"Action": "up", "Button": 3, "Delay": "5", "Type": 4})"));
    EXPECT_EQ(events[3],
              ParseJsonText(R"({"Action": "down", "Button": 7, "Delay": "40", "Type": 5})"));
    EXPECT_EQ(events[5],
              ParseJsonText(R"({"Action": "down", "Button": 0, "Delay": "0", "Type": 5})"));
    EXPECT_EQ(guns.ReadBullet(0, 0), (Bullet{3, false, 7, true, 40}));

    // A later bullet extends the file with empty bullets; values are clamped,
    // and the bullet number too.
    ASSERT_EQ(guns.SaveBullet(0, 40, {300, true, -2, false, 70000}), ListResult::kDone);
    // 180 events are 30 bullets of six, so bullet number 40 was clamped to 29 and the bullets
    // before it were filled with empty ones.
    EXPECT_EQ(LoadJsonFile(guns.GunPath(0))["Events"].size(), 180u);
    // 300 is clamped to 255, -2 to 0 and 70000 to 65535.
    EXPECT_EQ(guns.ReadBullet(0, 29), (Bullet{255, true, 0, false, 65535}));
    EXPECT_EQ(guns.ReadBullet(0, 5), Bullet{});
    EXPECT_EQ(guns.ReadBullet(3, 0), Bullet{}) << "a gun without a file";
}

TEST_F(RecoilFixture, ResetReadsTheFactoryTableBeforeItReplacesTheGun) {
    guns.SaveBullet(0, 0, {3, false, 7, true, 40});
    std::string mine = dir.Read("ShootData_0.Shoot");
    // The factory folder holds only ShootData_1.Shoot, so this reset has no table to copy and must
    // fail before it touches the user's file.
    EXPECT_EQ(guns.ResetGun(0), ListResult::kBadFile) << "no factory table for gun 1";
    EXPECT_EQ(dir.Read("ShootData_0.Shoot"), mine) << "the user's table is kept";
    EXPECT_FALSE(guns.Problem().empty());
    EXPECT_EQ(guns.ResetGun(1), ListResult::kDone);
    // Bullet 1 of the factory table that Gun(2) wrote in SetUp.
    EXPECT_EQ(guns.ReadBullet(1, 1), (Bullet{1, false, 1, false, 10}));

    // Missing and broken files get the factory table; a table that reads
    // stays as it is.
    dir.Write("ShootData_1.Shoot", "{ broken");
    guns.SaveBullet(2, 0, {4, false, 4, false, 4});
    // EnsureFiles is expected to replace the unparsable table with the factory one and to leave
    // the readable table saved just before alone.
    guns.EnsureFiles();
    EXPECT_EQ(guns.ReadBullet(1, 1), (Bullet{1, false, 1, false, 10}));
    EXPECT_EQ(guns.ReadBullet(2, 0), (Bullet{4, false, 4, false, 4}));
}

TEST_F(RecoilFixture, ImportChecksTheTableAndWritesACleanCopy) {
    guns.SaveBullet(0, 0, {3, false, 7, true, 40});
    std::string mine = dir.Read("ShootData_0.Shoot");
    std::string bullet = R"({"Action": "down", "Button": 1, "Delay": "10", "Type": 1},
        {"Action": "up", "Button": 1, "Delay": "0", "Type": 1},
        {"Action": "up", "Button": 9, "Delay": "5", "Type": 4},
        {"Action": "down", "Button": 8, "Delay": "30", "Type": 5},
        {"Action": "up", "Button": 0, "Delay": "0", "Type": 4},
        {"Action": "down", "Button": 0, "Delay": "0", "Type": 5})";
    // Each case is a table ImportGun must refuse, paired with text expected inside Problem().
    // Gun(31) gives 186 events, past the 180 limit. A seventh event breaks the six-per-bullet
    // count. The third case swaps the first event for one of Type 5 instead of Type 1. Button 256
    // does not fit a byte, and a bare string is not an object.
    struct Case {
        std::string file;
        const char* why;
    } cases[] = {
        {Gun(31), "more than 180"},
        {R"({"Events": [)" + bullet +
             R"(, {"Action": "up", "Button": 1, "Delay": "0", "Type": 1}]})",
         "not six for each bullet"},
        {R"({"Events": [{"Action": "down", "Button": 1, "Delay": "10", "Type": 5},)" +
             bullet.substr(bullet.find("},") + 2) + "]}",
         "not what bullet 1 holds"},
        {R"({"Events": [{"Action": "up", "Button": 256, "Delay": "0", "Type": 1}]})", "Button"},
        {R"("a text")", "not a recoil table"},
    };
    // Every refusal must leave the user's table byte for byte as it was.
    for (const Case& c : cases) {
        dir.Write("in.shoot", c.file);
        EXPECT_EQ(guns.ImportGun(0, dir.File("in.shoot")), ListResult::kBadFile) << c.why;
        EXPECT_NE(guns.Problem().find(c.why), std::string::npos) << guns.Problem();
        EXPECT_EQ(dir.Read("ShootData_0.Shoot"), mine) << c.why;
    }
    // A valid bullet plus an extra member: the import keeps the bullet, which reads as {9, false,
    // 8, true, 30}, and drops "Other".
    dir.Write("in.shoot", R"({"Events": [)" + bullet + R"(], "Other": 1})");
    ASSERT_EQ(guns.ImportGun(0, dir.File("in.shoot")), ListResult::kDone);
    EXPECT_EQ(guns.ReadBullet(0, 0), (Bullet{9, false, 8, true, 30}));
    EXPECT_FALSE(LoadJsonFile(guns.GunPath(0)).isMember("Other"));
    // The export is expected to be an exact copy of the stored file.
    ASSERT_EQ(guns.ExportGun(0, dir.File("out.shoot")), ListResult::kDone);
    EXPECT_EQ(dir.Read("out.shoot"), dir.Read("ShootData_0.Shoot"));
}
