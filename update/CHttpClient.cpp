#include "update/CHttpClient.h"

#include "common/Log.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <curl/curl.h>
#include <fcntl.h>
#include <mutex>
#include <strings.h>
#include <unistd.h>

namespace zorvek::update {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kLog = "http";
constexpr int kPollMs = 50; // how often a transfer looks at its cancel flag and its clocks

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttps(const std::string& url) {
    return url.size() > 8 && strncasecmp(url.c_str(), "https://", 8) == 0;
}

void WriteMarker(char* answer, std::size_t size) {
    if (!answer || size == 0)
        return;
    std::size_t n = std::min(size - 1, std::strlen(CHttpClient::kNoConnection));
    std::memcpy(answer, CHttpClient::kNoConnection, n);
    answer[n] = '\0';
}

HttpError ErrorOf(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return HttpError::kNone;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HttpError::kNotHttps;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return HttpError::kNoConnection;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return HttpError::kCertificate;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::kTimeout;
    case CURLE_HTTP_RETURNED_ERROR:
        return HttpError::kHttpStatus;
    case CURLE_PARTIAL_FILE:
        return HttpError::kShort;
    case CURLE_FILESIZE_EXCEEDED:
        return HttpError::kTooLarge;
    default:
        return HttpError::kTransfer;
    }
}

// One transfer on a multi handle, driven in steps of kPollMs so that the
// cancel flag and the silence of the server are looked at often.
class CTransfer {
public:
    // Takes the received bytes; false ends the transfer with error.
    using Sink = std::function<bool(const char* data, std::size_t size, HttpError& error)>;

    CTransfer(const HttpSettings& settings, const CCancel* cancel, long silenceMs)
        : m_settings(settings), m_cancel(cancel), m_silenceMs(silenceMs) {
        GlobalInit();
        m_easy = curl_easy_init();
        m_multi = curl_multi_init();
    }
    ~CTransfer() {
        if (m_multi && m_easy)
            curl_multi_remove_handle(m_multi, m_easy);
        if (m_headers)
            curl_slist_free_all(m_headers);
        if (m_easy)
            curl_easy_cleanup(m_easy);
        if (m_multi)
            curl_multi_cleanup(m_multi);
    }
    CTransfer(const CTransfer&) = delete;
    CTransfer& operator=(const CTransfer&) = delete;

    CURL* Easy() { return m_easy; }
    void AddHeader(const char* line) { m_headers = curl_slist_append(m_headers, line); }

