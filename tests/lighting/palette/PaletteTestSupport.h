/*
 * Supplies the fixture for the palette tests. Each test gets its own empty temporary directory as
 * XDG_DATA_HOME, the user data root, and warnings and errors from the program's log are captured
 * into a shared list of lines. Static helpers build the user and default colour option file paths
 * and read or write the user file. TearDown restores the environment variable and removes the
 * directory.
 */
#pragma once

#include "common/JsonFile.h"
#include "common/Log.h"
#include "common/Paths.h"
#include "lighting/palette/ColorOptionFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace palettetest {

namespace fs = std::filesystem;

inline std::vector<std::string>& LogLines() {
    // A function-local static, so every test and CaptureLog share one list; it outlives each test,
    // so tests clear it themselves.
    static std::vector<std::string> lines;
    return lines;
}

inline void CaptureLog(zorvek::log::Level, const char*, const char* line) {
    LogLines().push_back(line);
}

// A fresh, empty user data root (XDG_DATA_HOME) per test; warnings and
// errors of the program are collected in LogLines().
struct PaletteFixture : ::testing::Test {
    fs::path root;
    std::string oldDataHome;
    bool hadDataHome = false;

    void SetUp() override {
        // The pid plus a counter keeps directories distinct between test processes and between
        // tests in one process.
        static int counter = 0;
        root = fs::temp_directory_path() /
               ("zorvek-palette-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Removes leftovers of an earlier run that used the same pid and counter.
        fs::remove_all(root);
        fs::create_directories(root);
        // The previous value is saved so TearDown can restore it, or unset the variable if there
        // was none.
        if (const char* old = std::getenv("XDG_DATA_HOME")) {
            hadDataHome = true;
            oldDataHome = old;
        }
        ::setenv("XDG_DATA_HOME", root.c_str(), 1);
        LogLines().clear();
        zorvek::log::SetSink(&CaptureLog);
        zorvek::log::SetLevel(zorvek::log::Level::Warn);
    }
    void TearDown() override {
        // Dropping the sink first keeps later log output out of LogLines.
        zorvek::log::SetSink(nullptr);
        zorvek::log::SetLevel(zorvek::log::Level::Off);
        if (hadDataHome)
            ::setenv("XDG_DATA_HOME", oldDataHome.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        // The error_code overload keeps a failed removal from throwing inside TearDown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    static std::string UserFile() {
        return zorvek::paths::Join(zorvek::paths::UserDataDir(),
                                   zorvek::lighting::ColorOptionFile::kFileName);
    }
    static std::string DefaultFile() {
        return zorvek::paths::Join(zorvek::paths::Join(zorvek::paths::ResourceDir(), "DefaultData"),
                                   zorvek::lighting::ColorOptionFile::kFileName);
    }
    static void WriteUserFile(const std::string& text) {
        fs::create_directories(zorvek::paths::UserDataDir());
        // Binary mode writes the text byte for byte, so malformed documents reach the parser as
        // written.
        std::ofstream(UserFile(), std::ios::binary) << text;
    }
    static Json::Value UserDoc() { return zorvek::json::LoadJsonFile(UserFile()); }
    static std::string ReadText(const std::string& path) {
        return zorvek::json::readjsonFile(path);
    }
};

} // namespace palettetest
