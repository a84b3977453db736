#pragma once

// The session bus and the main window: what other programs send reaches the
// window, and the device query answers from the catalog.
namespace zorvek::bus {
class CAppBus;
}
namespace zorvek::core {
class CMainWnd;
}

namespace zorvek::window {

// Sets every callback of bus; wnd must outlive bus's use of them.
void ConnectAppBus(bus::CAppBus& bus, core::CMainWnd& wnd);

} // namespace zorvek::window
