#pragma once

#include "update/CHttpClient.h"
#include "update/FileTrust.h"

#include <string>
#include <vector>

namespace zorvek::update {

// One updatable item: a row of the device catalog's model table with the
// version number of the connected device (its HID release number) or, for
// the application (type code 0), the program's own version.
struct UpdateTarget {
    int typeCode = 0;
    int flag = 0;
    int versionNumber = 0;
    std::string vendor;
    std::string modelCode;
    std::string name;
    std::string displayName;
    std::string versionText; // the application's "V" + dotted version
};

// Row states of the update list.
enum RowState : int {
    kRowChecking = 0,
    kRowOffered = 1,
    kRowOffered2 = 2,
    kRowWaiting = 3,
    kRowDownloading = 4,
    kRowDownloaded = 5,
    kRowInstalling = 6,
    kRowCurrent = 7,
    kRowFailed = 8,
};

// What the server answered for one target.
struct UpdateInfo {
    int state = kRowCurrent;
    int deviceId = 0; // 1: an installer handed to the desktop without waiting
    std::string name;
    std::string currentVersionText;
    std::string versionName;
    std::string newVersionText;
    std::string downloadPath;
    std::string localFile; // the file name in the download folder, chosen here
    int rowIndex = 0;
    std::string sha256;    // of the file, 64 hexadecimal digits
    std::string signature; // Ed25519 of the file, 128 hexadecimal digits
};

// Where updates come from and what is trusted.
struct UpdateConfig {
    static constexpr const char* kDefaultUrl = "https://update.zorvek.io";
    std::string url = kDefaultUrl; // the server; requests go to url + "/api/updates"
    std::string caFile;            // trusted authorities instead of the system's (tests)
    std::vector<PublicKey> keys;   // the vendor's key, and a test key when set
    std::string downloadFolder;    // private folder of the downloads
    long connectTimeoutMs = 60000;
    long receiveTimeoutMs = 30000;
    long stallTimeoutMs = 30000;
    std::uint64_t maxDownloadBytes = 512ull * 1024 * 1024;
    std::string error; // why the configured URL is refused (not HTTPS); empty when usable
};

// The configuration of the user: "UPDATE_URL", "UPDATE_CA_FILE" and
// "UPDATE_TEST_KEY" of the settings file, ZORVEK_UPDATE_URL over the URL for
// one run; the download folder in the user's data folder.
UpdateConfig LoadUpdateConfig();
// Applies the configuration's settings to a client (after ResetHttpClient).
void ConfigureClient(const UpdateConfig& config, CHttpClient& client);

// The application target: model row 3 with the program's own version.
UpdateTarget ApplicationTarget();

// vendor_type_model_name_flag; "NULL" for a target without version.
std::string AppKey(const UpdateTarget& target);
// The form-encoded request body: "app_key=KEY&version=N" (N decimal for
// the application, lower-case hexadecimal for a device).
std::string RequestBody(const UpdateTarget& target);
// The current version text of a target ("V0109" for a device).
std::string CurrentVersionText(const UpdateTarget& target);
// Reads a server answer into info (state 1 for a newer version with a
// verifiable HTTPS download, else 7). False when the answer is not JSON or
// has no "name" (info then keeps the target's texts and state 7).
bool ParseAnswer(const UpdateTarget& target, const std::string& answer, UpdateInfo& info);

// The outcome of one check.
enum class CheckResult { kAnswered, kNoServer, kBadAnswer, kCancelled };
// Asks the server about target; info gets the row's texts and state.
CheckResult CheckUpdate(CHttpClient& client, const UpdateConfig& config, const UpdateTarget& target,
                        UpdateInfo& info);

// The download folder made private (created with mode 0700, a folder owned
// by the user and not a link); false when it cannot be.
bool PreparePrivateFolder(const std::string& folder);
// The file name of a download, from the target and the offered version
// only ("firmware-VX11M17A-010a", "zorvek-1.10.0.deb").
std::string LocalFileName(const UpdateTarget& target, const UpdateInfo& info);

// Downloads info's file into the folder and keeps it only when its digest
// and signature verify. kTrusted on success; the partial or refused file
// is removed. httpError tells a failed transfer.
Trust DownloadVerified(CHttpClient& client, const UpdateConfig& config, const UpdateInfo& info,
                       const CHttpClient::Progress& progress, HttpError* httpError = nullptr);

} // namespace zorvek::update
