#pragma once

#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Makes a file or folder unreadable for the test: mode 000, and, when the
// tests run as root (who reads any file), the process acts as the user
// "nobody" while the object exists. The folder the test works in must then
// be open to everyone (OpenToEveryone).
class Unreadable {
public:
    explicit Unreadable(const std::string& path) : m_path(path) {
        ::chmod(path.c_str(), 0);
        if (::geteuid() == 0) {
            m_wasRoot = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
        }
    }
    ~Unreadable() {
        if (m_wasRoot) {
            (void)::seteuid(0);
            (void)::setegid(0);
        }
        ::chmod(m_path.c_str(), 0644);
    }
    Unreadable(const Unreadable&) = delete;
    Unreadable& operator=(const Unreadable&) = delete;

    // Lets "nobody" work in folder (the test's temporary folders are 0700).
    static void OpenToEveryone(const std::string& folder) { ::chmod(folder.c_str(), 0777); }

private:
    static constexpr uid_t kNobody = 65534;
    std::string m_path;
    bool m_wasRoot = false;
};
