/*
 * Places the children of a linear layout along one axis in two passes. The first pass sums fixed
 * sizes, paddings and gaps and counts the flexible children. The second gives each flexible child
 * an equal, clamped share of the rest and lays all children out in order.
 */
#include "ui/LinearLayout.h"

#include "ui/CControlUI.h"

#include <algorithm>

namespace DuiLib {

namespace {

struct Extent {
    int fixed;
    int min;
    int max;
    int padBefore;
    int padAfter;
};

Extent ExtentOf(const CControlUI* c, bool horizontal) {
    DuiRect pad = c->GetPadding();
    if (horizontal)
        return {c->GetFixedWidth(), c->GetMinWidth(), c->GetMaxWidth(), pad.left, pad.right};
    return {c->GetFixedHeight(), c->GetMinHeight(), c->GetMaxHeight(), pad.top, pad.bottom};
}

} // namespace

std::vector<LinearSlot> DistributeLinear(const std::vector<CControlUI*>& children, int origin,
                                         int length, int childPadding, bool horizontal, int* used) {
    std::vector<LinearSlot> slots(children.size());
    int fixedTotal = 0;
    int flexible = 0;
    int visible = 0;
    for (const CControlUI* c : children) {
        // Hidden and floating children take no space and no gap, and their slots stay {0, 0}.
        if (!c->IsVisible() || c->IsFloat())
            continue;
        Extent e = ExtentOf(c, horizontal);
        fixedTotal += e.padBefore + e.padAfter;
        if (e.fixed > 0)
            fixedTotal += e.fixed;
        else
            ++flexible;
        ++visible;
    }
    if (visible > 1)
        fixedTotal += childPadding * (visible - 1);
    // For example, with length 300, a fixed total of 100 and two flexible children, each share is
    // 100. A negative remainder gives 0, and the integer division can leave up to flexible - 1
    // pixels unused.
    int share = flexible > 0 ? std::max(0, (length - fixedTotal) / flexible) : 0;
    int pos = origin;
    for (size_t i = 0; i < children.size(); ++i) {
        const CControlUI* c = children[i];
        if (!c->IsVisible() || c->IsFloat())
            continue;
        Extent e = ExtentOf(c, horizontal);
        // Using max(e.min, e.max) as the upper bound keeps clamp's bounds ordered, so a max below
        // min yields min.
        int size = e.fixed > 0 ? e.fixed : std::clamp(share, e.min, std::max(e.min, e.max));
        pos += e.padBefore;
        slots[i] = {pos, size};
        pos += size + e.padAfter + childPadding;
    }
    if (used)
        *used = std::max(0, pos - origin - (visible > 0 ? childPadding : 0));
    return slots;
}

} // namespace DuiLib
