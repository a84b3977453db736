/*
 * Asks the update server whether a newer version of a target exists, and downloads and verifies
 * what it offers. LoadUpdateConfig gathers the server address, CA file, keys and download folder.
 * CheckUpdate configures a CHttpClient with that config, POSTs a form body built from the target,
 * and ParseAnswer turns the JSON answer into UpdateInfo, offering only a newer version with an
 * HTTPS path, a 64-digit digest and a 128-digit signature. DownloadVerified uses the
 * info.localFile that CheckUpdate sets: it downloads into a ".part" file in a private folder and
 * moves it there only once CheckFileAt trusts it.
 */
#include "update/UpdateCheck.h"

#include "common/JsonAccess.h"
#include "common/JsonFile.h"
#include "common/Log.h"
#include "common/Paths.h"
#include "link/DeviceCatalog.h"
#include "profiles/CAppSettings.h"
#include "update/Versions.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvek::update {

namespace {

constexpr const char* kLog = "update";
// HttpRequest reads at most 102399 answer bytes into this buffer and then writes a zero byte.
constexpr std::size_t kAnswerSize = 102400;
// The index of the device catalog row that ApplicationTarget reads.
constexpr int kApplicationRow = 3;

bool IsHttps(const std::string& url) {
    return url.size() > 8 && strncasecmp(url.c_str(), "https://", 8) == 0;
}

bool IsHexText(const std::string& text, std::size_t length) {
    // Exactly length digits in either case: 64 for a digest, 128 for a signature.
    if (text.size() != length)
        return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Percent-encodes everything but unreserved characters (form encoding).
std::string FormEncode(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buffer[4];
            // Four bytes hold '%', two digits and the terminator; a space becomes "%20", not '+'.
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            out += buffer;
        }
    }
    return out;
}

// Letters, digits, '-', '_' and '.' of text (file names made of data).
std::string Tame(const std::string& text) {
    std::string out;
    for (unsigned char c : text)
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.')
            out += static_cast<char>(c);
    // Leading dots are stripped so a name cannot be hidden, "." or "..". For example "../x" keeps
    // "..x", which becomes "x"; an empty result becomes "0".
    while (!out.empty() && out.front() == '.')
        out.erase(out.begin());
    return out.empty() ? "0" : out;
}

std::string Extension(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    static const char* const kKnown[] = {".deb", ".rpm", ".AppImage", ".flatpakref", ".tar.gz"};
    for (const char* ext : kKnown) {
        const std::size_t n = std::strlen(ext);
        // A path that is only the extension does not match. The known spelling is returned
        // whatever the URL's case, so "P.DEB" gives ".deb".
        if (path.size() > n && strcasecmp(path.c_str() + path.size() - n, ext) == 0)
            return ext;
    }
    return ".bin";
}

long HexNumber(const std::string& text) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 16);
    // Parsing stops at the first non-hexadecimal character, so "1a2" gives 418 and "12g" gives 18.
    // Text with no leading digit gives 0.
    return end && end != text.c_str() ? value : 0;
}

} // namespace

UpdateConfig LoadUpdateConfig() {
    UpdateConfig config;
    profiles::CAppSettings settings;
    settings.Load();
    // The setting is read first and the environment variable overrides it.
    if (std::string url = settings.GetString("UPDATE_URL"); !url.empty())
        config.url = url;
    if (const char* env = std::getenv("ZORVEK_UPDATE_URL"); env && *env)
        config.url = env;
    // Trailing slashes are trimmed so that appending "/api/updates" leaves a single slash.
    while (!config.url.empty() && config.url.back() == '/')
        config.url.pop_back();
    // The rest of the config is still filled in; CheckUpdate sends no request while error is set.
    if (!IsHttps(config.url))
        config.error = "the update server's address is not HTTPS: " + config.url;
    config.caFile = settings.GetString("UPDATE_CA_FILE");
    // The vendor key always comes first. The test key is added only when the setting parses as 64
    // hexadecimal digits.
    config.keys.push_back(VendorKey());
    PublicKey test{};
    if (ParsePublicKey(settings.GetString("UPDATE_TEST_KEY"), test))
        config.keys.push_back(test);
    config.downloadFolder = paths::Join(paths::UserDataDir(), "UpdateData");
    return config;
}

