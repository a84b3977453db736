#pragma once

#include "common/JsonFile.h"
#include "profiles/Text.h"

#include <string>
#include <vector>

// Names and identifiers of list entries (profiles, macros): any entry type
// with string members name and id.
namespace zorvek::profiles {

// The longest profile or macro name a user may give, in characters: a
// name shows in one row of a list, and the list files stay small.
inline constexpr std::size_t kMaxNameLength = 64;

// True when a name given by the user is within kMaxNameLength.
inline bool NameFits(const std::string& name) {
    return CharacterCount(name) <= kMaxNameLength;
}

// True when an entry other than number except carries name, case ignored.
template <class Entry>
bool NameInUse(const std::vector<Entry>& entries, const std::string& name, int except) {
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        if (i != except && EqualsNoCase(entries[i].name, name))
            return true;
    }
    return false;
}

// A new time-stamp identifier that no entry uses and whose file
// (pathOf(id)) does not exist yet.
template <class Entry, class PathOf>
std::string NewEntryId(const std::vector<Entry>& entries, PathOf pathOf) {
    for (;;) {
        std::string id = json::MakeTimeStampId();
        bool used = json::FileExists(pathOf(id));
        for (const Entry& entry : entries)
            used = used || entry.id == id;
        if (!used)
            return id;
    }
}

} // namespace zorvek::profiles
