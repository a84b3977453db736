/*
 * Checks a downloaded file's bytes against an announced SHA-256 digest and Ed25519 signature,
 * using the hash and verify functions of the update component's table. CheckFile maps the open
 * file once through CMapping, so the digest and every key's verification read the same bytes. The
 * digest and signature texts are checked before the component is loaded or the file is read, then
 * the digests are compared and the keys are tried in order. CheckFileAt opens a path for
 * CheckFile, and Sha256Hex reuses the mapping for the digest alone.
 */
#include "update/FileTrust.h"

#include "common/HexText.h"
#include "update/NetModule.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvek::update {

namespace {

// The vendor's release signing key (Ed25519, raw public key). Until the
// release signing is set up this is a placeholder whose private half was not
// kept: nothing verifies against it, so only a configured test key lets a
// download through.
constexpr const char* kVendorKey =
    "8004773c8cd787bab4c286010c3be29580636c2dcc78c9200f92dca490f48688";

// A read-only view of a whole regular file.
class CMapping {
public:
    explicit CMapping(int fd) {
        struct stat st {};
        // Directories, pipes and devices are refused, leaving Ok() false, because only a regular
        // file has a size that can be mapped.
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
            return;
        m_size = static_cast<std::size_t>(st.st_size);
        m_ok = true;
        // mmap rejects a length of zero, so an empty file is Ok with no mapping and Data() hands
        // out a non-null pointer with Size() 0.
        if (m_size == 0)
            return;
        // The mapping always starts at offset 0, whatever the descriptor's position, which is why
        // callers get the file read from its start.
        void* p = mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (p == MAP_FAILED) {
            m_ok = false;
            return;
        }
        m_data = static_cast<const unsigned char*>(p);
    }
    ~CMapping() {
        if (m_data)
            munmap(const_cast<unsigned char*>(m_data), m_size);
    }
    // A copy would unmap the same region twice.
    CMapping(const CMapping&) = delete;
    CMapping& operator=(const CMapping&) = delete;

    bool Ok() const { return m_ok; }
    const unsigned char* Data() const {
        return m_data ? m_data : reinterpret_cast<const unsigned char*>("");
    }
    std::size_t Size() const { return m_size; }

private:
    const unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_ok = false;
};

// The digest is 32 bytes. Any result from sha256 other than 1 gives an empty string, which then
// never equals a 64-digit announced digest.
std::string DigestHex(const ZorvekNetApi& api, const CMapping& file) {
    std::vector<uint8_t> digest(32);
    if (api.sha256(file.Data(), file.Size(), digest.data()) != 1)
        return {};
    return hex::Encode(digest);
}

// The signature's length is passed through unchanged; CheckFile has already required 64 bytes.
bool Verifies(const ZorvekNetApi& api, const CMapping& file, const std::vector<uint8_t>& signature,
              const PublicKey& key) {
    return api.verifyEd25519(file.Data(), file.Size(), signature.data(), signature.size(),
                             key.data()) == 1;
}

} // namespace

const char* TrustText(Trust trust) {
    switch (trust) {
    case Trust::kTrusted:
        return "digest and signature verified";
    case Trust::kUnreadable:
        return "the file cannot be read";
    case Trust::kMalformed:
        return "the announced digest or signature is malformed";
    case Trust::kDigestMismatch:
        return "the file's digest differs from the announced one";
    case Trust::kBadSignature:
        return "the signature does not verify";
    case Trust::kNoComponent: {
        const char* message = NetModuleMessage();
        // This uses the loader's recorded sentence when there is one, otherwise a fixed text.
        return *message ? message : "the update component could not be loaded";
    }
    }
    // Reached only for a value outside the enumeration.
    return "unknown";
}

PublicKey VendorKey() {
    PublicKey key{};
    ParsePublicKey(kVendorKey, key);
    return key;
}

bool ParsePublicKey(const std::string& text, PublicKey& key) {
    std::vector<uint8_t> bytes;
    // 64 hexadecimal digits decode to the key's 32 bytes; any other count is refused.
    if (!hex::Decode(text, bytes) || bytes.size() != key.size())
        return false;
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return true;
}

std::string Sha256Hex(int fd) {
    const ZorvekNetApi* api = NetApi();
    CMapping file(fd);
    return api && file.Ok() ? DigestHex(*api, file) : std::string();
}

Trust CheckFile(int fd, const std::string& sha256, const std::string& signature,
                const std::vector<PublicKey>& keys) {
    std::vector<uint8_t> digestBytes, signatureBytes;
    // The texts are checked first, so a malformed announcement is reported as kMalformed even when
    // the component cannot be loaded.
    if (!hex::Decode(sha256, digestBytes) || digestBytes.size() != 32 ||
        !hex::Decode(signature, signatureBytes) || signatureBytes.size() != 64)
        return Trust::kMalformed;
    const ZorvekNetApi* api = NetApi();
    if (!api)
        return Trust::kNoComponent;
    CMapping file(fd);
    if (!file.Ok())
        return Trust::kUnreadable;
    // The announced digest may be in either case, so the comparison ignores case.
    if (strcasecmp(DigestHex(*api, file).c_str(), sha256.c_str()) != 0)
        return Trust::kDigestMismatch;
    // The first key that verifies wins. With an empty key list the result is kBadSignature.
    for (const PublicKey& key : keys) {
        if (Verifies(*api, file, signatureBytes, key))
            return Trust::kTrusted;
    }
    return Trust::kBadSignature;
}

Trust CheckFileAt(const std::string& path, const std::string& sha256, const std::string& signature,
                  const std::vector<PublicKey>& keys) {
    // O_NOFOLLOW refuses a symbolic link as the last part of path, which is then reported as
    // kUnreadable.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return Trust::kUnreadable;
    Trust trust = CheckFile(fd, sha256, signature, keys);
    ::close(fd);
    return trust;
}

} // namespace zorvek::update
