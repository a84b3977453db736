#pragma once

#include <json/json.h>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zorvek::testing {

// The tests' HTTPS update server (update_server.py) on 127.0.0.1 with a
// certificate authority made for the run, in a temporary folder; stopped
// and removed when the object goes.
class CUpdateServer {
public:
    CUpdateServer();
    ~CUpdateServer();
    CUpdateServer(const CUpdateServer&) = delete;
    CUpdateServer& operator=(const CUpdateServer&) = delete;

    bool Running() const { return m_pid > 0 && m_ports.isObject(); }
    // "https://127.0.0.1:PORT" of a listener: good, wronghost, selfsigned,
    // silent ("https://" too) or plain ("http://").
    std::string Url(const char* listener = "good") const;
    std::string CaFile() const { return m_dir + "/ca.pem"; }
    const std::string& Dir() const { return m_dir; }
    // The answers by app key (see update_server.py).
    void SetAnswers(const Json::Value& answers) const;
    void AddFile(const std::string& name, const std::string& bytes) const;
    // The last POST as the server saw it: "path", "body", "headers".
    Json::Value LastRequest() const;

private:
    std::string m_dir;
    pid_t m_pid = -1;
    int m_stdin = -1;
    Json::Value m_ports;
};

// An Ed25519 signing key made for the run.
class CTestSigner {
public:
    CTestSigner();
    ~CTestSigner();
    CTestSigner(const CTestSigner&) = delete;
    CTestSigner& operator=(const CTestSigner&) = delete;

    std::string PublicHex() const;
    std::string SignHex(const std::string& bytes) const;
    static std::string Sha256Hex(const std::string& bytes);

private:
    void* m_key = nullptr; // EVP_PKEY
};

} // namespace zorvek::testing