void ConfigureClient(const UpdateConfig& config, CHttpClient& client) {
    // Only the CA file and the timeouts are copied; the user agent and the redirect limit keep the
    // client's values.
    HttpSettings& settings = client.Settings();
    settings.caFile = config.caFile;
    settings.connectTimeoutMs = config.connectTimeoutMs;
    settings.receiveTimeoutMs = config.receiveTimeoutMs;
    settings.stallTimeoutMs = config.stallTimeoutMs;
}

UpdateTarget ApplicationTarget() {
    const link::ModelEntry& row = link::DeviceCatalog::ModelTable()[kApplicationRow];
    UpdateTarget target{row.typeCode,
                        row.flag,
                        ApplicationVersionNumber(ApplicationVersion()),
                        row.vendor,
                        row.modelCode,
                        row.name,
                        row.displayName,
                        std::string("V") + ApplicationVersion()};
    return target;
}

std::string AppKey(const UpdateTarget& target) {
    // A version number of 0 sends the key "NULL" instead of the composed one.
    if (target.versionNumber == 0)
        return "NULL";
    return target.vendor + "_" + std::to_string(target.typeCode) + "_" + target.modelCode + "_" +
           target.name + "_" + std::to_string(target.flag);
}

std::string RequestBody(const UpdateTarget& target) {
    char version[32];
    // Type code 0 sends the version in decimal, any other in hexadecimal, so 258 goes out as "258"
    // or "102".
    std::snprintf(version, sizeof version, target.typeCode == 0 ? "%d" : "%x",
                  target.versionNumber);
    return "app_key=" + FormEncode(AppKey(target)) + "&version=" + version;
}

std::string CurrentVersionText(const UpdateTarget& target) {
    if (target.typeCode == 0)
        return target.versionText;
    char text[32];
    // A firmware number 258 is shown as "V0102".
    std::snprintf(text, sizeof text, "V%04x", static_cast<unsigned>(target.versionNumber));
    return text;
}

bool ParseAnswer(const UpdateTarget& target, const std::string& answer, UpdateInfo& info) {
    // The result is reset first, so a refused answer leaves the state current and no new version
    // text.
    info.state = kRowCurrent;
    info.currentVersionText = CurrentVersionText(target);
    info.newVersionText.clear();
    const Json::Value document = json::ParseJsonText(answer);
    const Json::Value& name = json::Member(document, "name");
    // An answer that is not an object or has no string "name" makes CheckUpdate report kBadAnswer.
    if (!document.isObject() || !name.isString())
        return false;
    info.downloadPath = json::AsString(json::Member(document, "path"));
    info.name = name.asString();
    info.versionName = json::AsString(json::Member(document, "version_name"));
    info.deviceId = json::AsInt(json::Member(document, "device_id"));
    info.sha256 = json::AsString(json::Member(document, "sha256"));
    info.signature = json::AsString(json::Member(document, "signature"));
    const std::string version = json::AsString(json::Member(document, "version"));
    bool newer = false;
    if (target.typeCode != 0) {
        info.newVersionText = "V" + version;
        // Firmware versions compare as hexadecimal numbers: "0103" is 259, newer than 258.
        newer = !version.empty() && HexNumber(version) > target.versionNumber;
    } else {
        info.newVersionText = info.versionName.empty() ? "V" + version : info.versionName;
        newer = !version.empty() &&
                CompareVersions(DottedApplicationVersion(version), ApplicationVersion()) > 0;
    }
    // Only a download that can be verified is offered.
    const bool verifiable =
        IsHttps(info.downloadPath) && IsHexText(info.sha256, 64) && IsHexText(info.signature, 128);
    // A newer version without a verifiable download is logged and then treated as current.
    if (newer && !verifiable)
        ZLOG_WARN(kLog, "%s: the offered version %s has no verifiable HTTPS download",
                  target.displayName.c_str(), version.c_str());
    info.state = newer && verifiable ? kRowOffered : kRowCurrent;
    // With no offer the new text is cleared, so LocalFileName falls back to "0".
    if (info.state == kRowCurrent)
        info.newVersionText.clear();
    return true;
}

