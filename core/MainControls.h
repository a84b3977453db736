#pragma once

#include "ui/UiTypes.h"

namespace DuiLib {
class CControlUI;
class CPaintManagerUI;
class IDialogBuilderCallback;
} // namespace DuiLib

namespace zorvek::core {

// The main window's builder table: the program's tags, the device pages and
// the tags that stand for a whole sub-layout. Null for a tag it does not
// know (the builder then tries the toolkit's registered classes).
DuiLib::CControlUI* CreateMainControl(const DuiLib::CDuiString& tag,
                                      DuiLib::IDialogBuilderCallback* callback,
                                      DuiLib::CPaintManagerUI* manager);

// The sub-layout file a tag stands for, or null.
const char* SubLayoutOf(const DuiLib::CDuiString& tag);

} // namespace zorvek::core
