#pragma once

#include "app/window/WindowOptions.h"

#include <QElapsedTimer>
#include <string>
#include <vector>

namespace DuiLib {
class CQtBackend;
}

namespace zorvek::window {

// The windowed program from its command line to its exit status: the Qt
// application and the toolkit's Qt backend, then the main window with its
// devices (on hidraw, on the bus of ZORVEK_HID_BUS, or on the in-process
// emulator of "--demo"), the session bus, the screens and the end by SIGINT
// or SIGTERM; or the control gallery. User-interface thread only.
class CWindowProgram {
public:
    explicit CWindowProgram(WindowOptions options);

    // What main does: reads the options (usage on stderr and 2 when they are
    // wrong), prints the udev rule, or creates the application and runs.
    static int Main(int& argc, char** argv);

    // With a QApplication present: sets the toolkit up on the Qt backend,
    // runs the gallery or the main window until it closes, and takes the
    // toolkit down again. Returns the exit status: 0, or 0 at once when
    // another instance runs (it was asked to come forward); 2 for an unknown
    // demo attachment; 1 when the demo devices or a window cannot start or
    // the screenshot cannot be written.
    int Run();

    // Prints the udev rule the program ships; 1 with a message when the file
    // is missing.
    static int PrintUdevRules();

private:
    int RunGallery();
    int RunMain(DuiLib::CQtBackend& backend);
    // Says on stderr that path cannot be opened for lack of permission, as
    // zorvekctl says it: with the udev rule hint the first time, a later
    // node on one line, a node once.
    void HintUdevRule(const std::string& path);

    WindowOptions m_options;
    QElapsedTimer m_start;
    std::vector<std::string> m_deniedNodes; // told about, in order
};

} // namespace zorvek::window
