/*
 * Rebuilds an entry list from the files alone. Each file whose name ends in the extension and
 * whose stem is a safe identifier is read as JSON. If it is an object, and agrees with idKey when
 * given, it is reported with its stored name.
 */
#include "profiles/EntryFiles.h"

#include "common/JsonAccess.h"
#include "common/JsonFile.h"
#include "common/Paths.h"
#include "profiles/Text.h"

#include <algorithm>
#include <dirent.h>

namespace zorvek::profiles {

using json::ReadJsonDocument;

std::vector<FoundEntry> FindEntryFiles(const std::string& folder, const std::string& extension,
                                       const char* nameKey, const char* idKey) {
    std::vector<FoundEntry> found;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return found;
    while (const dirent* item = ::readdir(dir)) {
        std::string file = item->d_name;
        // A name no longer than the extension, such as ".", ".." or the bare extension itself, has
        // no identifier and is skipped.
        if (file.size() <= extension.size() ||
            file.compare(file.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        std::string id = file.substr(0, file.size() - extension.size());
        if (!IsSafeId(id))
            continue;
        Json::Value root = ReadJsonDocument(paths::Join(folder, file)).root;
        if (!root.isObject())
            continue;
        if (idKey != nullptr && json::AsString(json::Member(root, idKey)) != id)
            continue;
        found.push_back({json::AsString(json::Member(root, nameKey)), id});
    }
    ::closedir(dir);
    // readdir returns files in no set order, so sorting by identifier makes the result repeatable
    // from run to run.
    std::sort(found.begin(), found.end(),
              [](const FoundEntry& a, const FoundEntry& b) { return a.id < b.id; });
    return found;
}

} // namespace zorvek::profiles
