#pragma once

#include <string>

// The command line of zorvek, the windowed program.
namespace zorvek::window {

struct WindowOptions {
    bool gallery = false;
    bool demo = false;
    std::string demoDevices = "cable";
    bool verbose = false;
    bool printUdevRules = false;
    bool tray = false;
    std::string screenshot;
    // The function tab the current device's page opens on once it is read:
    // "lighting", "keys", "macros", "settings", or the headset's "sound",
    // "voice" and "surround" (empty: as the page starts);
    // "recording": the macros tab with its first macro recording (a sample
    // of rows in the editor, nothing saved), as the README shows it.
    std::string tab;
    std::string language = "lang/en.json";
    std::string layout = "gallery.xml";
    int scale = 0; // 0: the gallery at 96, the main window by the screen's rule
};

// Reads argv (argv[0] is the program) into options. False on a usage error:
// an unknown option or word, an option without its value, a scale that is
// not a number. Option values keep their bytes as given (file names need
// not be UTF-8).
bool ParseWindowOptions(int argc, const char* const* argv, WindowOptions& options);

// The name of the tab option of the page for a --tab word; null for a word
// that names no tab.
const char* TabControlOf(const std::string& word);

// The usage text, on stderr.
void PrintWindowUsage();

} // namespace zorvek::window
