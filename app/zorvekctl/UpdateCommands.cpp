// zorvekctl's update and language commands: what the update server offers
// for the application (update check), and the stored interface language.
#include "app/zorvekctl/Commands.h"
#include "common/Printable.h"
#include "profiles/CAppSettings.h"
#include "profiles/CLanguageList.h"
#include "update/UpdateCheck.h"

#include <cstdio>

namespace zorvek::cli {
namespace {

int Check(const CliContext& context) {
    update::UpdateConfig config = update::LoadUpdateConfig();
    if (!config.error.empty()) {
        std::fprintf(stderr, "zorvekctl: %s\n", printable::EscapeControls(config.error).c_str());
        return kExitFailed;
    }
    update::CHttpClient client;
    const update::UpdateTarget target = update::ApplicationTarget();
    update::UpdateInfo info;
    const update::CheckResult result = update::CheckUpdate(client, config, target, info);
    if (result == update::CheckResult::kNoServer) {
        std::fprintf(stderr, "zorvekctl: %s: %s\n", config.url.c_str(),
                     update::HttpErrorText(client.GetHttpClientError()));
        return kExitFailed;
    }
    if (context.json) {
        Json::Value out;
        out["target"] = target.displayName;
        out["key"] = update::AppKey(target);
        out["installed"] = info.currentVersionText;
        out["offered"] = info.newVersionText;
        out["update"] = info.state == update::kRowOffered;
        out["path"] = info.downloadPath;
        PrintJson(out);
    } else {
        std::printf("%s  installed %s  %s\n", printable::EscapeControls(target.displayName).c_str(),
                    info.currentVersionText.c_str(),
                    info.state == update::kRowOffered
                        ? ("offered " + printable::EscapeControls(info.newVersionText)).c_str()
                        : "up to date");
    }
    return kExitOk;
}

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

int Run(const std::string& name, const CliContext& context) {
    if (name == "language")
        return Language(context);
    if (context.args.size() == 1 && context.args[0] == "check")
        return Check(context);
    return UsageError("update check");
}

} // namespace

const CommandGroup kUpdateCommands = {
    &Handles, &Run,
    "  update check                   what the update server offers for the program\n"
    "  language [ID]                  the interface languages, or store the language ID\n"};

} // namespace zorvek::cli