    // Runs the transfer; the error of the outcome (kNone on success).
    HttpError Run(const std::string& url, Sink sink, long& status) {
        status = 0;
        if (!m_easy || !m_multi)
            return HttpError::kTransfer;
        m_sink = std::move(sink);
        Configure(url);
        if (curl_multi_add_handle(m_multi, m_easy) != CURLM_OK)
            return HttpError::kTransfer;
        const HttpError error = Drive();
        curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
        return error;
    }

private:
    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<CTransfer*>(user);
        self->m_lastActivity = Clock::now();
        const std::size_t length = size * count;
        if (!self->m_sink(data, length, self->m_sinkError))
            return length == 0 ? 1 : 0; // anything but length ends the transfer
        return length;
    }
    static std::size_t OnHeader(char*, std::size_t size, std::size_t count, void* user) {
        static_cast<CTransfer*>(user)->m_lastActivity = Clock::now();
        return size * count;
    }

    void Configure(const std::string& url) {
        curl_easy_setopt(m_easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(m_easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(m_easy, CURLOPT_MAXREDIRS, static_cast<long>(m_settings.maxRedirects));
        curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!m_settings.caFile.empty())
            curl_easy_setopt(m_easy, CURLOPT_CAINFO, m_settings.caFile.c_str());
        curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT_MS, m_settings.connectTimeoutMs);
        curl_easy_setopt(m_easy, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(m_easy, CURLOPT_USERAGENT, m_settings.userAgent.c_str());
        curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &CTransfer::OnData);
        curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &CTransfer::OnHeader);
        curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
        if (m_headers)
            curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_headers);
    }

    HttpError Drive() {
        bool connected = false;
        const Clock::time_point start = Clock::now();
        m_lastActivity = start;
        for (;;) {
            int running = 0;
            if (curl_multi_perform(m_multi, &running) != CURLM_OK)
                return HttpError::kTransfer;
            if (running == 0)
                break;
            if (m_cancel && m_cancel->IsCancelled())
                return HttpError::kCancelled;
            const Clock::time_point now = Clock::now();
            if (!connected) {
                curl_off_t tls = 0;
                curl_easy_getinfo(m_easy, CURLINFO_APPCONNECT_TIME_T, &tls);
                if (tls > 0) {
                    connected = true;
                    m_lastActivity = now;
                } else if (now - start > std::chrono::milliseconds(m_settings.connectTimeoutMs)) {
                    return HttpError::kTimeout;
                }
            } else if (now - m_lastActivity > std::chrono::milliseconds(m_silenceMs)) {
                return HttpError::kTimeout;
            }
            curl_multi_poll(m_multi, nullptr, 0, kPollMs, nullptr);
        }
        int left = 0;
        CURLcode code = CURLE_OK;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            if (message->msg == CURLMSG_DONE)
                code = message->data.result;
        }
        if (code == CURLE_WRITE_ERROR && m_sinkError != HttpError::kNone)
            return m_sinkError;
        if (code != CURLE_OK)
            ZLOG_DEBUG(kLog, "transfer failed: %s", curl_easy_strerror(code));
        return ErrorOf(code);
    }

    const HttpSettings& m_settings;
    const CCancel* m_cancel;
    long m_silenceMs;
    CURL* m_easy = nullptr;
    CURLM* m_multi = nullptr;
    curl_slist* m_headers = nullptr;
    Sink m_sink;
    HttpError m_sinkError = HttpError::kNone;
    Clock::time_point m_lastActivity;
};

bool Is2xx(long status) {
    return status >= 200 && status < 300;
}

} // namespace

const char* HttpErrorText(HttpError error) {
    switch (error) {
    case HttpError::kNone:
        return "no error";
    case HttpError::kEmptyUrl:
        return "no URL";
    case HttpError::kBadMethod:
        return "unsupported method";
    case HttpError::kNotHttps:
        return "not an HTTPS address";
    case HttpError::kNoConnection:
        return "the server cannot be reached";
    case HttpError::kCertificate:
        return "the server's certificate did not verify";
    case HttpError::kTimeout:
        return "the server did not answer in time";
    case HttpError::kHttpStatus:
        return "the server answered with an error status";
    case HttpError::kTooLarge:
        return "the answer is too large";
    case HttpError::kShort:
        return "the transfer ended early";
    case HttpError::kCancelled:
        return "cancelled";
    case HttpError::kFile:
        return "the file could not be written";
    case HttpError::kTransfer:
        return "the transfer failed";
    }
    return "unknown error";
}

CHttpClient::CHttpClient() {
    GlobalInit();
}

void CHttpClient::ResetHttpClient() {
    m_settings = HttpSettings{};
    m_error = HttpError::kNone;
    m_status = 0;
}

