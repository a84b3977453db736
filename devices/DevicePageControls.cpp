/*
 * Maps a tab name, by exact match, to its function page number; the system and cursor tabs share
 * page 4, and an unknown tab gives 0.
 */
#include "devices/DevicePageControls.h"

#include <utility>

namespace zorvek::page {

int FunctionPageOfTab(std::string_view tab) {
    static constexpr std::pair<const char*, int> kPages[] = {
        {kLightingTab, 1}, {kKeysTab, 3},  {kSystemTab, 4}, {kCursorTab, 4},
        {kMacrosTab, 5},   {kVoiceTab, 6}, {kMagicTab, 7},  {kSurroundTab, 8},
    };
    for (const auto& [name, page] : kPages) {
        if (tab == name)
            return page;
    }
    return 0;
}

} // namespace zorvek::page
