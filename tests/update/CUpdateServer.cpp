/*
 * Runs the Python update server script as a child process that serves a fresh temporary folder,
 * and provides an Ed25519 key for signing test payloads. The constructor makes the folder, forks
 * the script with pipes on its stdin and stdout, and parses the first line the script prints as
 * JSON giving the port of each listener. The other server methods exchange data with the script
 * through files in that folder. The destructor closes the script's stdin, sends SIGTERM, waits for
 * the child and removes the folder.
 */
#include "tests/update/CUpdateServer.h"

#include "common/HexText.h"
#include "common/JsonFile.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <openssl/evp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zorvek::testing {

CUpdateServer::CUpdateServer() {
    char pattern[] = "/tmp/zorvek-update-XXXXXX";
    // On failure m_dir stays empty and m_pid stays -1, so Running() is false and the destructor
    // has nothing to remove.
    if (!mkdtemp(pattern))
        return;
    m_dir = pattern;
    std::filesystem::create_directories(m_dir + "/files");
    int in[2], out[2];
    // O_CLOEXEC keeps the pipe ends out of the executed script; the copies that dup2 makes on fds
    // 0 and 1 do not carry the flag.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
        return;
    const std::string script = std::string(ZORVEK_SOURCE_DIR) + "/tests/update/update_server.py";
    m_pid = fork();
    if (m_pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        execlp("python3", "python3", script.c_str(), "--dir", m_dir.c_str(), nullptr);
        // The child leaves with 127 when python3 cannot be executed.
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    // The parent keeps only the write end of the child's stdin; closing it in the destructor gives
    // the script end-of-file.
    m_stdin = in[1];
    std::string line;
    char c;
    // Reading byte by byte up to the first newline blocks until the script prints its ports. An
    // early end of file leaves a text that is not a JSON object, so Running() is false.
    while (read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    close(out[0]);
    m_ports = json::ParseJsonText(line);
}

CUpdateServer::~CUpdateServer() {
    if (m_stdin >= 0)
        close(m_stdin);
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        // Waits for the child so that no zombie process is left.
        waitpid(m_pid, nullptr, 0);
    }
    if (!m_dir.empty())
        std::filesystem::remove_all(m_dir);
}

std::string CUpdateServer::Url(const char* listener) const {
    const std::string scheme = std::string(listener) == "plain" ? "http" : "https";
    return scheme + "://127.0.0.1:" + std::to_string(m_ports[listener].asInt());
}

void CUpdateServer::SetAnswers(const Json::Value& answers) const {
    // The answers reach the running script as answers.json in the shared folder.
    json::SaveJsonFile(m_dir + "/answers.json", answers);
}

void CUpdateServer::AddFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(m_dir + "/files/" + name, std::ios::binary) << bytes;
}

Json::Value CUpdateServer::LastRequest() const {
    return json::LoadJsonFile(m_dir + "/last-request.json");
}

// Each signer generates a new Ed25519 key pair.
CTestSigner::CTestSigner() : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {}

CTestSigner::~CTestSigner() {
    EVP_PKEY_free(static_cast<EVP_PKEY*>(m_key));
}

std::string CTestSigner::PublicHex() const {
    // A raw Ed25519 public key is 32 bytes, which gives 64 hex characters.
    std::vector<uint8_t> key(32);
    size_t length = key.size();
    EVP_PKEY_get_raw_public_key(static_cast<EVP_PKEY*>(m_key), key.data(), &length);
    return hex::Encode(key);
}

std::string CTestSigner::SignHex(const std::string& bytes) const {
    // An Ed25519 signature is 64 bytes.
    std::vector<uint8_t> signature(64);
    size_t length = signature.size();
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // No digest is passed, because Ed25519 signs the whole message in one EVP_DigestSign call.
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, static_cast<EVP_PKEY*>(m_key));
    EVP_DigestSign(ctx, signature.data(), &length,
                   reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    EVP_MD_CTX_free(ctx);
    return hex::Encode(signature);
}

// Static, because hashing needs no key; the result is 32 bytes, or 64 hex characters.
std::string CTestSigner::Sha256Hex(const std::string& bytes) {
    std::vector<uint8_t> digest(32);
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return hex::Encode(digest);
}

} // namespace zorvek::testing
