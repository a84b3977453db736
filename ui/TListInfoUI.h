#pragma once

#include "ui/UiTypes.h"

#include <vector>

namespace DuiLib {

// Item look shared by the rows of a list or combo box.
struct TListInfoUI {
    int font = -1;
    unsigned textStyle = 0x24; // DT_VCENTER | DT_SINGLELINE
    DuiRect textPadding;
    uint32_t textColor = 0;
    uint32_t bkColor = 0;
    uint32_t selectedTextColor = 0;
    uint32_t selectedBkColor = 0;
    uint32_t hotTextColor = 0;
    uint32_t hotBkColor = 0;
    uint32_t disabledTextColor = 0;
    uint32_t lineColor = 0;
    CDuiString hotImage;
    CDuiString selectedImage;
    bool multiSelect = false;
    std::vector<int> columnWidths; // for text rows with several columns
};

} // namespace DuiLib
