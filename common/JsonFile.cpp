#include "common/JsonFile.h"

#include "common/Log.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvek::json {
namespace {

constexpr const char* kLog = "json";

// Closes a descriptor when it goes out of scope.
struct FdGuard {
    int fd = -1;
    ~FdGuard() {
        if (fd >= 0)
            ::close(fd);
    }
};

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Flushes the folder entry so that a completed rename survives a crash.
void SyncFolder(const std::string& path) {
    int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Opens a fresh temporary file next to path; the name is unique within the
// process and O_EXCL refuses any existing file.
int OpenTemporary(const std::string& path, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempPath = path + ".tmp." + std::to_string(::getpid()) + "." +
                   std::to_string(counter.fetch_add(1));
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

std::string readjsonFile(const std::string& path) {
    // O_NONBLOCK: a FIFO or device planted under a data file's name must not
    // hang the program; only regular files are read.
    FdGuard file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    int error = errno;
    std::string text;
    struct stat info {};
    if (file.fd >= 0 && ::fstat(file.fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<unsigned long long>(info.st_size) <= kMaxJsonFileSize) {
        text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < text.size()) {
            ssize_t n = ::read(file.fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        error = done == text.size() ? 0 : errno;
        if (done != text.size())
            text.clear();
    } else if (file.fd >= 0) {
        error = EFBIG;
    }
    ZLOG_DEBUG(kLog, "readjsonFile %s: %d", path.c_str(), error);
    return text;
}

Json::Value ParseJsonText(const std::string& text) {
    if (text.empty() || text.size() > kMaxJsonFileSize)
        return Json::Value();
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    // The reader throws when the nesting exceeds its stack limit.
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors))
            return Json::Value();
    } catch (const std::exception&) {
        return Json::Value();
    }
    return root;
}

Json::Value LoadJsonFile(const std::string& path) {
    std::string text = readjsonFile(path);
    if (text.empty()) {
        ZLOG_DEBUG(kLog, "empty or unreadable: %s", path.c_str());
        return Json::Value();
    }
    Json::Value root = ParseJsonText(text);
    if (root.isNull())
        ZLOG_WARN(kLog, "malformed JSON: %s", path.c_str());
    return root;
}

Json::Value LoadJsonObjectForUpdate(const std::string& path) {
    std::string text = readjsonFile(path);
    Json::Value root = ParseJsonText(text);
    if (root.isObject())
        return root;
    if (!text.empty()) {
        ZLOG_WARN(kLog, "%s is not a JSON object; keeping a copy as .broken", path.c_str());
        WriteFileAtomically(path + ".broken", text);
    }
    return Json::Value(Json::objectValue);
}

std::string StyledJsonText(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "   ";
    builder["commentStyle"] = "None";
    builder["emitUTF8"] = true;
    std::ostringstream out;
    std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
    writer->write(value, &out);
    out << '\n';
    return out.str();
}

std::string CompactJsonText(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["commentStyle"] = "None";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

int WriteFileAtomically(const std::string& path, const std::string& bytes) {
    std::string tempPath;
    int fd = OpenTemporary(path, tempPath);
    if (fd < 0) {
        ZLOG_ERROR(kLog, "cannot create a temporary file for %s: %d", path.c_str(), errno);
        return -1;
    }
    // A replaced file keeps its permissions.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tempPath.c_str(), path.c_str()) == 0) {
        SyncFolder(path);
        return 0;
    }
    ZLOG_ERROR(kLog, "writing %s failed: %d", path.c_str(), errno);
    ::unlink(tempPath.c_str());
    return -1;
}

int SaveJsonFile(const std::string& path, const Json::Value& value) {
    return WriteFileAtomically(path, StyledJsonText(value) + "\n");
}

int CopyFileBytes(const std::string& from, const std::string& to) {
    struct stat info {};
    if (::stat(from.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    std::string bytes = readjsonFile(from);
    if (bytes.size() != static_cast<std::size_t>(info.st_size))
        return -1; // unreadable or oversized
    return WriteFileAtomically(to, bytes);
}

bool RemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool MakeFolders(const std::string& path) {
    if (path.empty())
        return false;
    for (std::size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/')
            continue;
        std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string MakeTimeStampId() {
    static std::mutex mutex;
    static long long lastMs = 0;
    long long nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
    {
        std::lock_guard lock(mutex);
        if (nowMs <= lastMs)
            nowMs = lastMs + 1;
        lastMs = nowMs;
    }
    std::time_t seconds = static_cast<std::time_t>(nowMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%d_%02d_%02d_%02d_%02d_%02d_%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(nowMs % 1000));
    return text;
}

} // namespace zorvek::json
