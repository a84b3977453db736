#pragma once

#include "ui/UiTypes.h"

#include <vector>

namespace DuiLib {

class CControlUI;

// Distributes a length among children along one axis: children with a fixed
// size keep it, the others share the remainder (within their min and max).
// Returns the start and the size of each child along the axis, and the total
// length used. Plain function shared by the two linear layouts.
struct LinearSlot {
    int start = 0;
    int size = 0;
};
std::vector<LinearSlot> DistributeLinear(const std::vector<CControlUI*>& children, int origin,
                                         int length, int childPadding, bool horizontal, int* used);

} // namespace DuiLib
