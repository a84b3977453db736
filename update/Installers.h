#pragma once

#include "update/FileTrust.h"

#include <string>
#include <vector>

// Starting what was downloaded. Nothing is started whose digest and
// signature do not verify at the moment it is started.
namespace zorvek::update {

enum class StartResult : int {
    kStarted = 0,
    kUntrusted,   // the file no longer verifies (changed, or never did)
    kCannotStart, // the program could not be started
};

// Starts the firmware updater at path as a program of its own (it outlives
// the window; it tells its progress and result through the installer
// report). The file is verified on the same open file that is executed.
StartResult StartFirmwareUpdater(const std::string& path, const std::string& sha256,
                                 const std::string& signature, const std::vector<PublicKey>& keys);

// Hands the application package at path to the desktop (xdg-open, or the
// program named by opener), so that the user's package installer shows it;
// it is never run by this program.
StartResult OpenWithDesktop(const std::string& path, const std::string& sha256,
                            const std::string& signature, const std::vector<PublicKey>& keys,
                            const std::string& opener = "xdg-open");

} // namespace zorvek::update
