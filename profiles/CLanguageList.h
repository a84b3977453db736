#pragma once

#include <string>
#include <vector>

namespace zorvek::profiles {

// One interface language of "Language.config".
struct LanguageEntry {
    std::string name; // "Language_name": the toolkit's language switch
    std::string file; // "Language_file": the language file
    int id = 0;       // "Language_ID": the stored number
    std::string text; // "Language_text": shown in the language list
};

// The language list, "Language.config" of the default-data folder. The
// index of an entry is the interface language index. Not thread-safe.
class CLanguageList {
public:
    // The English entry's index, used when no language is stored.
    static constexpr int kEnglishIndex = 1;

    // Loads the list; false (and an empty list) when the file is missing or
    // malformed.
    bool Load(const std::string& path);
    const std::vector<LanguageEntry>& Entries() const { return m_entries; }
    // The index of the entry with this id; -1 when none has it.
    int IndexOfId(int id) const;
    // The id of entry index; -1 for an index out of range.
    int IdAt(int index) const;

    // The program's list ("Language.config" of the resource folder's
    // "DefaultData"). The index of a language id (English when unknown),
    // and the index of the stored language (English when none is stored).
    static CLanguageList Installed();
    static int IndexOfIdOrEnglish(int id);
    static int StoredIndex();

private:
    std::vector<LanguageEntry> m_entries;
};

} // namespace zorvek::profiles
