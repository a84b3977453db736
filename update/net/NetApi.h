#pragma once

// The interface of the update component (libzorvek-net.so): the code that
// needs libcurl and OpenSSL's libcrypto, in a module of its own that the
// programs load on the first update request, so that a window that never
// checks for updates never maps those libraries and the ones they pull in.
//
// The module exports one C function, zorvek_net_api, that returns a table of
// function pointers. The table begins with its version and size: a program
// uses it only when the version is the one it was built for and the table
// is at least as large as it knows it. A change of a function's meaning or
// arguments raises the version; a new function at the end only grows it.
//
// Every function may be called from any thread; different transfers may run
// at the same time.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZORVEK_NET_API_VERSION 1u
#define ZORVEK_NET_API_SYMBOL "zorvek_net_api"
#define ZORVEK_NET_MODULE_FILE "libzorvek-net.so"

// Outcomes of a transfer. The values are those of the update layer's
// HttpError; a sink's own code ends the transfer with that code.
enum {
    ZORVEK_NET_OK = 0,
    ZORVEK_NET_NOT_HTTPS = 100,
    ZORVEK_NET_NO_CONNECTION = 101,
    ZORVEK_NET_CERTIFICATE = 102,
    ZORVEK_NET_TIMEOUT = 103,
    ZORVEK_NET_HTTP_STATUS = 104,
    ZORVEK_NET_TOO_LARGE = 105,
    ZORVEK_NET_SHORT = 106,
    ZORVEK_NET_CANCELLED = 107,
    ZORVEK_NET_TRANSFER = 109,
};

// One HTTPS request. Only HTTPS is spoken (redirects included), certificates
// and host names are always verified, the proxy environment is honoured.
typedef struct ZorvekNetRequest {
    const char* url;
    const char* userAgent;
    const char* caFile;         // trusted authorities instead of the system's; null or "": none
    const char* const* headers; // extra header lines, ended by a null pointer; may be null
    const char* body;           // the body of a POST; null: a GET
    size_t bodyLength;
    long connectTimeoutMs; // resolving, connecting and the TLS handshake together
    long silenceMs;        // longest silence of the server once connected
    long maxRedirects;
    int64_t maxBytes; // an announced length above this ends the transfer; 0: no bound
    void* user;       // handed to the two callbacks
    // Looked at about every 50 ms; non-zero ends the transfer (ZORVEK_NET_CANCELLED). May be null.
    int (*cancelled)(void* user);
    // Takes each piece of the answer's body with the answer's status and its
    // announced length (-1: none). Returns ZORVEK_NET_OK to go on, or the
    // code the transfer ends with.
    int (*sink)(void* user, const char* data, size_t size, long status, int64_t total);
} ZorvekNetRequest;

typedef struct ZorvekNetResult {
    int error;        // ZORVEK_NET_OK or why the transfer failed
    long status;      // the HTTP status of the last answer; 0 when none arrived
    char detail[256]; // libcurl's words for a failure; empty on success
} ZorvekNetResult;

typedef struct ZorvekNetApi {
    uint32_t version; // ZORVEK_NET_API_VERSION of the module
    uint32_t size;    // sizeof the module's table
    // Runs one request to its end; result is always filled.
    void (*transfer)(const ZorvekNetRequest* request, ZorvekNetResult* result);
    // The SHA-256 digest of size bytes at data into digest. 1 on success, 0 on failure.
    int (*sha256)(const unsigned char* data, size_t size, unsigned char digest[32]);
    // 1 when signature (Ed25519) of the size bytes at data verifies with the
    // raw public key, 0 when it does not or cannot be checked.
    int (*verifyEd25519)(const unsigned char* data, size_t size, const unsigned char* signature,
                         size_t signatureSize, const unsigned char key[32]);
} ZorvekNetApi;

// The module's table; the same table for the module's whole life.
const ZorvekNetApi* zorvek_net_api(void);
typedef const ZorvekNetApi* (*ZorvekNetApiFunction)(void);

#ifdef __cplusplus
}
#endif
