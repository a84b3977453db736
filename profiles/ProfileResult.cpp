#include "profiles/ProfileResult.h"

namespace zorvek::profiles {

const char* ListResultText(ListResult result) {
    static const char* const kTexts[] = {
        "done",
        "the limit of 50 entries is reached",
        "the name is already in use",
        "the name is blank",
        "no such entry",
        "the last profile cannot be deleted",
        "the file is missing or not of the expected shape",
        "the entry's identifier is not a plain file name",
        "a file could not be written",
    };
    static_assert(sizeof kTexts / sizeof kTexts[0] ==
                  static_cast<unsigned>(ListResult::kWriteFailed) + 1);
    auto index = static_cast<unsigned>(result);
    return index < sizeof kTexts / sizeof kTexts[0] ? kTexts[index] : "unknown result";
}

} // namespace zorvek::profiles
