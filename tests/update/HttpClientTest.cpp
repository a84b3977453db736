/*
 * Tests the HTTPS client against the shared local update server. It checks the argument checks
 * made before sending, the form POST and its headers, how each kind of failure is reported,
 * downloads with progress reports and cleanup, and cancellation. Each test gets a client that
 * trusts the server's generated authority and has short timeouts, plus a downloads folder under
 * the server's folder. That folder must be empty again after every failed download.
 */
#include "tests/update/ServerSuite.h"
#include "update/CHttpClient.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace zorvek::update {
namespace {

using testing::CUpdateServer;

// The suite passes itself as the template argument, so the static server is its own and not shared
// with other suites.
class HttpClientTest : public testing::ServerSuite<HttpClientTest> {
protected:
    void SetUp() override {
        ASSERT_TRUE(s_server->Running()) << "the test server did not start (python3, openssl)";
        // Trusting only the authority made for the run is what makes the wronghost and selfsigned
        // listeners fail.
        m_client.Settings().caFile = s_server->CaFile();
        m_client.Settings().connectTimeoutMs = 2000;
        m_client.Settings().receiveTimeoutMs = 2000;
        // Two-second limits stop a failing case from hanging the suite.
        m_client.Settings().stallTimeoutMs = 2000;
        m_folder = s_server->Dir() + "/downloads";
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    bool FolderEmpty() const { return std::filesystem::is_empty(m_folder); }

    CHttpClient m_client;
    std::string m_folder;
};

TEST_F(HttpClientTest, RefusesBadMethodsAndUrlsBeforeSending) {
    char answer[64];
    // PUT is rejected with -1 and kBadMethod before anything is sent.
    EXPECT_EQ(m_client.HttpRequest("PUT", s_server->Url(), "", 0, answer, sizeof answer), -1);
    EXPECT_EQ(m_client.GetHttpClientError(), HttpError::kBadMethod);
    // The URL "h" is rejected as kEmptyUrl without a connection.
    EXPECT_EQ(m_client.HttpRequest("POST", "h", "", 0, answer, sizeof answer), -1);
    EXPECT_EQ(m_client.GetHttpClientError(), HttpError::kEmptyUrl);
    // Lower case is the same method.
    EXPECT_EQ(
        m_client.HttpRequest("get", s_server->Url() + "/status/200", "", 0, answer, sizeof answer),
        6);
    // The return of 6 is the length of "status", and the buffer is zero-terminated.
    EXPECT_STREQ(answer, "status");
}

// The body goes out as given (no terminating zero byte), with proper header
// lines, and the answer is read whole and terminated.
TEST_F(HttpClientTest, PostsFormAndReadsTheAnswer) {
    // An empty answers object makes the server reply "{}".
    s_server->SetAnswers(Json::Value(Json::objectValue));
    const std::string body = "app_key=A_0_B&version=105";
    char answer[256];
    // Filling with 'z' first means STREQ passes only if the client wrote a terminator after the
    // two answer bytes.
    std::memset(answer, 'z', sizeof answer);
    EXPECT_EQ(m_client.HttpRequest("POST", s_server->Url() + "/api/updates", body.data(),
                                   body.size(), answer, sizeof answer),
              2);
    EXPECT_STREQ(answer, "{}");
    Json::Value request = s_server->LastRequest();
    EXPECT_EQ(request["body"].asString(), body);
    std::map<std::string, std::string> headers;
    // Headers come as [name, value] pairs.
    for (const Json::Value& h : request["headers"])
        headers[h[0].asString()] = h[1].asString();
    EXPECT_EQ(headers["Content-Type"], "application/x-www-form-urlencoded");
    EXPECT_EQ(headers["Accept"], "application/prs.Noviq.v1+json");
    // The length equals the body size, so no terminating zero byte was sent.
    EXPECT_EQ(headers["Content-Length"], std::to_string(body.size()));
}

// Every failure reads as "no answer", and the error tells which one.
TEST_F(HttpClientTest, FailuresAnswerTheNoConnectionMarker) {
    struct Case {
        const char* listener;
        const char* path;
        HttpError error;
    } cases[] = {
        {"good", "/status/404", HttpError::kHttpStatus},
        {"good", "/status/500", HttpError::kHttpStatus},
        {"good", "/endless", HttpError::kTooLarge},
        {"good", "/redirect-plain/a", HttpError::kNotHttps},
        {"good", "/redirect/6/a", HttpError::kTransfer},
        {"plain", "/status/200", HttpError::kNotHttps},
        {"wronghost", "/status/200", HttpError::kCertificate},
        {"selfsigned", "/status/200", HttpError::kCertificate},
        {"silent", "/status/200", HttpError::kTimeout},
    };
    // File "a" is the target of the redirect paths below.
    s_server->AddFile("a", "content");
    // A 300 ms connect timeout lets the silent listener fail quickly.
    m_client.Settings().connectTimeoutMs = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.listener) + c.path);
        char answer[1024];
        EXPECT_EQ(m_client.HttpRequest("GET", s_server->Url(c.listener) + c.path, nullptr, 0,
                                       answer, sizeof answer),
                  0);
        // Every failure returns 0 and puts the no-connection text in the buffer; only the error
        // code tells the failures apart.
        EXPECT_STREQ(answer, CHttpClient::kNoConnection);
        EXPECT_EQ(m_client.GetHttpClientError(), c.error);
    }
    // Five redirects are followed.
    char answer[64];
    // Five redirects succeed and return the 7 bytes of "content", while six give kTransfer, so the
    // limit lies between the two.
    EXPECT_EQ(m_client.HttpRequest("GET", s_server->Url() + "/redirect/5/a", nullptr, 0, answer,
                                   sizeof answer),
              7);
    // A closed port: nobody there.
    EXPECT_EQ(
        m_client.HttpRequest("GET", "https://127.0.0.1:1/x", nullptr, 0, answer, sizeof answer), 0);
    // Nothing listens on port 1, so the connection is refused.
    EXPECT_EQ(m_client.GetHttpClientError(), HttpError::kNoConnection);
}

