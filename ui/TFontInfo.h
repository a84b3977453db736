#pragma once

#include "ui/UiTypes.h"

namespace DuiLib {

// One font of the toolkit's font table (sizes in pixels at 96 dpi).
struct TFontInfo {
    CDuiString family;
    int size = 14;
    bool bold = false;
    bool underline = false;
    bool italic = false;
};

} // namespace DuiLib
