#pragma once

#include <functional>
#include <string>

namespace DuiLib {
class WindowImplBase;
}

// "--screenshot FILE": a picture of a window, once it shows what it should.
namespace zorvek::window {

// Saves a picture of window's widget to file once ready() holds (asked every
// 100 ms; after 10 s the picture is taken anyway) and a last repaint had its
// moment, then closes the window. A picture that cannot be written sets
// status to 1 and says so on stderr. status must outlive the event loop.
void ScheduleScreenshot(DuiLib::WindowImplBase& window, const std::string& file,
                        std::function<bool()> ready, int& status);
// The same for a window that opens later (a pop-up over the main window):
// window() names it, or null while it is not there; ready() is asked once it
// is. After the picture then() runs (it closes what should close).
void ScheduleScreenshot(std::function<DuiLib::WindowImplBase*()> window, const std::string& file,
                        std::function<bool()> ready, int& status, std::function<void()> then);

} // namespace zorvek::window
