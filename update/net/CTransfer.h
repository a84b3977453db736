#pragma once

#include "update/net/NetApi.h"

#include <chrono>
#include <curl/curl.h>

namespace zorvek::net {

// One request on a libcurl multi handle, driven in steps of about 50 ms so
// that the caller's cancel flag and the silence of the server are looked at
// often. Lives inside the update component only.
class CTransfer {
public:
    explicit CTransfer(const ZorvekNetRequest& request);
    ~CTransfer();
    CTransfer(const CTransfer&) = delete;
    CTransfer& operator=(const CTransfer&) = delete;

    // Runs the request to its end and fills result.
    void Run(ZorvekNetResult& result);

private:
    using Clock = std::chrono::steady_clock;

    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
    void Configure();
    int Drive(ZorvekNetResult& result);

    const ZorvekNetRequest& m_request;
    CURL* m_easy = nullptr;
    CURLM* m_multi = nullptr;
    curl_slist* m_headers = nullptr;
    int m_sinkError = ZORVEK_NET_OK;
    Clock::time_point m_lastActivity;
};

} // namespace zorvek::net