int CHttpClient::HttpRequest(const std::string& method, const std::string& url, const char* body,
                             std::size_t bodyLength, char* answer, std::size_t answerSize) {
    m_status = 0;
    const bool post = strcasecmp(method.c_str(), "POST") == 0;
    if (!post && strcasecmp(method.c_str(), "GET") != 0) {
        m_error = HttpError::kBadMethod;
        return -1;
    }
    if (url.size() <= 1) {
        m_error = HttpError::kEmptyUrl;
        return -1;
    }
    if (!answer || answerSize == 0) {
        m_error = HttpError::kTooLarge;
        return -1;
    }
    answer[0] = '\0';
    if (!IsHttps(url)) {
        m_error = HttpError::kNotHttps;
        WriteMarker(answer, answerSize);
        return 0;
    }
    CTransfer transfer(m_settings, m_cancel, m_settings.receiveTimeoutMs);
    transfer.AddHeader("Content-Type: application/x-www-form-urlencoded");
    transfer.AddHeader("Accept: application/prs.Noviq.v1+json");
    transfer.AddHeader("Expect:");
    if (post) {
        curl_easy_setopt(transfer.Easy(), CURLOPT_POST, 1L);
        curl_easy_setopt(transfer.Easy(), CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(body ? bodyLength : 0));
        curl_easy_setopt(transfer.Easy(), CURLOPT_POSTFIELDS, body ? body : "");
    } else {
        curl_easy_setopt(transfer.Easy(), CURLOPT_HTTPGET, 1L);
    }
    std::size_t used = 0;
    auto sink = [&](const char* data, std::size_t size, HttpError& error) {
        if (size > answerSize - 1 - used) {
            error = HttpError::kTooLarge;
            return false;
        }
        std::memcpy(answer + used, data, size);
        used += size;
        return true;
    };
    m_error = transfer.Run(url, sink, m_status);
    if (m_error == HttpError::kNone && !Is2xx(m_status))
        m_error = HttpError::kHttpStatus;
    if (m_error != HttpError::kNone) {
        ZLOG_DEBUG(kLog, "%s %s: %s (status %ld)", method.c_str(), url.c_str(),
                   HttpErrorText(m_error), m_status);
        WriteMarker(answer, answerSize);
        return 0;
    }
    answer[used] = '\0';
    return static_cast<int>(used);
}

bool CHttpClient::DownloadFile(const std::string& url, const std::string& filePath,
                               const Progress& progress, std::uint64_t maxBytes) {
    m_status = 0;
    if (url.size() <= 1) {
        m_error = HttpError::kEmptyUrl;
        return false;
    }
    if (!IsHttps(url)) {
        m_error = HttpError::kNotHttps;
        return false;
    }
    int fd = ::open(filePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        ZLOG_WARN(kLog, "cannot write %s: %s", filePath.c_str(), std::strerror(errno));
        m_error = HttpError::kFile;
        return false;
    }
    CTransfer transfer(m_settings, m_cancel, m_settings.stallTimeoutMs);
    curl_easy_setopt(transfer.Easy(), CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(transfer.Easy(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    std::uint64_t done = 0;
    auto sink = [&](const char* data, std::size_t size, HttpError& error) {
        long status = 0;
        curl_easy_getinfo(transfer.Easy(), CURLINFO_RESPONSE_CODE, &status);
        if (!Is2xx(status)) {
            error = HttpError::kHttpStatus;
            return false;
        }
        if (size > maxBytes - done) {
            error = HttpError::kTooLarge;
            return false;
        }
        for (std::size_t written = 0; written < size;) {
            ssize_t n = ::write(fd, data + written, size - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                error = HttpError::kFile;
                return false;
            }
            written += static_cast<std::size_t>(n);
        }
        done += size;
        if (progress) {
            curl_off_t total = -1;
            curl_easy_getinfo(transfer.Easy(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
            progress(static_cast<double>(total), static_cast<double>(done));
        }
        return true;
    };
    m_error = transfer.Run(url, sink, m_status);
    if (m_error == HttpError::kNone && !Is2xx(m_status))
        m_error = HttpError::kHttpStatus;
    const bool closed = ::close(fd) == 0;
    if (m_error == HttpError::kNone && !closed)
        m_error = HttpError::kFile;
    if (m_error != HttpError::kNone) {
        ZLOG_DEBUG(kLog, "download %s: %s (status %ld)", url.c_str(), HttpErrorText(m_error),
                   m_status);
        ::unlink(filePath.c_str());
        return false;
    }
    return true;
}

} // namespace zorvek::update
