#pragma once

#include "ui/UiTypes.h"

#include <map>
#include <vector>

namespace DuiLib {

// One entry of "Language.config".
struct LanguageEntry {
    CDuiString name; // "Language_name": the language code
    CDuiString file; // "Language_file": relative to the skin folder
    int id = 0;      // "Language_ID"
    CDuiString text; // "Language_text": shown in the language list
};

// Resource names ("XML_MAIN" -> "main.xml" from "res.xml") and the texts of
// the current interface language. A process-wide instance; use on the
// user-interface thread.
class CResourceManager {
public:
    static CResourceManager& GetInstance();

    // Reads "res.xml" (relative to the resource path, or absolute). Returns
    // false when the file is missing or malformed; the old map stays.
    bool LoadResource(const CDuiString& resXml);
    // The file a resource name stands for; the name itself when unknown.
    CDuiString GetXmlFile(const CDuiString& name) const;
    // Loads a language file: a flat UTF-8 JSON object {"key": "text"}.
    // Relative paths are taken from the resource (skin) folder. On success the
    // texts are replaced and every window reloads its texts; on failure the
    // current language stays and false is returned.
    bool LoadLanguage(const CDuiString& file);
    // Every text of the language loaded (key, text).
    const std::map<CDuiString, CDuiString>& GetTexts() const { return m_texts; }
    const CDuiString& GetLanguageFile() const { return m_languageFile; }
    // Text of a key, or null when the key is not in the language.
    const CDuiString* FindText(const CDuiString& key) const;
    // Text of a key, or the key itself.
    CDuiString GetText(const CDuiString& key) const;
    // Replaces the texts directly (tests, built-in fallbacks).
    void SetTexts(std::map<CDuiString, CDuiString> texts);
    void Release();

    // Reads the language list ("Language.config"); empty when missing or malformed.
    static std::vector<LanguageEntry> LoadLanguageList(const CDuiString& path);

    // Width and height of a PNG picture of the skin (path as in image
    // strings); {0, 0} when it cannot be read.
    static DuiSize GetImageSize(const CDuiString& file);
    // Absolute path of a skin file: absolute paths stay, backslashes become '/'.
    static CDuiString ResolvePath(const CDuiString& file);

private:
    std::map<CDuiString, CDuiString> m_resources;
    std::map<CDuiString, CDuiString> m_texts;
    CDuiString m_languageFile;
};

} // namespace DuiLib
