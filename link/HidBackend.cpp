/*
 * Keeps the process-wide choice of HID backend. An address set in code wins over the environment
 * variable, and DefaultHidBackend returns either one shared hidraw backend or a bus backend cached
 * for the current address.
 */
#include "link/HidBackend.h"

#include "link/HidBusBackend.h"
#include "link/HidrawBackend.h"

#include <cstdlib>
#include <mutex>

namespace zorvek::link {

namespace {

std::mutex g_backendMutex;
std::string g_busAddress;                 // set in code; empty: the environment's
std::shared_ptr<HidBackend> g_busBackend; // cached for its address
std::string g_busBackendAddress;

} // namespace

void SetHidBusAddress(const std::string& address) {
    std::lock_guard<std::mutex> lock(g_backendMutex);
    g_busAddress = address;
}

std::string HidBusAddress() {
    std::lock_guard<std::mutex> lock(g_backendMutex);
    if (!g_busAddress.empty())
        return g_busAddress;
    const char* env = std::getenv("ZORVEK_HID_BUS");
    return env ? env : "";
}

std::shared_ptr<HidBackend> DefaultHidBackend() {
    static const std::shared_ptr<HidBackend> hidraw = std::make_shared<HidrawBackend>();
    std::string address = HidBusAddress();
    if (address.empty())
        return hidraw;
    std::lock_guard<std::mutex> lock(g_backendMutex);
    // A changed address replaces the cached bus backend; channels still holding the old one keep
    // it alive through their shared_ptr.
    if (!g_busBackend || g_busBackendAddress != address) {
        g_busBackend = std::make_shared<HidBusBackend>(address);
        g_busBackendAddress = address;
    }
    return g_busBackend;
}

} // namespace zorvek::link
