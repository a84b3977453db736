#include "profiles/CLanguageList.h"

#include "profiles/JsonAccess.h"
#include "profiles/JsonFile.h"

namespace zorvek::profiles {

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

int CLanguageList::IndexOfId(int id) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

int CLanguageList::IdAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return -1;
    return m_entries[index].id;
}

} // namespace zorvek::profiles
