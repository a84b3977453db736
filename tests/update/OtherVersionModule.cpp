// An update component built for another interface version: loads, and
// its table must be refused without any of its functions being called.
#include "update/net/NetApi.h"

#include <cstdlib>

namespace {

void MustNotTransfer(const ZorvekNetRequest*, ZorvekNetResult*) {
    std::abort();
}

const ZorvekNetApi kApi = {999, sizeof(ZorvekNetApi), &MustNotTransfer, nullptr, nullptr};

} // namespace

extern "C" __attribute__((visibility("default"))) const ZorvekNetApi* zorvek_net_api(void) {
    return &kApi;
}
