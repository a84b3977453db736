#pragma once

#include "profiles/ProfileResult.h"

#include <json/json.h>
#include <string>

namespace zorvek::profiles {

// One bullet of a gun: after the left button's click the pointer moves by x
// (to the left when left) and by y (upwards when up), then waits delay ms.
struct Bullet {
    int x = 0;
    bool left = false;
    int y = 0;
    bool up = false;
    int delay = 0;
    friend bool operator==(const Bullet&, const Bullet&) = default;
};

// The mouse's recoil tables: one file per gun ("ShootData_" + gun +
// ".Shoot", a JSON document whose "Events" hold six macro events per
// bullet) in the device's data folder, with factory copies of the same
// names in the default-data folder. Files are written crash-safe; a file
// that fails a check is refused and nothing of the user's changes.
// Not thread-safe.
class RecoilGuns {
public:
    static constexpr int kGuns = 4;
    static constexpr int kBullets = 30;
    static constexpr int kEventsPerBullet = 6;
    static constexpr int kMaxEvents = kBullets * kEventsPerBullet;
    static constexpr int kMaxMove = 255;
    static constexpr int kMaxDelay = 65535;

    static std::string FileName(int gun); // "ShootData_" + gun + ".Shoot"

    RecoilGuns(std::string dataFolder, std::string defaultFolder)
        : m_folder(std::move(dataFolder)), m_defaults(std::move(defaultFolder)) {}
    std::string GunPath(int gun) const;
    std::string FactoryPath(int gun) const;

    // Guns whose file is missing or not a JSON document get the factory copy.
    void EnsureFiles();
    // The bullet as the gun's file holds it (missing events: zeros,
    // unchecked). gun and bullet are clamped to their ranges.
    Bullet ReadBullet(int gun, int bullet) const;
    // Writes the six events of the bullet (x, y clamped to 0..kMaxMove,
    // delay to 0..kMaxDelay), extending the gun's events as needed.
    ListResult SaveBullet(int gun, int bullet, Bullet value);
    // The factory copy of the gun replaces the user's file once it has been
    // read and checked; without one nothing changes (kBadFile).
    ListResult ResetGun(int gun);
    // A gun file chosen by the user: checked (at most kBullets bullets of six
    // events each in the shape of a bullet, values in range) and written as
    // a clean copy over the gun's file; refused (kBadFile, Problem() says
    // why) without changing anything.
    ListResult ImportGun(int gun, const std::string& path);
    // Copies the gun's file to path.
    ListResult ExportGun(int gun, const std::string& path) const;
    const std::string& Problem() const { return m_problem; }

    // A checked, clean copy of a gun file's "Events"; false with why.
    static bool CleanGunEvents(const Json::Value& events, Json::Value& out, std::string& why);
    // The six events of a bullet, in the gun file's form.
    static Json::Value BulletEvents(const Bullet& value);

private:
    ListResult WriteEvents(int gun, const Json::Value& events);

    std::string m_folder;
    std::string m_defaults;
    std::string m_problem;
};

} // namespace zorvek::profiles
