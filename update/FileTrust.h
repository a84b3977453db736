#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Whether a downloaded file is the one the vendor published: its SHA-256
// digest and an Ed25519 signature of its bytes, made with the vendor's
// signing key (OpenSSL's EVP in the update component, NetModule.h; the
// program carries the public keys).
namespace zorvek::update {

using PublicKey = std::array<std::uint8_t, 32>;

enum class Trust : int {
    kTrusted = 0,
    kUnreadable,     // the file cannot be read
    kMalformed,      // the digest or signature text is not what it must be
    kDigestMismatch, // the file's digest is not the announced one
    kBadSignature,   // no key of the list verifies the signature
    kNoComponent,    // the update component (OpenSSL's side) could not be loaded
};

const char* TrustText(Trust trust);

// The vendor's public signing key.
PublicKey VendorKey();

// Reads a key of 64 hexadecimal digits; false when text is not one.
bool ParsePublicKey(const std::string& text, PublicKey& key);

// The SHA-256 digest of the file open at fd (read from its start), as 64
// lower-case hexadecimal digits; empty when it cannot be read (or the update
// component cannot be loaded).
std::string Sha256Hex(int fd);

// Checks the file open at fd against the announced digest (64 hexadecimal
// digits, either case) and signature (128 hexadecimal digits) with keys.
// The file is read from its start; fd stays open.
Trust CheckFile(int fd, const std::string& sha256, const std::string& signature,
                const std::vector<PublicKey>& keys);
// The same for the file at path.
Trust CheckFileAt(const std::string& path, const std::string& sha256, const std::string& signature,
                  const std::vector<PublicKey>& keys);

} // namespace zorvek::update
