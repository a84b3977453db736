// libFuzzer target: what a virtual HID bus server says to the program. A
// server thread of this process answers every listing connection with the
// input's listing and every channel connection with the input's open answer
// and packets, then closes it. The client side is the program's own: the bus
// backend lists the nodes, the channel builds their paths, the catalog's
// claiming pass opens the wanted ones, and the first paths are opened and
// read until the server's end of stream.
//
// Input: the listing packet's payload (the JSON after 'l'), a 0 byte, then
// pieces (a length byte and that many bytes): the first is the whole answer
// to an open ('o' and the status byte, when well-formed), the others are
// sent as they are after it.
#include "common/fuzz/FuzzInput.h"
#include "link/CHidChannel.h"
#include "link/DeviceCatalog.h"
#include "link/HidBusBackend.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace zorvek::link;
using Packet = std::vector<uint8_t>;

// The server's script for the current input.
struct Script {
    Packet listing;
    std::vector<Packet> channel;
};

class ScriptedServer {
public:
    ScriptedServer() {
        m_address = "@zorvek-fuzz-bus-" + std::to_string(getpid());
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::string name = m_address.substr(1);
        name.copy(addr.sun_path + 1, sizeof addr.sun_path - 2);
        auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        m_listen = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        if (m_listen < 0 || bind(m_listen, reinterpret_cast<sockaddr*>(&addr), length) != 0 ||
            listen(m_listen, 64) != 0)
            std::abort();
        std::thread(&ScriptedServer::Serve, this).detach();
    }
    const std::string& Address() const { return m_address; }
    void SetScript(Script script) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_script = std::move(script);
    }

private:
    void Serve() {
        std::vector<uint8_t> buffer(70000);
        for (;;) {
            int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            ssize_t got = recv(fd, buffer.data(), buffer.size(), 0);
            Script script;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                script = m_script;
            }
            if (got > 0 && buffer[0] == 'L') {
                send(fd, script.listing.data(), script.listing.size(), MSG_NOSIGNAL);
            } else if (got > 0 && buffer[0] == 'O') {
                for (const Packet& packet : script.channel)
                    send(fd, packet.data(), packet.size(), MSG_NOSIGNAL);
            }
            close(fd);
        }
    }

    std::string m_address;
    int m_listen = -1;
    std::mutex m_mutex;
    Script m_script;
};

ScriptedServer& Server() {
    static ScriptedServer* server = new ScriptedServer(); // serves until the process ends
    return *server;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parts = zorvek::fuzz::SplitParts(data, size, 2);
    Script script;
    script.listing.push_back('l');
    script.listing.insert(script.listing.end(), parts[0].begin(), parts[0].end());
    zorvek::fuzz::InputReader channel(reinterpret_cast<const uint8_t*>(parts[1].data()),
                                      parts[1].size());
    while (!channel.Empty() && script.channel.size() < 64)
        script.channel.push_back(channel.Piece());
    Server().SetScript(std::move(script));

    auto backend = std::make_shared<HidBusBackend>(Server().Address());
    std::vector<HidNodeInfo> nodes;
    backend->Enumerate(nodes);

    CHidChannel probe(backend);
    LiveList live = DeviceCatalog::MakeLiveList();
    std::vector<int> claimed;
    DeviceCatalog::ClaimPass(probe, live, claimed);

    CHidChannel lister(backend);
    if (!lister.Enumerate())
        return 0;
    std::vector<std::string> paths;
    for (const char* path = lister.NextPath(); path != nullptr && paths.size() < 4;
         path = lister.NextPath())
        paths.emplace_back(path);
    for (const std::string& path : paths) {
        CHidChannel reader(backend);
        if (!reader.Open(path, true, true))
            continue;
        uint8_t report[256];
        size_t received = 0;
        while (reader.ReadReport(report, sizeof report, received, 2000))
            reader.UnpackInput(report, received);
    }
    return 0;
}
