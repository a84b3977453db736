// libFuzzer target: interface language files and the language list, read
// from the in-memory scratch folder by the toolkit's resource manager and by
// the data layer's language list, with the texts looked up afterwards.
//
// Input: a language file and "Language.config", joined with a 0 byte.
#include "common/fuzz/FuzzInput.h"
#include "profiles/CLanguageList.h"
#include "ui/CResourceManager.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using DuiLib::CResourceManager;
    const zorvek::fuzz::ScratchFolder& scratch = zorvek::fuzz::ScratchFolder::InMemory();
    scratch.Clear();
    auto parts = zorvek::fuzz::SplitParts(data, size, 2);
    std::string language = scratch.Write("language.json", parts[0]);
    std::string list = scratch.Write("Language.config", parts[1]);

    CResourceManager& resources = CResourceManager::GetInstance();
    resources.SetTexts({});
    if (resources.LoadLanguage(language)) {
        for (const char* key : {"message_text_30", "GetUpdateInfoText", ""})
            resources.GetText(key);
    }
    for (const DuiLib::LanguageEntry& entry : CResourceManager::LoadLanguageList(list))
        resources.FindText(entry.name);

    zorvek::profiles::CLanguageList languages;
    if (languages.Load(list)) {
        for (int index = -1; index <= static_cast<int>(languages.Entries().size()); ++index)
            languages.IndexOfId(languages.IdAt(index));
    }
    return 0;
}
