/*
 * Runs HTTPS GET and POST requests and file downloads through a separately loaded network
 * component reached by NetApi. HttpRequest and DownloadFile check their input, fill in a request
 * and pass a Sink that receives the answer's bytes. Transfer adds the shared settings and the C
 * callbacks, runs the transfer and turns the component's code into an HttpError. Each call records
 * its outcome in m_error and m_status for the caller to read afterwards, and HttpErrorText gives
 * the text of a code.
 */
#include "update/CHttpClient.h"

#include "common/Log.h"
#include "update/NetModule.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <strings.h>
#include <unistd.h>

namespace zorvek::update {

namespace {

constexpr const char* kLog = "http";

// The component's codes are HttpError's own.
static_assert(static_cast<int>(HttpError::kNotHttps) == ZORVEK_NET_NOT_HTTPS);
static_assert(static_cast<int>(HttpError::kNoConnection) == ZORVEK_NET_NO_CONNECTION);
static_assert(static_cast<int>(HttpError::kCertificate) == ZORVEK_NET_CERTIFICATE);
static_assert(static_cast<int>(HttpError::kTimeout) == ZORVEK_NET_TIMEOUT);
static_assert(static_cast<int>(HttpError::kHttpStatus) == ZORVEK_NET_HTTP_STATUS);
static_assert(static_cast<int>(HttpError::kTooLarge) == ZORVEK_NET_TOO_LARGE);
static_assert(static_cast<int>(HttpError::kShort) == ZORVEK_NET_SHORT);
static_assert(static_cast<int>(HttpError::kCancelled) == ZORVEK_NET_CANCELLED);
static_assert(static_cast<int>(HttpError::kTransfer) == ZORVEK_NET_TRANSFER);

bool IsHttps(const std::string& url) {
    return url.size() > 8 && strncasecmp(url.c_str(), "https://", 8) == 0;
}

void WriteMarker(char* answer, std::size_t size) {
    if (!answer || size == 0)
        return;
    // The marker is cut to fit answer and always ends in a NUL; with size 1 only the terminator is
    // written.
    std::size_t n = std::min(size - 1, std::strlen(CHttpClient::kNoConnection));
    std::memcpy(answer, CHttpClient::kNoConnection, n);
    answer[n] = '\0';
}

bool Is2xx(long status) {
    return status >= 200 && status < 300;
}

// Takes the answer's bytes; an HttpError code (kNone to go on).
using Sink =
    std::function<HttpError(const char* data, std::size_t size, long status, std::int64_t total)>;

// Bridges the component's C callbacks to the C++ sink and the cancel flag. Its address is passed
// as request.user, and it lives on Transfer's stack, so it lasts only until Transfer returns.
struct TransferCalls {
    const CCancel* cancel;
    Sink* sink;

