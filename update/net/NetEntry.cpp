// The update component's one exported symbol: the table of its functions.
#include "update/net/CTransfer.h"
#include "update/net/NetApi.h"

#include <algorithm>
#include <memory>
#include <openssl/evp.h>

namespace {

// A null result gets nothing, and a null request yields ZORVEK_NET_TRANSFER. The temporary
// CTransfer frees its handles at the end of the statement.
void Transfer(const ZorvekNetRequest* request, ZorvekNetResult* result) {
    if (!result)
        return;
    if (!request) {
        *result = ZorvekNetResult{ZORVEK_NET_TRANSFER, 0, {}};
        return;
    }
    zorvek::net::CTransfer(*request).Run(*result);
}

// The digest is copied only when OpenSSL produced exactly 32 bytes, so on failure it is left
// untouched.
int Sha256(const unsigned char* data, size_t size, unsigned char digest[32]) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data, size, out, &length, EVP_sha256(), nullptr) != 1 || length != 32)
        return 0;
    std::copy(out, out + 32, digest);
    return 1;
}

// Ed25519 uses one-shot DigestVerify with no separate digest, so the message type stays null. Any
// failure to build the key or context returns 0, and the unique_ptrs free both on every path.
int VerifyEd25519(const unsigned char* data, size_t size, const unsigned char* signature,
                  size_t signatureSize, const unsigned char key[32]) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key, 32), &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!pkey || !ctx ||
        EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return 0;
    return EVP_DigestVerify(ctx.get(), signature, signatureSize, data, size) == 1 ? 1 : 0;
}

// The version and size at the start let a loader refuse a table it was not built for.
const ZorvekNetApi kApi = {
    ZORVEK_NET_API_VERSION, sizeof(ZorvekNetApi), &Transfer, &Sha256, &VerifyEd25519,
};

} // namespace

// Default visibility exports this one symbol, even when the module hides everything else.
extern "C" __attribute__((visibility("default"))) const ZorvekNetApi* zorvek_net_api(void) {
    return &kApi;
}
