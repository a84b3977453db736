// zorvekctl's recoil commands: the mouse's four recoil tables in its data
// folder (list, show, set a bullet, import, export, factory reset), as the
// recoil panel changes them, and their write to the mouse (apply).
#include "app/zorvekctl/Commands.h"
#include "app/zorvekctl/DeviceCommands.h"
#include "app/zorvekctl/DeviceSession.h"
#include "common/JsonFile.h"
#include "common/Paths.h"
#include "common/Printable.h"
#include "devices/mouse/CVanterMouseDevice.h"
#include "link/LinkResult.h"
#include "profiles/DeviceFolders.h"
#include "profiles/RecoilGuns.h"

#include <cstdio>
#include <cstdlib>

namespace zorvek::cli {
namespace {

using profiles::Bullet;
using profiles::ListResult;
using profiles::RecoilGuns;

// An empty --data-dir style value in the context falls back to the user data directory. The
// mouse's own folder inside that root is returned.
std::string DataFolderOf(const CliContext& context) {
    std::string root = context.dataDir.empty() ? paths::UserDataDir() : context.dataDir;
    return profiles::DeviceDataFolder(root, *profiles::FindDeviceClass("mouse"));
}

// The guns' own Problem text is preferred over the generic text for the result. A non-empty path
// is escaped and put before the message. The return is always kExitFailed.
int Refused(ListResult result, const RecoilGuns& guns, const std::string& path) {
    std::string why = guns.Problem().empty() ? profiles::ListResultText(result) : guns.Problem();
    std::fprintf(stderr, "zorvekctl: %s%s\n",
                 path.empty() ? "" : (printable::EscapeControls(path) + ": ").c_str(), why.c_str());
    return kExitFailed;
}

// Counts whole bullets from the gun file's Events array by integer division, so a trailing partial
// group of events is not counted. A missing or non-array Events gives 0.
int BulletsOf(const RecoilGuns& guns, int gun) {
    Json::Value events = json::LoadJsonFile(guns.GunPath(gun))["Events"];
    return events.isArray() ? static_cast<int>(events.size()) / RecoilGuns::kEventsPerBullet : 0;
}

// In JSON mode rows are collected and printed once after the loop; otherwise each gun prints its
// own line at once.
int List(const CliContext& context, const RecoilGuns& guns) {
    Json::Value out(Json::arrayValue);
    for (int gun = 0; gun < RecoilGuns::kGuns; ++gun) {
        if (context.json) {
            Json::Value g;
            g["gun"] = gun;
            g["bullets"] = BulletsOf(guns, gun);
            g["file"] = guns.GunPath(gun);
            out.append(g);
        } else {
            std::printf("%d  %2d bullets  %s\n", gun, BulletsOf(guns, gun),
                        printable::EscapeControls(guns.GunPath(gun)).c_str());
        }
    }
    if (context.json)
        PrintJson(out);
    return kExitOk;
}

// X: negative to the left; Y: negative upwards.
int Show(const CliContext& context, const RecoilGuns& guns, int gun) {
    Json::Value out(Json::arrayValue);
    // The loop condition calls BulletsOf on every pass, so the gun file is read again each time.
    for (int b = 0; b < BulletsOf(guns, gun); ++b) {
        Bullet v = guns.ReadBullet(gun, b);
        // A bullet is stored as magnitudes plus direction flags; for example, x 12 with left set
        // is shown as -12.
        int x = v.left ? -v.x : v.x, y = v.up ? -v.y : v.y;
        if (context.json) {
            Json::Value bullet;
            bullet["bullet"] = b;
            bullet["x"] = x;
            bullet["y"] = y;
            bullet["delay"] = v.delay;
            out.append(bullet);
        } else {
            std::printf("%2d  x %4d  y %4d  delay %d\n", b, x, y, v.delay);
        }
    }
    if (context.json)
        PrintJson(out);
    return kExitOk;
}

// Opens only a mouse session. A refusal from WriteShoot, which carries its own reason, is reported
// apart from a link result code that failed.
int Apply(const CliContext& context) {
    DeviceSession session;
    if (int status = session.Open(context, {"mouse"}); status != kExitOk)
        return status;
    RecoilWrite w = session.Mouse()->WriteShoot();
    if (w.refused)
        return DeviceFailure("the recoil tables were not written: " + w.why);
    if (w.result != link::kResultOk)
        return ResultFailure(context, w.result, "writing the recoil tables");
    return kExitOk;
}

// "apply" is handled before the data folder is touched. Every other verb has an exact argument
// count that includes the verb. The gun files are prepared before any verb reads or changes them.
int Run(const std::string&, const CliContext& context) {
    const std::vector<std::string>& args = context.args;
    if (!context.device.empty() && context.device != "mouse")
        return UsageError("only the mouse keeps recoil tables");
    if (args.empty())
        return UsageError("recoil needs a subcommand");
    const std::string& verb = args[0];
    if (verb == "apply")
        return args.size() == 1 ? Apply(context) : UsageError("recoil apply takes no arguments");
    // For example, "set GUN BULLET X Y DELAY" is six words; an unknown verb maps to 0.
    std::size_t wanted = verb == "list"                         ? 1
                         : verb == "show" || verb == "reset"    ? 2
                         : verb == "import" || verb == "export" ? 3
                         : verb == "set"                        ? 6
                                                                : 0;
    if (wanted == 0)
        return UsageError("unknown recoil subcommand '" + verb + "'");
    if (args.size() != wanted)
        return UsageError("recoil " + verb + ": wrong number of arguments");
    // The user's tables live in the mouse data folder, and the factory tables come from
    // DefaultData under the resource directory.
    RecoilGuns guns(DataFolderOf(context), paths::Join(paths::ResourceDir(), "DefaultData"));
    // Guns without a table get the factory one, as the mouse page gives it.
    if (json::MakeFolders(DataFolderOf(context)))
        guns.EnsureFiles();
    if (verb == "list")
        return List(context, guns);
    unsigned long gun = 0;
    // Accepts 0 to kGuns - 1; the message gives these bounds as 0 to 3.
    if (!ParseNumber(args[1], RecoilGuns::kGuns - 1, gun))
        return UsageError("GUN must be a number from 0 to 3");
    int g = static_cast<int>(gun);
    if (verb == "show")
        return Show(context, guns, g);
    ListResult result = ListResult::kDone;
    if (verb == "set") {
        unsigned long bullet = 0, delay = 0;
        long x = 0, y = 0;
        if (!ParseNumber(args[2], RecoilGuns::kBullets - 1, bullet))
            return UsageError("BULLET must be a number from 0 to 29");
        if (!ParseSigned(args[3], RecoilGuns::kMaxMove, x) ||
            !ParseSigned(args[4], RecoilGuns::kMaxMove, y))
            return UsageError("X and Y must be numbers from -255 to 255 (negative: left, up)");
        if (!ParseNumber(args[5], RecoilGuns::kMaxDelay, delay))
            return UsageError("DELAY must be a number from 0 to 65535");
        // Splits each signed move into a magnitude and a direction flag. For example, x -40 and y
        // 15 become 40 with left set and 15 with up clear.
        Bullet v{static_cast<int>(std::labs(x)), x < 0, static_cast<int>(std::labs(y)), y < 0,
                 static_cast<int>(delay)};
        result = guns.SaveBullet(g, static_cast<int>(bullet), v);
    } else if (verb == "reset") {
        result = guns.ResetGun(g);
    } else if (verb == "import") {
        result = guns.ImportGun(g, args[2]);
    } else {
        result = guns.ExportGun(g, args[2]);
    }
    // Only import names the user's file in the error, since that is the file the problem is about.
    return result == ListResult::kDone ? kExitOk
                                       : Refused(result, guns, verb == "import" ? args[2] : "");
}

bool Handles(const std::string& name) {
    return name == "recoil";
}

} // namespace

// Registers the recoil group: its name test, its runner and its help lines.
const CommandGroup kRecoilCommands = {
    Handles, Run,
    "  recoil list                    the mouse's four guns and their bullets\n"
    "  recoil show GUN                a gun's bullets (x < 0: left, y < 0: up)\n"
    "  recoil set GUN BULLET X Y DELAY  one bullet (GUN 0-3, BULLET 0-29)\n"
    "  recoil import GUN FILE         a checked recoil table for the gun\n"
    "  recoil export GUN FILE         the gun's table to a file\n"
    "  recoil reset GUN               the gun's factory table\n"
    "  recoil apply                   write the four guns to the mouse\n"};

} // namespace zorvek::cli
