#pragma once

#include <json/json.h>
#include <string>

namespace zorvek::profiles {

// The program's own settings that the original platform kept in the
// registry: the JSON file "settings.json" in the user's configuration folder
// (paths::UserConfigDir()), written with SaveJsonFile. Holds at least
// "LANGUAGE", the "Language_ID" of the interface language. Not thread-safe.
class CAppSettings {
public:
    // folder: where "settings.json" lives; empty means
    // paths::UserConfigDir().
    explicit CAppSettings(const std::string& folder = std::string());

    // Reads the file; a missing or malformed file leaves every value unset.
    void Load();
    // Writes the values into the file (creating the folder; other members
    // of the file stay). False on failure, and when the file exists but
    // cannot be read: it is not written over (a malformed one is kept as
    // ".broken" first).
    bool Save() const;

    // The stored language id; fallback when none is stored.
    int GetLanguageId(int fallback) const;
    bool HasLanguageId() const;
    void SetLanguageId(int id);
    // A text value; empty when it is missing or not text.
    std::string GetString(const char* key) const;
    // Sets a text value; an empty text removes the key.
    void SetString(const char* key, const std::string& value);

    const std::string& FilePath() const { return m_path; }

private:
    std::string m_folder;
    std::string m_path;
    Json::Value m_values;
};

} // namespace zorvek::profiles
