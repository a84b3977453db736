#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvek::sim::test {

// A bare client of the virtual HID bus for tests: one SOCK_SEQPACKET
// connection, packets sent and received as they are, with generous waits.
class BusTestClient {
public:
    static constexpr int kWaitMs = 5000;

    explicit BusTestClient(const std::string& address);
    ~BusTestClient();
    BusTestClient(const BusTestClient&) = delete;
    BusTestClient& operator=(const BusTestClient&) = delete;

    bool Connected() const { return m_fd >= 0; }
    bool Send(char type, const std::vector<uint8_t>& payload = {});
    bool Send(char type, const std::string& payload);
    // One packet within timeoutMs; false on timeout or end of stream.
    bool Receive(std::vector<uint8_t>& packet, int timeoutMs = kWaitMs);
    // True once the server closed the connection (reading whatever is left).
    bool WaitClosed(int timeoutMs = kWaitMs);

    // 'O' name, and the status byte of the answer (-1: no answer).
    int Open(const std::string& name);
    // Writes a command frame ('W') and returns the next input report.
    std::vector<uint8_t> Command(const std::vector<uint8_t>& frame);

    // The JSON text of a listing connection ("" when none came).
    static std::string List(const std::string& address);
    // A request frame with a correct checksum.
    static std::vector<uint8_t> Request(uint8_t command, uint8_t length = 0, uint16_t offset = 0,
                                        const std::vector<uint8_t>& payload = {});

private:
    int m_fd = -1;
};

} // namespace zorvek::sim::test
