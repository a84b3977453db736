#pragma once

#include "ui/TListInfoUI.h"

namespace DuiLib {

// Applies the item attributes shared by lists and combo boxes ("itemfont",
// "itemtextcolor", ...). Returns false for other names.
bool ApplyListItemAttribute(TListInfoUI& info, const CDuiString& name, const CDuiString& value);

} // namespace DuiLib
