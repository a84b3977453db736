#pragma once

#include "profiles/ProfileResult.h"

#include <json/json.h>
#include <string>
#include <utility>
#include <vector>

namespace zorvek::profiles {

// Changes to several files that must take effect together (a macro's
// deletion rewires every profile and then the macro list). Each new content
// is first written whole to a temporary file beside its file and synced;
// only when every one is written does Commit rename them over their files,
// in the order they were staged. A failure while staging (a full disk, a
// file too large to read back) changes no file; temporary files that were
// not committed are removed when the object ends. Not thread-safe.
class StagedFiles {
public:
    StagedFiles() = default;
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // The styled text of value as the next content of path: kDone,
    // kTooLarge or kWriteFailed (FailedPath() names path).
    ListResult Stage(const std::string& path, const Json::Value& value);
    // Renames every staged file over its file; false when a rename failed
    // (the files staged before it are replaced, the later ones are not).
    bool Commit();
    const std::string& FailedPath() const { return m_failedPath; }

private:
    std::vector<std::pair<std::string, std::string>> m_staged; // temporary, target
    std::string m_failedPath;
};

} // namespace zorvek::profiles
