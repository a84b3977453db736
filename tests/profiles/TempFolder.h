/*
 * Gives each test a private folder made by mkdtemp under the system temporary folder, and deletes
 * it with its content on destruction. Write, Read, Exists and Count all take names relative to
 * that folder.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdlib.h>
#include <string>

// A fresh folder under the system's temporary folder, removed with its
// content when the fixture ends.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorvek-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer itself; if it fails, the path is left empty.
        m_path = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code error;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(m_path, error);
    }
    // Not copyable, so only one object ever removes the folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

    void Write(const std::string& name, const std::string& text) const {
        // Creates missing parent folders, so names such as "factory/ShootData_1.Shoot" can be
        // written directly.
        std::filesystem::create_directories(std::filesystem::path(File(name)).parent_path());
        std::ofstream(File(name), std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        // A missing file gives an empty string, since the stream fails at once.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }
    // Number of entries of the folder (temporary files left behind show up).
    int Count() const {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
            (void)entry;
            ++n;
        }
        return n;
    }

private:
    std::string m_path;
};
