/*
 * Runs one HTTPS request on a libcurl multi handle. The constructor makes the handles and the
 * header list, and Run configures the easy handle and hands it to Drive. Drive alternates
 * curl_multi_perform and a 50 ms poll, checking the cancel callback, the connect deadline and the
 * server's silence on each pass. OnData passes each body piece to the request's sink, and OnHeader
 * only records activity. The request is held by reference, so it and its strings must outlive Run.
 */
#include "update/net/CTransfer.h"

#include <cstdio>
#include <mutex>

namespace zorvek::net {

namespace {

constexpr int kPollMs = 50; // how often a transfer looks at its cancel flag and its clocks

// curl_global_init must not run concurrently with itself, and transfers may start on several
// threads, so call_once runs it once per process.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Any code not listed falls through to ZORVEK_NET_TRANSFER.
int ErrorOf(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return ZORVEK_NET_OK;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return ZORVEK_NET_NOT_HTTPS;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return ZORVEK_NET_NO_CONNECTION;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return ZORVEK_NET_CERTIFICATE;
    case CURLE_OPERATION_TIMEDOUT:
        return ZORVEK_NET_TIMEOUT;
    case CURLE_HTTP_RETURNED_ERROR:
        return ZORVEK_NET_HTTP_STATUS;
    case CURLE_PARTIAL_FILE:
        return ZORVEK_NET_SHORT;
    case CURLE_FILESIZE_EXCEEDED:
        return ZORVEK_NET_TOO_LARGE;
    default:
        return ZORVEK_NET_TRANSFER;
    }
}

} // namespace

// If either init fails, its handle stays null and Run reports ZORVEK_NET_TRANSFER without sending
// anything.
CTransfer::CTransfer(const ZorvekNetRequest& request) : m_request(request) {
    GlobalInit();
    m_easy = curl_easy_init();
    m_multi = curl_multi_init();
    for (const char* const* line = request.headers; line && *line; ++line)
        m_headers = curl_slist_append(m_headers, *line);
}

// The easy handle is taken off the multi handle before either is freed. The header list is freed
// only after that, since the easy handle points at it.
CTransfer::~CTransfer() {
    if (m_multi && m_easy)
        curl_multi_remove_handle(m_multi, m_easy);
    if (m_headers)
        curl_slist_free_all(m_headers);
    if (m_easy)
        curl_easy_cleanup(m_easy);
    if (m_multi)
        curl_multi_cleanup(m_multi);
}

// The result is preset to a failure with status 0, so each early return still leaves it filled.
void CTransfer::Run(ZorvekNetResult& result) {
    result.error = ZORVEK_NET_TRANSFER;
    result.status = 0;
    result.detail[0] = '\0';
    if (!m_easy || !m_multi || !m_request.url || !m_request.sink)
        return;
    Configure();
    if (curl_multi_add_handle(m_multi, m_easy) != CURLM_OK)
        return;
    result.error = Drive(result);
    // The status is read even after a failure; it stays 0 when no answer arrived.
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &result.status);
}

