/*
 * Loads the update component's shared library with dlopen, looks up its entry symbol and accepts
 * the returned table only when its version matches and its size is at least this program's struct.
 * NetApi guards one load attempt with std::call_once on a function-local static, so concurrent
 * first callers wait for it. The result, a table or a failure, is kept for the program's life.
 * NetModuleError and NetModuleMessage start that attempt themselves before returning the stored
 * texts, which stay empty on success.
 */
#include "update/NetModule.h"

#include "common/Log.h"
#include "common/Paths.h"

#include <cstdlib>
#include <dlfcn.h>
#include <mutex>

#ifndef ZORVEK_NET_MODULE_DIR
#error "ZORVEK_NET_MODULE_DIR (the component's folder relative to the programs') is not defined"
#endif

namespace zorvek::update {

namespace {

constexpr const char* kLog = "update";

// error and message are written only inside the call_once, so the c_str pointers handed out stay
// valid afterwards.
struct LoadedModule {
    std::once_flag once;
    const ZorvekNetApi* api = nullptr;
    std::string error;
    std::string message;
};

LoadedModule& Loaded() {
    static LoadedModule loaded;
    return loaded;
}

// Names the component's table version and size next to the ones this program was built with, or
// notes that no table came back.
std::string OtherTable(const std::string& path, const ZorvekNetApi* api) {
    if (!api)
        return path + ": the component gave no table";
    return path + ": the component's interface is version " + std::to_string(api->version) +
           " (size " + std::to_string(api->size) + "), this program needs version " +
           std::to_string(ZORVEK_NET_API_VERSION) + " (size " +
           std::to_string(sizeof(ZorvekNetApi)) + ")";
}

} // namespace

std::string NetModulePath() {
    // An empty variable counts as unset.
    if (const char* env = std::getenv("ZORVEK_NET_MODULE"); env && *env)
        return env;
    return paths::Join(paths::Join(paths::ExecutableDir(), ZORVEK_NET_MODULE_DIR),
                       ZORVEK_NET_MODULE_FILE);
}

NetModuleLoad LoadNetModule(const std::string& path) {
    NetModuleLoad load;
    // RTLD_NOW resolves every symbol while loading, so a missing dependency fails here rather than
    // during a transfer. RTLD_LOCAL keeps the component's symbols out of later lookups.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        // dlerror can return null, and then the path names the failure.
        load.error = why ? why : path + ": cannot be loaded";
        return load;
    }
    auto entry = reinterpret_cast<ZorvekNetApiFunction>(dlsym(handle, ZORVEK_NET_API_SYMBOL));
    if (!entry) {
        const char* why = dlerror();
        load.error = why ? why : path + ": no " ZORVEK_NET_API_SYMBOL;
        dlclose(handle);
        return load;
    }
    const ZorvekNetApi* api = entry();
    // A table larger than this program's struct is accepted; a smaller one or another version is
    // refused and the library is closed again.
    if (!api || api->version != ZORVEK_NET_API_VERSION || api->size < sizeof(ZorvekNetApi)) {
        load.error = OtherTable(path, api);
        dlclose(handle);
        return load;
    }
    // Kept for the program's life: libcurl and OpenSSL are not made to be
    // unloaded.
    load.api = api;
    return load;
}

const ZorvekNetApi* NetApi() {
    LoadedModule& loaded = Loaded();
    // A failed load is not retried, since the flag is spent either way.
    std::call_once(loaded.once, [&loaded] {
        const std::string path = NetModulePath();
        NetModuleLoad load = LoadNetModule(path);
        loaded.api = load.api;
        if (load.api) {
            ZLOG_DEBUG(kLog, "update component loaded from %s", path.c_str());
            return;
        }
        loaded.error = load.error;
        loaded.message = "The update component could not be loaded: " + load.error;
        ZLOG_WARN(kLog, "%s", loaded.message.c_str());
    });
    return loaded.api;
}

const char* NetModuleError() {
    NetApi();
    return Loaded().error.c_str();
}

const char* NetModuleMessage() {
    NetApi();
    return Loaded().message.c_str();
}

} // namespace zorvek::update
