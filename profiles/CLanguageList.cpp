/*
 * Loads the interface languages from a language configuration into entries whose position is the
 * language index. It maps between stored language ids and indices. The static helpers read the
 * program's own list again on every call, and StoredIndex combines it with the id stored in the
 * application settings.
 */
#include "profiles/CLanguageList.h"

#include "common/JsonAccess.h"
#include "common/JsonFile.h"
#include "common/Paths.h"
#include "profiles/CAppSettings.h"

namespace zorvek::profiles {

using json::LoadJsonFile;

// The list is cleared first, so a failed load leaves it empty. Items are kept even when some of
// their keys are missing.
bool CLanguageList::Load(const std::string& path) {
    m_entries.clear();
    Json::Value document = LoadJsonFile(path);
    const Json::Value& list = json::Member(document, "Language");
    for (unsigned i = 0; i < json::Size(list); ++i) {
        const Json::Value& item = json::Element(list, i);
        LanguageEntry entry;
        entry.name = json::AsString(json::Member(item, "Language_name"));
        entry.file = json::AsString(json::Member(item, "Language_file"));
        entry.id = json::AsInt(json::Member(item, "Language_ID"));
        entry.text = json::AsString(json::Member(item, "Language_text"));
        m_entries.push_back(entry);
    }
    return !m_entries.empty();
}

// When two entries share an id, the first one wins.
int CLanguageList::IndexOfId(int id) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

// Load's result is ignored, so a missing file gives an empty list.
CLanguageList CLanguageList::Installed() {
    CLanguageList languages;
    languages.Load(
        paths::Join(paths::Join(paths::ResourceDir(), "DefaultData"), "Language.config"));
    return languages;
}

int CLanguageList::IndexOfIdOrEnglish(int id) {
    int index = Installed().IndexOfId(id);
    return index >= 0 ? index : kEnglishIndex;
}

// GetLanguageId(-1) gives -1 when no id is stored; no entry normally matches -1, so English is
// chosen.
int CLanguageList::StoredIndex() {
    CAppSettings settings;
    settings.Load();
    return IndexOfIdOrEnglish(settings.GetLanguageId(-1));
}

int CLanguageList::IdAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return -1;
    return m_entries[index].id;
}

} // namespace zorvek::profiles
