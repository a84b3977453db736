// zorvekctl data commands: profile and macro management on a device's data
// folder, without a device. The operations are those of the profile and
// macro panels; the confirmations the window asks for are taken as given.
#include "app/zorvekctl/Commands.h"
#include "common/JsonFile.h"
#include "common/Paths.h"
#include "common/Printable.h"
#include "profiles/CKeyboardProfiledata.h"
#include "profiles/CLanguageList.h"
#include "profiles/CMacroList.h"
#include "profiles/CMouseProfiledata.h"
#include "profiles/CProfileList.h"
#include "profiles/DeviceFolders.h"
#include "profiles/MacroEvents.h"
#include "profiles/MacroText.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace zorvek::cli {
namespace {

using namespace zorvek::profiles;

// Everything a data command works on.
struct DataContext {
    // A reference to the caller's context, so a DataContext lives only within Run's call.
    const CliContext& cli;
    const DeviceClass& device;
    std::string dataRoot;   // user data root ("ZORVEK Z8 PRO")
    std::string dataFolder; // the device's folder below it
    // The DefaultData folder below the resource directory. DefaultProfilePath builds the default
    // profile's path from it.
    std::string defaultData;
    // Replaced in Run by --language, or by the stored index when that option is negative.
    int language = CLanguageList::kEnglishIndex;
};

std::string DefaultDataFolder() {
    return paths::Join(paths::ResourceDir(), "DefaultData");
}

// Names and identifiers come from files: printed with their control
// characters escaped.
std::string Shown(const std::string& text) {
    return printable::EscapeControls(text);
}

// The refusal on stderr, with the file it is about when there is one.
int Failed(ListResult result, const std::string& path = std::string()) {
    // Only results about a file name the file. Others, such as kNoSelection, print their text
    // alone.
    bool aboutFile = result == ListResult::kBadFile || result == ListResult::kUnreadable ||
                     result == ListResult::kNotRegular || result == ListResult::kTooLarge ||
                     result == ListResult::kWriteFailed;
    if (aboutFile && !path.empty())
        std::fprintf(stderr, "zorvekctl: %s: %s\n", Shown(path).c_str(), ListResultText(result));
    else
        std::fprintf(stderr, "zorvekctl: %s\n", ListResultText(result));
    return kExitFailed;
}

void PrintNotices(const std::vector<ListNotice>& notices) {
    for (const ListNotice& notice : notices)
        std::fprintf(stderr, "zorvekctl: %s\n", Shown(NoticeText(notice)).c_str());
}

// Commands that change nothing: they never write, not even a repair.
bool IsReadOnly(const std::string& verb) {
    // Used three times: Run skips creating the folder, OpenProfileList asks for no repairs, and
    // RunMacro prints load notices at once for these verbs.
    return verb == "list" || verb == "show" || verb == "export";
}

// The 1000000 cap keeps the value within int. Hex such as "0x10" gives 16. Whether the index
// exists is left to the list or macro operation that uses it.
bool ParseIndex(const std::string& text, int& index) {
    unsigned long value = 0;
    if (!ParseNumber(text, 1000000, value))
        return false;
    index = static_cast<int>(value);
    return true;
}

// --- profiles ---------------------------------------------------------------

void PrintProfiles(const DataContext& data, const CProfileList& list) {
    if (data.cli.json) {
        Json::Value out(Json::objectValue);
        out["device"] = data.device.name;
        out["selected"] = list.GetSelectedIndex();
        out["profiles"] = Json::Value(Json::arrayValue);
        for (std::size_t i = 0; i < list.Entries().size(); ++i) {
            Json::Value entry(Json::objectValue);
            entry["index"] = static_cast<int>(i);
            entry["name"] = list.Entries()[i].name;
            entry["id"] = list.Entries()[i].id;
            entry["selected"] = static_cast<int>(i) == list.GetSelectedIndex();
            out["profiles"].append(entry);
        }
        PrintJson(out);
        return;
    }
    for (std::size_t i = 0; i < list.Entries().size(); ++i) {
        const ProfileEntry& entry = list.Entries()[i];
        // A profile not created yet (a first start, read only) has no identifier.
        std::string id = entry.id.empty() ? std::string() : "  (" + Shown(entry.id) + ")";
        // The selected profile is marked '*'. The printed index is the one "profile select" takes.
        std::printf("%c %2zu  %s%s\n", static_cast<int>(i) == list.GetSelectedIndex() ? '*' : ' ',
                    i, Shown(entry.name).c_str(), id.c_str());
    }
}

// Loads the list; a read-only command writes nothing, not even a repair.
bool OpenProfileList(const DataContext& data, CProfileList& list, bool readOnly) {
    list.SetDeviceKind(data.device.kind);
    list.SetLanguage(data.language);
    list.SetProfileFolders(data.dataFolder, DefaultProfilePath(data.defaultData, data.device));
    ListResult result = list.InitProfileList(readOnly);
    PrintNotices(list.Notices());
    // Only a failure that leaves no entries aborts. If some profiles loaded, the command goes on
    // with a warning naming the file that failed.
    if (result != ListResult::kDone && list.Entries().empty()) {
        Failed(result, list.FailedPath());
        return false;
    }
    if (result != ListResult::kDone)
        std::fprintf(stderr, "zorvekctl: warning: %s: %s\n", Shown(list.FailedPath()).c_str(),
                     ListResultText(result));
    return true;
}

// Resets the selected profile; the reset also drops the colour favourites,
// as the window's reset button does.
ListResult ResetProfile(const DataContext& data, CProfileList& list) {
    // The favourites file is removed only after a successful reset; the removal's own result is
    // not examined.
    ListResult result = list.ResetProfile();
    if (result == ListResult::kDone)
        json::RemoveFile(paths::Join(data.dataRoot, "color_option_info.config"));
    return result;
}

int RunProfile(const DataContext& data) {
    const std::vector<std::string>& args = data.cli.args;
    if (args.empty())
        return UsageError("profile needs a subcommand");
    const std::string& verb = args[0];
    // Example: "profile rename Work" is two words, and "profile add" is one.
    std::size_t wanted =
        verb == "select" || verb == "rename" || verb == "import" || verb == "export" ? 2 : 1;
    if (args.size() != wanted)
        return UsageError("profile " + verb + ": wrong number of arguments");
    CProfileList list;
    // The verb decides read-only opening, so list and export leave the folder as it is, even where
    // a repair would be made.
    if (!OpenProfileList(data, list, IsReadOnly(verb)))
        return kExitFailed;
    ListResult result = ListResult::kDone;
    int index = 0;
    if (verb == "list") {
        PrintProfiles(data, list);
        return kExitOk;
    } else if (verb == "add") {
        result = list.AddProfile();
    } else if (verb == "copy") {
        result = list.CopyProfile();
    } else if (verb == "delete") {
        result = list.DeleteProfile();
    } else if (verb == "reset") {
        result = ResetProfile(data, list);
    } else if (verb == "select") {
        // Only the form of the index is checked here; SelectProfile decides whether it exists.
        if (!ParseIndex(args[1], index))
            return UsageError("profile select needs an index");
        result = list.SelectProfile(index);
    } else if (verb == "rename") {
        result = list.RenameProfile(args[1]);
    } else if (verb == "import") {
        result = list.ImportProfile(args[1]);
    } else if (verb == "export") {
        result = list.ExportProfile(args[1]);
    } else {
        return UsageError("unknown profile subcommand '" + verb + "'");
    }
    if (result != ListResult::kDone)
        return Failed(result, list.FailedPath());
    // With --json every successful change prints the resulting list. Plain output prints nothing
    // on success.
    if (data.cli.json)
        PrintProfiles(data, list);
    return kExitOk;
}

// --- macros -----------------------------------------------------------------

void PrintMacros(const CliContext& cli, const CMacroList& macros) {
    if (cli.json) {
        Json::Value out(Json::arrayValue);
        for (std::size_t i = 0; i < macros.Entries().size(); ++i) {
            Json::Value entry(Json::objectValue);
            entry["index"] = static_cast<int>(i);
            entry["name"] = macros.Entries()[i].name;
            entry["id"] = macros.Entries()[i].id;
            out.append(entry);
        }
        PrintJson(out);
        return;
    }
    for (std::size_t i = 0; i < macros.Entries().size(); ++i) {
        const MacroEntry& entry = macros.Entries()[i];
        // Entries whose identifier was refused are still listed, flagged at the end of the line.
        std::printf("%2zu  %s  (%s)%s\n", i, Shown(entry.name).c_str(), Shown(entry.id).c_str(),
                    entry.safeId ? "" : "  [refused identifier]");
    }
}

int ShowMacro(const CliContext& cli, const CMacroList& macros, int index, bool asText) {
    Json::Value events;
    // A bad index or unreadable macro file comes back as a ListResult, and FailedPath names the
    // file.
    ListResult result = macros.LoadMacroEvents(index, events);
    if (result != ListResult::kDone)
        return Failed(result, macros.FailedPath());
    if (asText) {
        std::fputs(FormatMacroText(events).c_str(), stdout);
        return kExitOk;
    }
    if (cli.json) {
        PrintJson(events);
        return kExitOk;
    }
    for (unsigned i = 0; i < events.size(); ++i) {
        MacroEventRecord r = ToMacroEventRecord(events[i]);
        // The low seven bits of typeAction are the type and the top bit is down or up; the delay
        // is two bytes, low first. Example: typeAction 0x81 with delayLow 0x10 and delayHigh 0x01
        // prints type 1, down, delay 272.
        std::printf("%4u  type %2d  button %3d  %-4s  delay %d\n", i, r.typeAction & 0x7F, r.button,
                    (r.typeAction & 0x80) != 0 ? "down" : "up", r.delayLow | r.delayHigh << 8);
    }
    return kExitOk;
}

// The text (or, for "-", standard input) as the events of macro index.
ListResult SetMacro(CMacroList& macros, int index, const std::string& text) {
    std::string source = text;
    // "-" reads all of standard input in 4096-byte pieces until fread returns 0.
    if (text == "-") {
        source.clear();
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
            source.append(buffer, n);
    }
    Json::Value events;
    std::string error;
    // The parser's message is printed here. On kBadFile RunMacro returns without printing a second
    // one.
    if (!ParseMacroText(source, events, error)) {
        std::fprintf(stderr, "zorvekctl: macro set: %s\n", error.c_str());
        return ListResult::kBadFile;
    }
    std::vector<MacroRow> rows;
    // Each row pairs the event's Delay, as text, with the event's styled JSON.
    for (const Json::Value& event : events)
        rows.push_back({event["Delay"].asString(), json::StyledJsonText(event)});
    return macros.SaveMacro(index, rows);
}

// Deletes macro index; every profile of the device's list is rewired.
ListResult DeleteMacro(const DataContext& data, const CProfileList& list, CMacroList& macros,
                       int index) {
    // Kind 1 uses keyboard profile data; every other kind uses mouse profile data.
    std::unique_ptr<CBasicProfiledata> profile;
    if (data.device.kind == 1)
        profile = std::make_unique<CKeyboardProfiledata>();
    else
        profile = std::make_unique<CMouseProfiledata>();
    profile->SetDefaultProfilePath(DefaultProfilePath(data.defaultData, data.device));
    // The selected profile is loaded into the profile object, and the other profiles are passed by
    // path, so DeleteMacro can rewire both.
    std::string current = list.ProfilePath(list.GetCurrentProfileId());
    profile->SetProfilePath(current);
    profile->LoadDeviceSection(current);
    std::vector<std::string> others;
    // The selected index is skipped because the loaded object already stands for that profile.
    for (int i = 0; i < list.GetProfileCount(); ++i) {
        if (i != list.GetSelectedIndex())
            others.push_back(list.GetProfilePathAt(i));
    }
    return macros.DeleteMacro(index, others, *profile);
}

int RunMacro(const DataContext& data) {
    const std::vector<std::string>& args = data.cli.args;
    // A device without macros is refused before its words are looked at.
    if (!data.device.hasMacros)
        return UsageError(std::string("the ") + data.device.name + " keeps no macros");
    if (args.empty())
        return UsageError("macro needs a subcommand");
    const std::string& verb = args[0];
    // "--text" counts only as the third word of show. "macro show 2 --text" therefore needs three
    // words.
    bool asText = verb == "show" && args.size() == 3 && args[2] == "--text";
    // Example: "macro set 0 -" is three words, "macro delete 4" is two, and "macro list" is one.
    std::size_t wanted = verb == "rename" || verb == "export" || verb == "set" || asText ? 3
                         : verb == "delete" || verb == "import" || verb == "show"        ? 2
                                                                                         : 1;
    static const char* const kVerbs[] = {"list",   "show",   "add",    "rename",
                                         "delete", "import", "export", "set"};
    // The verb is checked before the count, so an unknown verb gets its own message and not a
    // count error.
    if (std::find(std::begin(kVerbs), std::end(kVerbs), verb) == std::end(kVerbs))
        return UsageError("unknown macro subcommand '" + verb + "'");
    if (args.size() != wanted)
        return UsageError("macro " + verb + ": wrong number of arguments");
    CMacroList macros;
    macros.SetMacroFolder(data.dataFolder);
    // The list must load even for read-only verbs, since every verb works on its entries.
    ListResult loaded = macros.LoadMacroList();
    if (loaded != ListResult::kDone)
        return Failed(loaded, macros.FailedPath());
    // Read-only verbs print the load notices now. Changing verbs first clear stale temporaries
    // from the folder, and print their notices after the operation so that notices from the change
    // are included.
    if (IsReadOnly(verb))
        PrintNotices(macros.Notices());
    else
        json::RemoveStaleTemporaries(data.dataFolder);
    int index = -1;
    bool indexed =
        verb == "rename" || verb == "delete" || verb == "export" || verb == "show" || verb == "set";
    // show, set, rename, delete and export take the index as their second word; its range is
    // checked by the macro list.
    if (indexed && !ParseIndex(args[1], index))
        return UsageError("macro " + verb + " needs an index");
    ListResult result = ListResult::kDone;
    if (verb == "list") {
        PrintMacros(data.cli, macros);
        return kExitOk;
    } else if (verb == "show") {
        return ShowMacro(data.cli, macros, index, asText);
    } else if (verb == "set") {
        result = SetMacro(macros, index, args[2]);
        // A parse error was already printed by SetMacro.
        if (result == ListResult::kBadFile)
            return kExitFailed;
    } else if (verb == "add") {
        result = macros.AddMacro();
    } else if (verb == "rename") {
        result = macros.RenameMacro(index, args[2]);
    } else if (verb == "delete") {
        // An out-of-range index is refused before the profile list is opened, since opening it for
        // writing may repair files.
        if (index >= static_cast<int>(macros.Entries().size()))
            return Failed(ListResult::kNoSelection);
        CProfileList list;
        if (!OpenProfileList(data, list, false))
            return kExitFailed;
        result = DeleteMacro(data, list, macros, index);
    } else if (verb == "import") {
        result = macros.ImportMacro(args[1]);
        // An import with a described problem names the file and the problem instead of the general
        // result text.
        if (result == ListResult::kBadFile && !macros.ImportProblem().empty()) {
            std::fprintf(stderr, "zorvekctl: %s: %s\n", Shown(args[1]).c_str(),
                         macros.ImportProblem().c_str());
            return kExitFailed;
        }
    } else {
        result = macros.ExportMacro(index, args[2]);
    }
    if (!IsReadOnly(verb))
        PrintNotices(macros.Notices());
    if (result != ListResult::kDone)
        return Failed(result, macros.FailedPath());
    if (data.cli.json) {
        // The list is reloaded from disk so that the printed JSON shows the change just made.
        macros.LoadMacroList();
        PrintMacros(data.cli, macros);
    }
    return kExitOk;
}

bool Handles(const std::string& name) {
    return name == "profile" || name == "macro";
}

int Run(const std::string& name, const CliContext& context) {
    if (context.device.empty())
        return UsageError(name + " needs --device mouse|keyboard|pad|headset");
    const DeviceClass* device = FindDeviceClass(context.device);
    if (device == nullptr)
        return UsageError("unknown device '" + context.device + "'");
    // dataRoot and dataFolder start empty and are filled in below; language keeps its default
    // until it is overwritten.
    DataContext data{context, *device, {}, {}, DefaultDataFolder()};
    data.dataRoot = context.dataDir.empty() ? paths::UserDataDir() : context.dataDir;
    data.dataFolder = DeviceDataFolder(data.dataRoot, *device);
    data.language = context.language >= 0 ? context.language : CLanguageList::StoredIndex();
    // With no words the command counts as changing, so the device folder is created before
    // RunProfile or RunMacro reports the missing subcommand.
    bool readOnly = !context.args.empty() && IsReadOnly(context.args[0]);
    if (!readOnly && !json::MakeFolders(data.dataFolder)) {
        std::fprintf(stderr, "zorvekctl: cannot create %s\n", Shown(data.dataFolder).c_str());
        return kExitFailed;
    }
    // Handles admits only "profile" and "macro", so any other name here is "macro".
    return name == "profile" ? RunProfile(data) : RunMacro(data);
}

} // namespace

const CommandGroup kDataCommands = {
    Handles, Run,
    "  profile list                   the device's profiles (--device, --data-dir)\n"
    "  profile add|copy|delete|reset  add one; copy, delete or reset the selected one\n"
    "  profile select INDEX           select a profile\n"
    "  profile rename NAME            rename the selected profile\n"
    "  profile import FILE            add a profile file\n"
    "  profile export FILE            write the selected profile to a file\n"
    "  macro list|add                 list the macros or add one (keyboard, mouse)\n"
    "  macro show INDEX [--text]      a macro's events (--text: one a line, as macro set\n"
    "                                 takes them)\n"
    "  macro set INDEX TEXT|-         a macro's events from their text form (- : stdin):\n"
    "                                 down|up KEY [DELAY], down|up mouse-BUTTON [DELAY],\n"
    "                                 click BUTTON [DELAY], move left|right|up|down N [DELAY]\n"
    "  macro rename INDEX NAME        rename a macro\n"
    "  macro delete INDEX             delete a macro; keys using it get their defaults\n"
    "  macro import FILE              add a macro file\n"
    "  macro export INDEX FILE        write a macro's file\n"};

} // namespace zorvek::cli
