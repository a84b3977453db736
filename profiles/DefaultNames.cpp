/*
 * Builds and recognises default profile names. Pattern picks a language's prefix and
 * DefaultProfileName appends the number. The two matchers compare a name with the generated name
 * for each number 1..kMaxDefaultNumber, so only names in that range are recognised.
 */
#include "profiles/DefaultNames.h"

#include "profiles/Text.h"

namespace zorvek::profiles {
namespace {

const char* Pattern(int language) {
    switch (language) {
    case 0:
        return "Профиль ";
    case 3:
        return "配置文件 ";
    // Language 1 shares the English prefix with every index that has no case of its own.
    default:
        return "Profile ";
    }
}

} // namespace

std::string DefaultProfileName(int language, int k) {
    return Pattern(language) + std::to_string(k);
}

int MatchDefaultName(const std::string& name, int language) {
    for (int k = 1; k <= kMaxDefaultNumber; ++k) {
        if (EqualsNoCase(name, DefaultProfileName(language, k)))
            return k;
    }
    return 0;
}

int MatchAnyDefaultName(const std::string& name) {
    for (int k = 1; k <= kMaxDefaultNumber; ++k) {
        // Each number is tried in all three patterns before the next, so "profile 3" gives 3
        // whatever the current language.
        for (int language : {1, 3, 0}) {
            if (EqualsNoCase(name, DefaultProfileName(language, k)))
                return k;
        }
    }
    return 0;
}

} // namespace zorvek::profiles
