/*
 * Keeps the program's own settings as one JSON object in memory. Load replaces that object from
 * the file, the getters and setters work on it alone, and Save merges its members into the file as
 * it stands on disk.
 */
#include "profiles/CAppSettings.h"

#include "common/JsonAccess.h"
#include "common/JsonFile.h"
#include "common/Paths.h"

namespace zorvek::profiles {

using json::LoadJsonFile;
using json::LoadJsonObjectForUpdate;
using json::MakeFolders;
using json::SaveJsonFile;

// m_folder is declared before m_path, so it is set first and the path is joined from the resolved
// folder.
CAppSettings::CAppSettings(const std::string& folder)
    : m_folder(folder.empty() ? paths::UserConfigDir() : folder),
      m_path(paths::Join(m_folder, "settings.json")), m_values(Json::objectValue) {}

void CAppSettings::Load() {
    m_values = LoadJsonFile(m_path);
    if (!m_values.isObject())
        m_values = Json::Value(Json::objectValue);
}

bool CAppSettings::Save() const {
    // The values go over what the file holds now; a file that could not be
    // read is not written over.
    Json::Value document;
    // The file is read again here, so members written by others since Load survive; only the keys
    // held in memory replace theirs.
    if (!MakeFolders(m_folder) || !LoadJsonObjectForUpdate(m_path, document))
        return false;
    for (const std::string& key : m_values.getMemberNames())
        document[key] = m_values[key];
    return SaveJsonFile(m_path, document) == 0;
}

bool CAppSettings::HasLanguageId() const {
    const Json::Value& id = json::Member(m_values, "LANGUAGE");
    // A boolean is ruled out by its own test, so a stored true or false makes GetLanguageId return
    // the fallback.
    return id.isIntegral() && !id.isBool();
}

int CAppSettings::GetLanguageId(int fallback) const {
    return HasLanguageId() ? json::AsInt(json::Member(m_values, "LANGUAGE")) : fallback;
}

void CAppSettings::SetLanguageId(int id) {
    m_values["LANGUAGE"] = id;
}

std::string CAppSettings::GetString(const char* key) const {
    return json::AsString(json::Member(m_values, key));
}

void CAppSettings::SetString(const char* key, const std::string& value) {
    if (value.empty())
        m_values.removeMember(key);
    else
        m_values[key] = value;
}

} // namespace zorvek::profiles
