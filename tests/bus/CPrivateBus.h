#pragma once

#include <string>

// A private D-Bus daemon for one test: started from a minimal configuration in
// a temporary folder, and stopped by its process id.
namespace zorvek::bus::test {

class CPrivateBus {
public:
    CPrivateBus() = default;
    ~CPrivateBus() { Stop(); }
    CPrivateBus(const CPrivateBus&) = delete;
    CPrivateBus& operator=(const CPrivateBus&) = delete;

    // Starts the daemon; false (with a message on stderr) when it cannot.
    bool Start();
    // Terminates the daemon (by its pid) and removes the temporary folder.
    void Stop();

    const std::string& Address() const { return m_address; }

private:
    std::string m_folder;
    std::string m_address;
    int m_pid = -1;
};

} // namespace zorvek::bus::test
