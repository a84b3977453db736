#include "profiles/ProfileResult.h"

namespace zorvek::profiles {

const char* ListResultText(ListResult result) {
    switch (result) {
    case ListResult::kDone:
        return "done";
    case ListResult::kLimit:
        return "the limit of 50 entries is reached";
    case ListResult::kNameInUse:
        return "the name is already in use";
    case ListResult::kBlankName:
        return "the name is blank";
    case ListResult::kNoSelection:
        return "no such entry";
    case ListResult::kLastEntry:
        return "the last profile cannot be deleted";
    case ListResult::kBadFile:
        return "the file is missing or not of the expected shape";
    case ListResult::kBadId:
        return "the entry's identifier is not a plain file name";
    case ListResult::kWriteFailed:
        return "a file could not be written";
    }
    return "unknown result";
}

} // namespace zorvek::profiles