// Returning any count other than length makes libcurl stop with CURLE_WRITE_ERROR, which Drive
// turns back into the sink's code. A zero-length piece returns 1, because 0 would equal length.
std::size_t CTransfer::OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* self = static_cast<CTransfer*>(user);
    self->m_lastActivity = Clock::now();
    const std::size_t length = size * count;
    long status = 0;
    curl_off_t total = -1;
    curl_easy_getinfo(self->m_easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(self->m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    const ZorvekNetRequest& request = self->m_request;
    self->m_sinkError = request.sink(request.user, data, length, status, total);
    if (self->m_sinkError != ZORVEK_NET_OK)
        return length == 0 ? 1 : 0; // anything but length ends the transfer
    return length;
}

// Headers count as activity, so the silence clock also restarts while headers arrive.
std::size_t CTransfer::OnHeader(char*, std::size_t size, std::size_t count, void* user) {
    static_cast<CTransfer*>(user)->m_lastActivity = Clock::now();
    return size * count;
}

// Limiting both the first request and redirects to "https" makes any other scheme end in
// CURLE_UNSUPPORTED_PROTOCOL, which maps to NOT_HTTPS. FAILONERROR turns a status of 400 or more
// into HTTP_STATUS. NOSIGNAL keeps libcurl from using signals on worker threads.
void CTransfer::Configure() {
    const ZorvekNetRequest& r = m_request;
    curl_easy_setopt(m_easy, CURLOPT_URL, r.url);
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(m_easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(m_easy, CURLOPT_MAXREDIRS, r.maxRedirects);
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (r.caFile && *r.caFile)
        curl_easy_setopt(m_easy, CURLOPT_CAINFO, r.caFile);
    curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT_MS, r.connectTimeoutMs);
    curl_easy_setopt(m_easy, CURLOPT_FAILONERROR, 1L);
    if (r.userAgent)
        curl_easy_setopt(m_easy, CURLOPT_USERAGENT, r.userAgent);
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &CTransfer::OnData);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &CTransfer::OnHeader);
    curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
    if (m_headers)
        curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_headers);
    if (r.body) {
        curl_easy_setopt(m_easy, CURLOPT_POST, 1L);
        curl_easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(r.bodyLength));
        // libcurl keeps only the pointer to the POST body, so the body must stay valid until Run
        // returns.
        curl_easy_setopt(m_easy, CURLOPT_POSTFIELDS, r.body);
    } else {
        curl_easy_setopt(m_easy, CURLOPT_HTTPGET, 1L);
    }
    // An announced length above maxBytes ends the transfer with CURLE_FILESIZE_EXCEEDED, which
    // maps to TOO_LARGE. A value of 0 leaves the size unbounded.
    if (r.maxBytes > 0)
        curl_easy_setopt(m_easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
}

// Two clocks apply here. Until APPCONNECT_TIME_T becomes positive (the TLS handshake is done), the
// time since start is checked against connectTimeoutMs. After that, the time since the last data
// or header is checked against silenceMs. With 60000 and 30000, a handshake unfinished after 60 s,
// or 30 s without bytes after it, ends with TIMEOUT.
int CTransfer::Drive(ZorvekNetResult& result) {
    bool connected = false;
    const Clock::time_point start = Clock::now();
    m_lastActivity = start;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(m_multi, &running) != CURLM_OK)
            return ZORVEK_NET_TRANSFER;
        if (running == 0)
            break;
        if (m_request.cancelled && m_request.cancelled(m_request.user))
            return ZORVEK_NET_CANCELLED;
        const Clock::time_point now = Clock::now();
        if (!connected) {
            curl_off_t tls = 0;
            curl_easy_getinfo(m_easy, CURLINFO_APPCONNECT_TIME_T, &tls);
            if (tls > 0) {
                connected = true;
                // The silence clock starts at the handshake, so time spent connecting does not
                // count against silenceMs.
                m_lastActivity = now;
            } else if (now - start > std::chrono::milliseconds(m_request.connectTimeoutMs)) {
                return ZORVEK_NET_TIMEOUT;
            }
        } else if (now - m_lastActivity > std::chrono::milliseconds(m_request.silenceMs)) {
            return ZORVEK_NET_TIMEOUT;
        }
        // The poll waits up to 50 ms or until a socket is ready, which bounds how late a cancel or
        // timeout is noticed.
        curl_multi_poll(m_multi, nullptr, 0, kPollMs, nullptr);
    }
    int left = 0;
    CURLcode code = CURLE_OK;
    // Once nothing runs, the DONE message carries the transfer's final CURLcode.
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg == CURLMSG_DONE)
            code = message->data.result;
    }
    // A write error caused by the sink reports the sink's own code instead of the generic mapping.
    if (code == CURLE_WRITE_ERROR && m_sinkError != ZORVEK_NET_OK)
        return m_sinkError;
    if (code != CURLE_OK)
        std::snprintf(result.detail, sizeof result.detail, "%s", curl_easy_strerror(code));
    return ErrorOf(code);
}

} // namespace zorvek::net