CheckResult CheckUpdate(CHttpClient& client, const UpdateConfig& config, const UpdateTarget& target,
                        UpdateInfo& info) {
    client.ResetHttpClient();
    ConfigureClient(config, client);
    info.state = kRowCurrent;
    info.currentVersionText = CurrentVersionText(target);
    info.newVersionText.clear();
    CheckResult result = CheckResult::kNoServer;
    if (config.error.empty()) {
        const std::string url = config.url + "/api/updates";
        const std::string body = RequestBody(target);
        std::string answer(kAnswerSize, '\0');
        int n =
            client.HttpRequest("POST", url, body.data(), body.size(), answer.data(), answer.size());
        // A cancel is reported as such even though HttpRequest then returns 0 like any other
        // failure.
        if (client.GetHttpClientError() == HttpError::kCancelled)
            result = CheckResult::kCancelled;
        else if (n > 0)
            result = ParseAnswer(target, answer.substr(0, static_cast<std::size_t>(n)), info)
                         ? CheckResult::kAnswered
                         : CheckResult::kBadAnswer;
        if (result != CheckResult::kAnswered)
            ZLOG_INFO(kLog, "%s: %s", target.displayName.c_str(),
                      n > 0 ? "the answer is not an update answer"
                            : HttpErrorText(client.GetHttpClientError()));
    }
    // The server's "name" is replaced by the target's display name, even after a successful parse.
    info.name = target.displayName;
    // localFile is set on every outcome, from whatever newVersionText holds now.
    info.localFile = paths::Join(config.downloadFolder, LocalFileName(target, info));
    return result;
}

bool PreparePrivateFolder(const std::string& folder) {
    const std::size_t slash = folder.find_last_of('/');
    // The parents are made by MakeFolders; only the last folder is created here with mode 0700.
    if (slash != std::string::npos && slash > 0 && !json::MakeFolders(folder.substr(0, slash)))
        return false;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    // lstat refuses a symbolic link at folder; the folder must be a directory owned by the real
    // user.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // An existing folder with other permissions is narrowed to 0700.
    return (st.st_mode & 0777) == 0700 || ::chmod(folder.c_str(), 0700) == 0;
}

std::string LocalFileName(const UpdateTarget& target, const UpdateInfo& info) {
    std::string version = info.newVersionText.empty() ? "0" : info.newVersionText;
    if (!version.empty() && (version[0] == 'V' || version[0] == 'v'))
        version.erase(0, 1);
    // For example, application "V2.1.0" with a path ending in ".deb" gives "zorvek-2.1.0.deb", and
    // firmware model "Z8" at "V0103" gives "firmware-Z8-0103".
    if (target.typeCode == 0)
        return "zorvek-" + Tame(version) + Extension(info.downloadPath);
    return "firmware-" + Tame(target.modelCode) + "-" + Tame(version);
}

Trust DownloadVerified(CHttpClient& client, const UpdateConfig& config, const UpdateInfo& info,
                       const CHttpClient::Progress& progress, HttpError* httpError) {
    if (httpError)
        *httpError = HttpError::kNone;
    if (!PreparePrivateFolder(config.downloadFolder)) {
        ZLOG_WARN(kLog, "the download folder %s cannot be made private",
                  config.downloadFolder.c_str());
        if (httpError)
            *httpError = HttpError::kFile;
        return Trust::kUnreadable;
    }
    const std::string part = info.localFile + ".part";
    ::unlink(info.localFile.c_str());
    ConfigureClient(config, client);
    if (!client.DownloadFile(info.downloadPath, part, progress, config.maxDownloadBytes)) {
        if (httpError)
            *httpError = client.GetHttpClientError();
        return Trust::kUnreadable;
    }
    const Trust trust = CheckFileAt(part, info.sha256, info.signature, config.keys);
    // The file takes its final name only after it verifies. A failed rename is reported as
    // kUnreadable, and the ".part" file is removed either way.
    if (trust != Trust::kTrusted || ::rename(part.c_str(), info.localFile.c_str()) != 0) {
        ZLOG_WARN(kLog, "%s refused: %s", info.downloadPath.c_str(), TrustText(trust));
        ::unlink(part.c_str());
        return trust == Trust::kTrusted ? Trust::kUnreadable : trust;
    }
    return Trust::kTrusted;
}

} // namespace zorvek::update
