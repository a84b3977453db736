#pragma once

namespace zorvek::cli {

// The size in device pixels of the desktop's primary screen, as the window
// reports it to the devices; 0 x 0 when no display is reachable (no
// DISPLAY or WAYLAND_DISPLAY, or a display that refuses the connection).
struct ScreenSize {
    int width = 0;
    int height = 0;
};
ScreenSize PrimaryScreenSize();

} // namespace zorvek::cli
