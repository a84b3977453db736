#pragma once

#include "ui/UiTypes.h"

namespace DuiLib {

// One parsed image string: either a bare file name or
// "file='a.png' source='l,t,r,b' dest='l,t,r,b' corner='l,t,r,b' fade='0..255'".
// Rectangles are unscaled; an empty source means the whole picture and an
// empty dest the whole target rectangle.
struct TDrawInfo {
    CDuiString file;
    DuiRect source;
    DuiRect dest;
    DuiRect corner;
    bool hasSource = false;
    bool hasDest = false;
    int fade = 255;

    static TDrawInfo Parse(const CDuiString& image);
};

} // namespace DuiLib