TEST_F(HttpClientTest, DownloadsWholeFilesAndRemovesFailedOnes) {
    // 300000 bytes stays under the 1000000-byte limit passed below.
    const std::string bytes(300000, 'q');
    s_server->AddFile("fw", bytes);
    struct Case {
        const char* path;
        bool ok;
        double total; // the last progress report's total
        HttpError error;
    } cases[] = {
        {"/files/fw", true, 300000, HttpError::kNone},
        {"/nolength/fw", true, -1, HttpError::kNone},
        {"/short/fw", false, 300000, HttpError::kShort},
        {"/stall/fw", false, 300000, HttpError::kTimeout},
        {"/status/404", false, 0, HttpError::kHttpStatus},
        {"/redirect-plain/fw", false, 0, HttpError::kNotHttps},
        {"/endless", false, -1, HttpError::kTooLarge},
    };
    // A 300 ms stall timeout makes the stalling path fail quickly.
    m_client.Settings().stallTimeoutMs = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string file = m_folder + "/download";
        double lastTotal = 0, lastDone = 0;
        bool ok = m_client.DownloadFile(
            s_server->Url() + c.path, file,
            [&](double total, double done) {
                lastTotal = total;
                lastDone = done;
            },
            1000000);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(m_client.GetHttpClientError(), c.error);
        // A case total of 0 means the last total is not checked.
        if (c.total != 0) {
            EXPECT_EQ(lastTotal, c.total);
        }
        if (c.ok) {
            EXPECT_EQ(lastDone, 300000);
            EXPECT_EQ(std::filesystem::file_size(file), bytes.size());
            // A finished download is readable and writable by its owner only.
            EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
            std::filesystem::remove(file);
        }
        // Success removes the file explicitly, so the folder is empty after every case; on a
        // failure the client must have deleted the partial file itself.
        EXPECT_TRUE(FolderEmpty());
    }
}

// Cancelling ends a transfer that waits on a silent server at once.
TEST_F(HttpClientTest, CancelEndsATransferPromptly) {
    s_server->AddFile("big", std::string(100000, 'b'));
    CCancel cancel;
    m_client.SetCancel(&cancel);
    // With a 60 s stall timeout, only the cancel can end the transfer within the 5 s bound checked
    // below.
    m_client.Settings().stallTimeoutMs = 60000;
    std::thread canceller([&] {
        // Waits 200 ms so that the transfer is already waiting on the stalled server.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancel.Cancel();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(
        m_client.DownloadFile(s_server->Url() + "/stall/big", m_folder + "/big", {}, 1000000));
    const auto took = std::chrono::steady_clock::now() - start;
    canceller.join();
    EXPECT_EQ(m_client.GetHttpClientError(), HttpError::kCancelled);
    EXPECT_LT(took, std::chrono::seconds(5));
    // A cancelled download also leaves no partial file.
    EXPECT_TRUE(FolderEmpty());
}

} // namespace
} // namespace zorvek::update
