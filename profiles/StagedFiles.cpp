/*
 * Stages new file contents as temporaries beside their targets; Commit then renames them over
 * their targets in staging order, and the destructor removes whatever is still staged.
 */
#include "profiles/StagedFiles.h"

#include "common/JsonFile.h"

#include <unistd.h>

namespace zorvek::profiles {

using json::kMaxJsonFileSize;
using json::ReplaceWithTemporary;
using json::StyledJsonText;
using json::WriteTemporaryFor;

StagedFiles::~StagedFiles() {
    for (const auto& [temporary, target] : m_staged)
        ::unlink(temporary.c_str());
}

ListResult StagedFiles::Stage(const std::string& path, const Json::Value& value) {
    std::string text = StyledJsonText(value) + "\n";
    std::string temporary;
    // The size limit is checked before anything is written. A failed Stage stages nothing for
    // path, and files staged earlier stay staged.
    ListResult result = text.size() > kMaxJsonFileSize                  ? ListResult::kTooLarge
                        : WriteTemporaryFor(path, text, temporary) != 0 ? ListResult::kWriteFailed
                                                                        : ListResult::kDone;
    if (result != ListResult::kDone) {
        m_failedPath = path;
        return result;
    }
    m_staged.emplace_back(temporary, path);
    return result;
}

bool StagedFiles::Commit() {
    bool ok = true;
    for (const auto& [temporary, target] : m_staged) {
        // After the first failed rename, the later temporaries are deleted, not renamed.
        if (ok && ReplaceWithTemporary(temporary, target) != 0) {
            m_failedPath = target;
            ok = false;
        } else if (!ok) {
            ::unlink(temporary.c_str());
        }
    }
    // Cleared so the destructor does not touch these names again.
    m_staged.clear();
    return ok;
}

} // namespace zorvek::profiles
