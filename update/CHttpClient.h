#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace zorvek::update {

// Why the last request or download of a client failed.
enum class HttpError : int {
    kNone = 0,
    kEmptyUrl = 3,   // a URL of at most one character
    kBadMethod = 87, // neither GET nor POST
    kNotHttps = 100, // the URL (or a redirect) is not HTTPS
    kNoConnection,   // the host could not be resolved or reached
    kCertificate,    // the server's certificate or host name did not verify
    kTimeout,        // connecting took too long, or the server went silent
    kHttpStatus,     // the answer's status was not 2xx (LastStatus tells it)
    kTooLarge,       // the answer is larger than the caller's bound
    kShort,          // the download ended before its announced length
    kCancelled,      // the caller's cancel flag was raised
    kFile,           // the download's file could not be written
    kTransfer,       // any other failure of the transfer
    kNoComponent,    // the update component (libcurl's side) could not be loaded
};

// A short English text of error; for kNoComponent the loader's whole
// message ("The update component could not be loaded: ...").
const char* HttpErrorText(HttpError error);

// What the client sends and how long it waits. ResetHttpClient restores
// these defaults.
struct HttpSettings {
    std::string userAgent = "ZORVEK Z8 PRO for Linux";
    long connectTimeoutMs = 60000; // resolving the host, connecting and the TLS handshake
    long receiveTimeoutMs = 30000; // silence of the server while a request is answered
    long stallTimeoutMs = 30000;   // silence of the server during a download
    // A file of trusted authorities used instead of the system's (the tests'
    // authority); empty: the system's store.
    std::string caFile;
    int maxRedirects = 5;
};

// Raised by another thread to end a request or download within about 50 ms.
class CCancel {
public:
    void Cancel() { m_cancelled.store(true); }
    void Reset() { m_cancelled.store(false); }
    bool IsCancelled() const { return m_cancelled.load(); }

private:
    std::atomic<bool> m_cancelled{false};
};

// A small synchronous HTTPS client on libcurl for the update feature; the
// transfers run in the update component (NetModule.h), loaded on the first
// request.
// Certificates and host names are always verified; only HTTPS is spoken,
// redirects included (at most maxRedirects); the usual proxy environment
// variables (https_proxy, no_proxy, ...) are honoured. One object per
// thread; different objects may work at the same time.
class CHttpClient {
public:
    static constexpr const char* kNoConnection = "NO_LINK_SERVER";
    // Progress of a download: bytes in total (-1 when the server did not
    // announce a length) and bytes done.
    using Progress = std::function<void(double total, double done)>;

    CHttpClient();

    // Restores the default settings and clears the last error.
    void ResetHttpClient();
    HttpSettings& Settings() { return m_settings; }
    HttpError GetHttpClientError() const { return m_error; }
    // The HTTP status of the last answer (0 when none arrived).
    long LastStatus() const { return m_status; }
    // The cancel flag looked at while a transfer runs (null: none).
    void SetCancel(const CCancel* cancel) { m_cancel = cancel; }

    // Sends method ("GET" or "POST", any case) to url with bodyLength bytes
    // of body (form-encoded) and reads the answer into answer, at most
    // answerSize - 1 bytes, always followed by a zero byte. Returns the
    // number of answer bytes; -1 for a bad method (error kBadMethod) or URL
    // (kEmptyUrl); 0 when the request failed in any way (no connection,
    // certificate, timeout, a status other than 2xx, an answer that does not
    // fit, cancelled, the update component not loaded): answer then holds
    // "NO_LINK_SERVER" and the error says why.
    int HttpRequest(const std::string& method, const std::string& url, const char* body,
                    std::size_t bodyLength, char* answer, std::size_t answerSize);

    // Downloads url into filePath (created with mode 0600, replaced when it
    // exists), reporting progress. True when the whole file arrived with a
    // 2xx status; on any failure (status, a short or stalled transfer, more
    // than maxBytes, cancelled, the update component not loaded) the partial
    // file is removed and false is returned with the error set.
    bool DownloadFile(const std::string& url, const std::string& filePath, const Progress& progress,
                      std::uint64_t maxBytes);

private:
    HttpSettings m_settings;
    HttpError m_error = HttpError::kNone;
    long m_status = 0;
    const CCancel* m_cancel = nullptr;
};

} // namespace zorvek::update
