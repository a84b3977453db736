/*
 * Keeps the date of the last update check as updatetime.config in a given folder, reading the
 * value under updatelasttime and writing it back through the JSON file helpers.
 */
#include "update/LastCheckFile.h"

#include "common/JsonAccess.h"
#include "common/JsonFile.h"
#include "common/Paths.h"

#include <ctime>

namespace zorvek::update {

namespace {

std::string FilePath(const std::string& folder) {
    return paths::Join(folder, "updatetime.config");
}

} // namespace

std::string TodayText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, so 7 March 2024 gives 124 and 2, and the text
    // "2024-3-7".
    localtime_r(&now, &local);
    return std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
           std::to_string(local.tm_mday);
}

std::string ReadLastCheck(const std::string& folder) {
    Json::Value document = json::LoadJsonFile(FilePath(folder));
    return json::AsString(json::Member(json::Member(document, "updatelasttime"), "value"));
}

bool WriteLastCheck(const std::string& folder, const std::string& date) {
    Json::Value document;
    // The existing document is filled in before the member is set; nothing is written when the
    // folder or the load fails.
    if (!json::MakeFolders(folder) || !json::LoadJsonObjectForUpdate(FilePath(folder), document))
        return false;
    document["updatelasttime"]["value"] = date;
    // SaveJsonFile reports success as 0.
    return json::SaveJsonFile(FilePath(folder), document) == 0;
}

} // namespace zorvek::update
