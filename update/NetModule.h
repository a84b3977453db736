#pragma once

#include "update/net/NetApi.h"

#include <string>

// Loading the update component (libzorvek-net.so): the code that needs
// libcurl and libcrypto, which the programs map only once an update is
// checked, downloaded or verified. CHttpClient and FileTrust call it through
// NetApi(); nothing else needs to.
namespace zorvek::update {

// What loading the component gave: its table, or null and why not.
struct NetModuleLoad {
    const ZorvekNetApi* api = nullptr;
    std::string error; // the loader's words (dlerror, or the table's version); empty on success
};

// The component's file: $ZORVEK_NET_MODULE when set, else the one installed
// with the program (its folder relative to the program's own folder is the
// same in the build tree and when installed, as the resources' is).
std::string NetModulePath();

// Loads the component at path and checks its table's version and size (a
// component with another table is closed again). Thread-safe.
NetModuleLoad LoadNetModule(const std::string& path);

// The table of the component at NetModulePath(), loaded on the first call
// from any thread (once: a failure is not retried); null when it could not
// be loaded.
const ZorvekNetApi* NetApi();

// Why NetApi() fails, in the loader's words (dlerror, or the table's
// version), tried first when it was not yet; empty when it succeeds. The
// text never changes, so the pointer stays valid for the program's life.
const char* NetModuleError();
// The same as a whole sentence: "The update component could not be loaded:
// <why>" (HttpErrorText and TrustText give it for the component's error).
const char* NetModuleMessage();

} // namespace zorvek::update