    static int Cancelled(void* user) {
        const CCancel* cancel = static_cast<TransferCalls*>(user)->cancel;
        return cancel && cancel->IsCancelled() ? 1 : 0;
    }
    static int Take(void* user, const char* data, std::size_t size, long status,
                    std::int64_t total) {
        // The HttpError goes back as its int code; any code other than kNone tells the component
        // to stop with that error.
        return static_cast<int>(
            (*static_cast<TransferCalls*>(user)->sink)(data, size, status, total));
    }
};

// One request through the update component; kNoComponent when it cannot be
// loaded.
HttpError Transfer(const HttpSettings& settings, const CCancel* cancel, ZorvekNetRequest request,
                   Sink sink, long& status) {
    // Reset first, so a component that cannot be loaded leaves the status at 0.
    status = 0;
    const ZorvekNetApi* api = NetApi();
    if (!api)
        return HttpError::kNoComponent;
    TransferCalls calls{cancel, &sink};
    request.userAgent = settings.userAgent.c_str();
    request.caFile = settings.caFile.c_str();
    request.connectTimeoutMs = settings.connectTimeoutMs;
    request.maxRedirects = settings.maxRedirects;
    request.user = &calls;
    request.cancelled = &TransferCalls::Cancelled;
    request.sink = &TransferCalls::Take;
    ZorvekNetResult result{};
    api->transfer(&request, &result);
    status = result.status;
    if (result.detail[0] != '\0')
        ZLOG_DEBUG(kLog, "transfer failed: %s", result.detail);
    // The static_asserts above keep this cast correct for the codes both sides share.
    return static_cast<HttpError>(result.error);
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
    case HttpError::kNoComponent: {
        const char* message = NetModuleMessage();
        // Prefers the loader's own message; an empty one falls back to the fixed text.
        return *message ? message : "the update component could not be loaded";
    }
    }
    return "unknown error";
}

CHttpClient::CHttpClient() = default;

void CHttpClient::ResetHttpClient() {
    m_settings = HttpSettings{};
    m_error = HttpError::kNone;
    m_status = 0;
}

int CHttpClient::HttpRequest(const std::string& method, const std::string& url, const char* body,
                             std::size_t bodyLength, char* answer, std::size_t answerSize) {
    m_status = 0;
    // Method names compare without regard to case; only GET and POST are accepted.
    const bool post = strcasecmp(method.c_str(), "POST") == 0;
    if (!post && strcasecmp(method.c_str(), "GET") != 0) {
        m_error = HttpError::kBadMethod;
        return -1;
    }
    if (url.size() <= 1) {
        m_error = HttpError::kEmptyUrl;
        return -1;
    }
    // These input errors return -1 and leave answer untouched. From the scheme check on, failures
    // return 0 with the marker text in answer.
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
    static const char* const kHeaders[] = {"Content-Type: application/x-www-form-urlencoded",
                                           "Accept: application/prs.Noviq.v1+json",
                                           "Expect:", nullptr};
    ZorvekNetRequest request{};
    request.url = url.c_str();
    request.headers = kHeaders;
    if (post) {
        // A null body posts nothing, whatever bodyLength says; a GET sends no body at all.
        request.body = body ? body : "";
        request.bodyLength = body ? bodyLength : 0;
    }
    request.silenceMs = m_settings.receiveTimeoutMs;
    std::size_t used = 0;
    Sink sink = [&](const char* data, std::size_t size, long, std::int64_t) {
        // One byte stays free for the terminator. With answerSize 10 and 6 bytes used, a 4-byte
        // chunk exceeds the 3 bytes left and stops the transfer as kTooLarge. The status is
        // checked after the transfer, not here.
        if (size > answerSize - 1 - used)
            return HttpError::kTooLarge;
        std::memcpy(answer + used, data, size);
        used += size;
        return HttpError::kNone;
    };
    m_error = Transfer(m_settings, m_cancel, request, sink, m_status);
    // A transfer that completed still fails on a non-2xx status, for example 404 or 304.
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
    // O_TRUNC replaces any earlier content, and O_NOFOLLOW refuses a symbolic link as the last
    // path component. A newly created file is readable and writable by its owner only.
    int fd = ::open(filePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        ZLOG_WARN(kLog, "cannot write %s: %s", filePath.c_str(), std::strerror(errno));
        m_error = HttpError::kFile;
        return false;
    }
    ZorvekNetRequest request{};
    request.url = url.c_str();
    request.silenceMs = m_settings.stallTimeoutMs;
    // The component's limit is signed, so larger values are clamped; the sink below still checks
    // against the unclamped maxBytes.
    request.maxBytes = static_cast<std::int64_t>(
        std::min<std::uint64_t>(maxBytes, std::numeric_limits<std::int64_t>::max()));
    std::uint64_t done = 0;
    Sink sink = [&](const char* data, std::size_t size, long status, std::int64_t total) {
        // The bytes of a non-2xx answer never reach the file.
        if (!Is2xx(status))
            return HttpError::kHttpStatus;
        // The check is written as a subtraction so that done + size cannot overflow; a maxBytes of
        // 0 rejects any data.
        if (size > maxBytes - done)
            return HttpError::kTooLarge;
        for (std::size_t written = 0; written < size;) {
            ssize_t n = ::write(fd, data + written, size - written);
            // A write interrupted by a signal is retried; a zero or failed write ends the transfer
            // as kFile.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return HttpError::kFile;
            written += static_cast<std::size_t>(n);
        }
        done += size;
        if (progress)
            progress(static_cast<double>(total), static_cast<double>(done));
        return HttpError::kNone;
    };
    m_error = Transfer(m_settings, m_cancel, request, sink, m_status);
    if (m_error == HttpError::kNone && !Is2xx(m_status))
        m_error = HttpError::kHttpStatus;
    // The file is closed on every path after the transfer; a failed close counts only when nothing
    // failed before it.
    const bool closed = ::close(fd) == 0;
    if (m_error == HttpError::kNone && !closed)
        m_error = HttpError::kFile;
    // Any failure, cancellation included, removes the partly written file.
    if (m_error != HttpError::kNone) {
        ZLOG_DEBUG(kLog, "download %s: %s (status %ld)", url.c_str(), HttpErrorText(m_error),
                   m_status);
        ::unlink(filePath.c_str());
        return false;
    }
    return true;
}

} // namespace zorvek::update
