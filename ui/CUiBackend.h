#pragma once

#include "ui/IUiBackend.h"

namespace DuiLib {

class CHeadlessBackend;

// The process's windowing backend. The headless backend is used until a
// rendering backend is installed (the Qt backend at program start).
class CUiBackend {
public:
    static IUiBackend& Get();
    // Installs a backend (not owned; must outlive its use). Null restores
    // the headless backend.
    static void Set(IUiBackend* backend);
    static bool IsHeadless();
    static IEventLoop& Loop() { return Get().Loop(); }
    // The built-in headless backend (tests queue menu choices and file names).
    static CHeadlessBackend& Headless();
};

} // namespace DuiLib
