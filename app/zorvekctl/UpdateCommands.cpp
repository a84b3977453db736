// zorvekctl's update and language commands: what the update server offers
// for the program and the connected devices (update check), a verified
// download of one of them (update download), and the stored interface
// language.
#include "app/zorvekctl/Commands.h"
#include "common/Printable.h"
#include "core/UpdateTargets.h"
#include "link/CHidChannel.h"
#include "link/DeviceCatalog.h"
#include "profiles/CAppSettings.h"
#include "profiles/CLanguageList.h"
#include "update/UpdateCheck.h"

#include <cstdio>

namespace zorvek::cli {
namespace {

using link::DeviceCatalog;
using link::InterfaceEntry;

// What zorvekctl calls the rows of the model table (device pages 0 to 2,
// then the program).
const char* const kTargetWords[] = {"mouse", "keyboard", "pad"};
// Used for the target whose typeCode is 0.
constexpr const char* kProgramWord = "program";

// A negative page means the interface's ids match no device page.
int PageOf(const InterfaceEntry& e) {
    return DeviceCatalog::FindDevicePage(e.vendorId, e.productId, e.kind, e.role);
}

// The connected devices' HID release numbers, from one claiming pass: a
// device through its receiver first, so that its cable wins when both are
// there.
std::vector<core::AttachedVersion> AttachedDevices() {
    // Nothing is returned if the claiming pass fails. Receiver entries are appended in the first
    // pass and cable entries in the second, because each pass skips the other kind.
    link::LiveList live = DeviceCatalog::MakeLiveList();
    link::CHidChannel probe;
    std::vector<int> claimed;
    std::vector<core::AttachedVersion> found;
    if (!DeviceCatalog::ClaimPass(probe, live, claimed))
        return found;
    for (bool cable : {false, true}) {
        for (const InterfaceEntry& e : live) {
            // Only connected interfaces in the command role are considered.
            if (!e.connected || e.role != link::kRoleCommand)
                continue;
            core::AttachedVersion version;
            version.page = PageOf(e);
            // When the interface itself matches no page, its partner row is looked up instead, and
            // the partner is checked against the list size first. A match there marks the device
            // as reached through a receiver.
            if (version.page < 0 && e.hasPartner && e.partnerRow < live.size()) {
                version.page = PageOf(live[e.partnerRow]);
                version.receiver = true;
            }
            if (version.page < 0 || version.receiver == cable)
                continue;
            link::CHidChannel channel;
            // If the channel does not open, the entry is still added with versionNumber left at
            // its default.
            if (channel.Open(e.path, true, false))
                version.versionNumber = channel.Attributes().versionNumber;
            found.push_back(version);
        }
    }
    return found;
}

// The word a target goes by on the command line.
std::string WordOf(const update::UpdateTarget& target) {
    // A typeCode of 0 is the program itself.
    if (target.typeCode == 0)
        return kProgramWord;
    const auto models = DeviceCatalog::ModelTable();
    // The model table's row position gives the word: row 0 is mouse, 1 is keyboard and 2 is pad.
    // Any other model falls back to its model code.
    for (std::size_t i = 0; i < models.size() && i < std::size(kTargetWords); ++i)
        if (models[i].modelCode == target.modelCode)
            return kTargetWords[i];
    return target.modelCode;
}

// The configuration, or an exit status after saying why it is refused.
bool Config(update::UpdateConfig& config) {
    // Returns false after printing the loaded configuration's error, which the callers turn into
    // kExitFailed.
    config = update::LoadUpdateConfig();
    if (config.error.empty())
        return true;
    std::fprintf(stderr, "zorvekctl: %s\n", printable::EscapeControls(config.error).c_str());
    return false;
}

// A missing HTTP component is reported without the URL; any other HTTP error is shown after the
// configured URL. Both return kExitFailed.
int NoServer(const update::UpdateConfig& config, const update::CHttpClient& client) {
    if (client.GetHttpClientError() == update::HttpError::kNoComponent) {
        std::fprintf(
            stderr, "zorvekctl: %s\n",
            printable::EscapeControls(update::HttpErrorText(update::HttpError::kNoComponent))
                .c_str());
        return kExitFailed;
    }
    std::fprintf(stderr, "zorvekctl: %s: %s\n", printable::EscapeControls(config.url).c_str(),
                 update::HttpErrorText(client.GetHttpClientError()));
    return kExitFailed;
}

Json::Value Describe(const update::UpdateTarget& target, const update::UpdateInfo& info) {
    Json::Value out;
    out["target"] = WordOf(target);
    out["name"] = target.displayName;
    out["key"] = update::AppKey(target);
    out["installed"] = info.currentVersionText;
    // The offered version is filled in only when the row is offered; otherwise it is an empty
    // string.
    out["offered"] = info.state == update::kRowOffered ? info.newVersionText : "";
    out["update"] = info.state == update::kRowOffered;
    out["path"] = info.downloadPath;
    return out;
}

int Check(const CliContext& context) {
    update::UpdateConfig config;
    if (!Config(config))
        return kExitFailed;
    update::CHttpClient client;
    Json::Value rows(Json::arrayValue);
    int failures = 0;
    const auto targets = core::MakeUpdateTargets(AttachedDevices());
    for (const update::UpdateTarget& target : targets) {
        update::UpdateInfo info;
        // Targets that could not reach the server are counted and left out of the output; other
        // results are still described.
        if (update::CheckUpdate(client, config, target, info) == update::CheckResult::kNoServer) {
            ++failures;
            continue;
        }
        const Json::Value row = Describe(target, info);
        rows.append(row);
        if (!context.json)
            std::printf("%-9s %-16s installed %-8s %s\n", row["target"].asCString(),
                        printable::EscapeControls(target.displayName).c_str(),
                        info.currentVersionText.c_str(),
                        row["update"].asBool()
                            ? ("offered " + printable::EscapeControls(info.newVersionText)).c_str()
                            : "up to date");
    }
    // This is a failure only when every target missed the server; the error comes from the one
    // shared client. Partial failures, and an empty target list, still exit with kExitOk.
    if (failures > 0 && failures == static_cast<int>(targets.size()))
        return NoServer(config, client);
    if (context.json)
        PrintJson(rows);
    return kExitOk;
}

int Download(const CliContext& context) {
    // Run calls this only with exactly two arguments, so args[1] exists.
    const std::string& word = context.args[1];
    update::UpdateConfig config;
    if (!Config(config))
        return kExitFailed;
    const auto targets = core::MakeUpdateTargets(AttachedDevices());
    const update::UpdateTarget* target = nullptr;
    // If several targets share the word, the last one in the list is used.
    for (const update::UpdateTarget& t : targets)
        if (WordOf(t) == word)
            target = &t;
    if (!target) {
        // A known word with no matching target exits with kExitNoDevice; any other word is a usage
        // error.
        if (word != kProgramWord && word != "mouse" && word != "keyboard" && word != "pad")
            return UsageError("update download needs mouse, keyboard, pad or program");
        std::fprintf(stderr, "zorvekctl: no %s is connected\n", word.c_str());
        return kExitNoDevice;
    }
    update::CHttpClient client;
    update::UpdateInfo info;
    const update::CheckResult result = update::CheckUpdate(client, config, *target, info);
    if (result == update::CheckResult::kNoServer)
        return NoServer(config, client);
    if (info.state != update::kRowOffered) {
        std::fprintf(stderr, "zorvekctl: the server offers nothing newer for the %s (%s)\n",
                     word.c_str(), info.currentVersionText.c_str());
        return kExitFailed;
    }
    update::HttpError error = update::HttpError::kNone;
    // The HTTP error, when one was set, is preferred in the message over the trust text.
    const update::Trust trust = update::DownloadVerified(client, config, info, {}, &error);
    if (trust != update::Trust::kTrusted) {
        std::fprintf(stderr, "zorvekctl: %s: %s\n",
                     printable::EscapeControls(info.downloadPath).c_str(),
                     error != update::HttpError::kNone ? update::HttpErrorText(error)
                                                       : update::TrustText(trust));
        return kExitFailed;
    }
    if (context.json) {
        Json::Value out = Describe(*target, info);
        out["file"] = info.localFile;
        PrintJson(out);
    } else {
        // Text output is just the local file's path.
        std::printf("%s\n", printable::EscapeControls(info.localFile).c_str());
    }
    return kExitOk;
}

// With no arguments, the installed languages are listed and the stored one is starred by its
// position. Otherwise the first argument must be an id of an installed language, from 0 to 0xFFFF.
// Any further arguments are ignored.
int Language(const CliContext& context) {
    const profiles::CLanguageList languages = profiles::CLanguageList::Installed();
    if (context.args.empty()) {
        const int current = profiles::CLanguageList::StoredIndex();
        for (std::size_t i = 0; i < languages.Entries().size(); ++i)
            std::printf("%c %d  %s\n", static_cast<int>(i) == current ? '*' : ' ',
                        languages.Entries()[i].id, languages.Entries()[i].text.c_str());
        return kExitOk;
    }
    unsigned long id = 0;
    if (!ParseNumber(context.args[0], 0xFFFF, id) || languages.IndexOfId(static_cast<int>(id)) < 0)
        return UsageError("language needs one of the ids that `zorvekctl language` lists");
    profiles::CAppSettings settings;
    // The stored settings are loaded before the language id is changed, so the save starts from
    // them.
    settings.Load();
    settings.SetLanguageId(static_cast<int>(id));
    if (!settings.Save()) {
        std::fprintf(stderr, "zorvekctl: %s cannot be written\n",
                     printable::EscapeControls(settings.FilePath()).c_str());
        return kExitFailed;
    }
    return kExitOk;
}

bool Handles(const std::string& name) {
    return name == "update" || name == "language";
}

// "language" goes to Language whatever its arguments. "update" accepts only "check" alone or
// "download" with one target.
int Run(const std::string& name, const CliContext& context) {
    if (name == "language")
        return Language(context);
    if (context.args.size() == 1 && context.args[0] == "check")
        return Check(context);
    if (context.args.size() == 2 && context.args[0] == "download")
        return Download(context);
    return UsageError("update check | update download mouse|keyboard|pad|program");
}

} // namespace

const CommandGroup kUpdateCommands = {
    &Handles, &Run,
    "  update check                   what the update server offers for the program and the\n"
    "                                 connected devices (by their USB release numbers)\n"
    "  update download TARGET         downloads and verifies TARGET's update (mouse, keyboard,\n"
    "                                 pad, program) into the download folder; installs nothing\n"
    "  language [ID]                  the interface languages, or store the language ID\n"};

} // namespace zorvek::cli
