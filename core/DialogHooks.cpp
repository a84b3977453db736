/*
 * Builds the default dialog hooks as lambdas over the owner window and a scale pointer, and merges
 * hooks a caller supplies over existing ones.
 */
#include "core/DialogHooks.h"

#include "ui/CMsgWnd.h"
#include "ui/CUiBackend.h"

namespace zorvek::core {

// The scale is read through the pointer on each call, so a later change applies, and the int must
// outlive every hook built here.
DialogHooks DialogHooks::Defaults(DuiLib::WindowImplBase* owner, const int* scale) {
    DialogHooks hooks;
    hooks.confirm = [owner, scale](const std::string& key) {
        // Confirmed only when the message window returns 1.
        return CMsgWnd::ShowMessage(owner, "", key, *scale, true, 1) == 1;
    };
    hooks.showKey = [owner, scale](const std::string& key) {
        // Language keys pass true, while showText passes false for finished text.
        CMsgWnd::ShowMessage(owner, "", key, *scale, true, 0);
    };
    hooks.showText = [owner, scale](const std::string& text) {
        CMsgWnd::ShowMessage(owner, "", text, *scale, false, 0);
    };
    hooks.openFile = [owner](const std::string& filter) {
        return DuiLib::CUiBackend::Get().OpenFileDialog(owner, "", filter);
    };
    hooks.saveFile = [owner](const std::string& filter, const std::string& fileName) {
        return DuiLib::CUiBackend::Get().SaveFileDialog(owner, "", filter, fileName);
    };
    return hooks;
}

void DialogHooks::TakeSet(DialogHooks& given) {
    // Set hooks are moved out of given, so given's members must not be relied on afterwards.
    TakeIfSet(confirm, given.confirm);
    TakeIfSet(showKey, given.showKey);
    TakeIfSet(showText, given.showText);
    TakeIfSet(openFile, given.openFile);
    TakeIfSet(saveFile, given.saveFile);
}

} // namespace zorvek::core
