#pragma once

#include <functional>
#include <string>

namespace DuiLib {
class WindowImplBase;
} // namespace DuiLib

namespace zorvek::core {

// How the main window's commands ask and tell the user: the message window
// and the file dialogs, replaceable (tests answer them). User-interface
// thread only.
struct DialogHooks {
    // Asks the user to confirm a language key; true when confirmed.
    std::function<bool(const std::string& key)> confirm;
    // Shows a language key, or a finished text.
    std::function<void(const std::string& key)> showKey;
    std::function<void(const std::string& text)> showText;
    // Open and save dialogs; the chosen path, empty when cancelled.
    std::function<std::string(const std::string& filter)> openFile;
    std::function<std::string(const std::string& filter, const std::string& fileName)> saveFile;

    // The message window of owner at *scale dots per inch (read when shown)
    // and the toolkit backend's dialogs.
    static DialogHooks Defaults(DuiLib::WindowImplBase* owner, const int* scale);
    // Takes the members given sets; the others stay.
    void TakeSet(DialogHooks& given);
};

// A hook the caller gave replaces the one there was.
template <typename Function>
void TakeIfSet(Function& hook, Function& given) {
    if (given)
        hook = std::move(given);
}

} // namespace zorvek::core
