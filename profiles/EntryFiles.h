#pragma once

#include <string>
#include <vector>

// Finding the entry files (profile documents, macro files) of a data folder
// again when its list is gone or damaged: each file carries its own name,
// and its file name is its identifier.
namespace zorvek::profiles {

struct FoundEntry {
    std::string name; // the nameKey member (empty when it has none)
    std::string id;   // the file name without its extension
};

// The files of folder named identifier + extension (a plain identifier,
// IsSafeId) that read as a JSON object; when idKey is given, only those whose
// idKey member equals their identifier. Sorted by identifier, which for
// time-stamp identifiers is the order they were made in. Files that cannot be
// read are skipped and left as they are.
std::vector<FoundEntry> FindEntryFiles(const std::string& folder, const std::string& extension,
                                       const char* nameKey, const char* idKey);

} // namespace zorvek::profiles
