/*
 * Implements the program's file layer. ReadFileText bounds and classifies every read, and
 * ParseInto turns text into a document without throwing. Saves go through a temporary file beside
 * the target, which is synced and renamed over it. LoadJsonObjectForUpdate joins these for
 * read-modify-write: it refuses a file it could not read, and sets aside a file that is not an
 * object with KeepBrokenCopy before handing back an empty object. Temporary names follow
 * "<path>.tmp.<pid>.<n>", which IsTemporaryName parses back so that RemoveStaleTemporaries deletes
 * only those whose process is gone.
 */
#include "common/JsonFile.h"

#include "common/Log.h"
#include "common/Paths.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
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

// write may take fewer bytes than asked, so the loop continues from where it stopped and retries
// after EINTR; a write of 0 bytes counts as failure, so the loop cannot spin.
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

// "a/b.json" gives "a", "/x" gives "/", and a bare "x" gives ".".
std::string FolderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Flushes the folder entry so that a completed rename survives a crash.
void SyncFolder(const std::string& path) {
    // A folder that cannot be opened is skipped; the sync is best effort.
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
    // EEXIST moves on to the next counter value, for up to 16 names; any other error returns -1
    // with errno still set.
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempPath = path + ".tmp." + std::to_string(::getpid()) + "." +
                   std::to_string(counter.fetch_add(1));
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// True for a name OpenTemporary makes ("<file>.tmp.<pid>.<n>"); owner is
// the process that made it.
bool IsTemporaryName(const char* name, pid_t& owner) {
    const char* mark = std::strstr(name, ".tmp.");
    // A name that starts with ".tmp." has no file part and is not taken as a temporary.
    if (mark == nullptr || mark == name)
        return false;
    // The last ".tmp." counts, so "a.tmp.b.json.tmp.12.3" yields the owner 12.
    while (const char* later = std::strstr(mark + 1, ".tmp."))
        mark = later;
    const char* pid = mark + 5;
    const char* dot = std::strchr(pid, '.');
    auto digits = [](const char* from, const char* to) {
        if (from == to)
            return false;
        for (const char* c = from; c != to; ++c)
            if (*c < '0' || *c > '9')
                return false;
        return true;
    };
    // At most 9 process-id digits keeps atol within range. "x.json.tmp.4021.7" gives owner 4021;
    // "x.json.tmp.4021.7a" or "x.json.tmp.4021." is refused.
    if (dot == nullptr || dot - pid > 9 || !digits(pid, dot) ||
        !digits(dot + 1, dot + std::strlen(dot)))
        return false;
    owner = static_cast<pid_t>(std::atol(pid));
    return owner > 0;
}

} // namespace

const char* FileStateText(FileState state) {
    switch (state) {
    case FileState::kRead:
        return "read";
    case FileState::kMissing:
        return "missing";
    case FileState::kNotRegular:
        return "not a regular file";
    case FileState::kUnreadable:
        return "cannot be read";
    case FileState::kTooLarge:
        return "larger than the program reads (16 MiB)";
    }
    return "unknown";
}

FileState ReadFileText(const std::string& path, std::string& text, int* error) {
    text.clear();
    // O_NONBLOCK: a FIFO or device planted under a data file's name must not
    // hang the program; only regular files are read.
    FdGuard file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    // errno is taken at once, before the later stat calls can change it.
    int failure = file.fd < 0 ? errno : 0;
    FileState state = FileState::kRead;
    struct stat info {};
    if (file.fd < 0) {
        // Anything but "no such file" is a file that is there and cannot be
        // read (a folder on the way that may not be searched, too).
        struct stat there {};
        // ENOTDIR means a part of the path is a file, which counts as nothing being there.
        if (failure == ENOENT || failure == ENOTDIR)
            state = FileState::kMissing;
        else if (::stat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode))
            state = FileState::kNotRegular;
        else
            state = FileState::kUnreadable;
    } else if (::fstat(file.fd, &info) != 0) {
        failure = errno;
        state = FileState::kUnreadable;
    } else if (!S_ISREG(info.st_mode)) {
        state = FileState::kNotRegular;
    } else if (static_cast<unsigned long long>(info.st_size) > kMaxJsonFileSize) {
        failure = EFBIG;
        state = FileState::kTooLarge;
    } else {
        text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < text.size()) {
            ssize_t n = ::read(file.fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            // A 0 before the expected size means the file shrank while being read; this is
            // reported as EIO.
            if (n <= 0) {
                failure = n < 0 ? errno : EIO;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        // A short read clears the text and counts as unreadable, so callers never get partial
        // content.
        if (done != text.size()) {
            text.clear();
            state = FileState::kUnreadable;
        }
    }
    if (error != nullptr)
        *error = failure;
    ZLOG_DEBUG(kLog, "read %s: %s (%d)", path.c_str(), FileStateText(state), failure);
    return state;
}

std::string readjsonFile(const std::string& path) {
    std::string text;
    ReadFileText(path, text);
    return text;
}

// Parses text with comments allowed; false (root null) when the reader
// refuses it or the text is over the file bound.
static bool ParseInto(const std::string& text, Json::Value& root) {
    root = Json::Value();
    // Empty text is refused before the reader runs, so an empty file has parsed false but is not
    // Malformed.
    if (text.empty() || text.size() > kMaxJsonFileSize)
        return false;
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    bool parsed = false;
    // The reader throws when the nesting exceeds its stack limit.
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception&) {
        parsed = false;
    }
    // Reset so that a failed parse never leaves part of a document behind.
    if (!parsed)
        root = Json::Value();
    return parsed;
}

Json::Value ParseJsonText(const std::string& text) {
    Json::Value root;
    ParseInto(text, root);
    return root;
}

JsonDocument ReadJsonDocument(const std::string& path) {
    JsonDocument document;
    document.state = ReadFileText(path, document.text, &document.error);
    // Also runs after a failed read; the text is empty then, so root stays null.
    document.parsed = ParseInto(document.text, document.root);
    if (document.Malformed())
        ZLOG_WARN(kLog, "malformed JSON: %s", path.c_str());
    return document;
}

Json::Value LoadJsonFile(const std::string& path) {
    return ReadJsonDocument(path).root;
}

bool LoadJsonObjectForUpdate(const std::string& path, Json::Value& document, FileState* state) {
    JsonDocument read = ReadJsonDocument(path);
    if (state != nullptr)
        *state = read.state;
    document = Json::Value();
    // An unreadable, oversized or non-regular file gives false with document null, and nothing
    // gets written.
    if (!MayReplace(read.state)) {
        ZLOG_WARN(kLog, "%s %s; it is left as it is", path.c_str(), FileStateText(read.state));
        return false;
    }
    if (read.root.isObject()) {
        document = read.root;
        return true;
    }
    // The root can be something other than an object because the text is malformed or holds an
    // array or number; a missing or empty file has no text to keep.
    if (!read.text.empty()) {
        // If no copy can be kept, false is returned so the caller does not overwrite the only
        // copy.
        std::string copy = KeepBrokenCopy(path);
        if (copy.empty())
            return false;
        ZLOG_WARN(kLog, "%s is not a JSON object; kept as %s", path.c_str(), copy.c_str());
    }
    document = Json::Value(Json::objectValue);
    return true;
}

std::string KeepBrokenCopy(const std::string& path) {
    for (unsigned n = 0;; ++n) {
        std::string copy = path + ".broken" + (n == 0 ? std::string() : "." + std::to_string(n));
        struct stat there {};
        // lstat treats even a dangling symbolic link as a name already taken, so it is never
        // written through.
        if (::lstat(copy.c_str(), &there) == 0)
            continue;
        // A second name for the same bytes: the caller's atomic rewrite then
        // gives path a new file and the copy keeps the old one.
        if (::link(path.c_str(), copy.c_str()) == 0) {
            SyncFolder(path);
            return copy;
        }
        // The name was taken between the lstat and the link; the next suffix is tried.
        if (errno == EEXIST)
            continue;
        std::string text;
        // When linking is refused, the bytes are copied instead; a failed write of the copy
        // returns empty.
        if (ReadFileText(path, text) == FileState::kRead)
            return WriteFileAtomically(copy, text) == 0 ? copy : std::string();
        // Used only when the file cannot be read: the file is moved, and path stays missing until
        // the caller writes it.
        if (::rename(path.c_str(), copy.c_str()) == 0) {
            SyncFolder(path);
            return copy;
        }
        ZLOG_ERROR(kLog, "cannot keep a copy of %s: %d", path.c_str(), errno);
        return std::string();
    }
}

int RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        pid_t owner = 0;
        if (!IsTemporaryName(entry->d_name, owner))
            continue;
        // A live process (ours, or another instance) may be writing it now.
        if (::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        std::string path = paths::Join(folder, entry->d_name);
        struct stat info {};
        // Only a regular file is removed, so a link or folder with a matching name is left alone.
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::unlink(path.c_str()) == 0) {
            ZLOG_INFO(kLog, "removed the stale temporary file %s", path.c_str());
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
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

int WriteTemporaryFor(const std::string& path, const std::string& bytes, std::string& tempPath) {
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
    // close always runs, even after a failed write; its own failure also fails the save, because
    // close can report delayed write errors.
    ok = (::close(fd) == 0) && ok;
    if (ok)
        return 0;
    ZLOG_ERROR(kLog, "writing %s failed: %d", path.c_str(), errno);
    ::unlink(tempPath.c_str());
    return -1;
}

int ReplaceWithTemporary(const std::string& tempPath, const std::string& path) {
    // rename replaces the file in one step only within one file system, which is why the temporary
    // file is created beside path.
    if (::rename(tempPath.c_str(), path.c_str()) == 0) {
        SyncFolder(path);
        return 0;
    }
    ZLOG_ERROR(kLog, "replacing %s failed: %d", path.c_str(), errno);
    ::unlink(tempPath.c_str());
    return -1;
}

int WriteFileAtomically(const std::string& path, const std::string& bytes) {
    std::string tempPath;
    if (WriteTemporaryFor(path, bytes, tempPath) != 0)
        return -1;
    return ReplaceWithTemporary(tempPath, path);
}

int SaveJsonFile(const std::string& path, const Json::Value& value) {
    // StyledJsonText already ends with a line end, so the saved file ends with two.
    std::string text = StyledJsonText(value) + "\n";
    // The limit is checked on the final text, added line end included, so that every saved file
    // reads back.
    if (text.size() > kMaxJsonFileSize) {
        ZLOG_ERROR(kLog, "%s would be %zu bytes, more than the program reads back", path.c_str(),
                   text.size());
        return kSaveTooLarge;
    }
    return WriteFileAtomically(path, text);
}

int CopyFileBytes(const std::string& from, const std::string& to) {
    struct stat info {};
    if (::stat(from.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    std::string bytes = readjsonFile(from);
    // readjsonFile returns empty for a file that reads short or is oversized, and the size
    // comparison catches both; an empty source matches size 0 and is copied as an empty file.
    if (bytes.size() != static_cast<std::size_t>(info.st_size))
        return -1; // unreadable or oversized
    return WriteFileAtomically(to, bytes);
}

bool RemoveFile(const std::string& path) {
    // errno is read only when unlink fails; ENOENT means the file is already gone.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool MakeFolders(const std::string& path) {
    if (path.empty())
        return false;
    // Each prefix that ends before a '/' is created, and then the whole path: "a/b/c" makes "a",
    // "a/b" and "a/b/c". Starting at 1 skips the empty prefix of an absolute path.
    for (std::size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/')
            continue;
        std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST also covers a file with that name, so the final stat confirms that a folder is there.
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
        // Two calls within millisecond 1000 give 1000 and 1001; a clock set back also keeps
        // counting up from the last value.
        if (nowMs <= lastMs)
            nowMs = lastMs + 1;
        lastMs = nowMs;
    }
    std::time_t seconds = static_cast<std::time_t>(nowMs / 1000);
    std::tm local{};
    // localtime_r fills a local struct, unlike localtime's shared one, so concurrent calls do not
    // interfere.
    localtime_r(&seconds, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%d_%02d_%02d_%02d_%02d_%02d_%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(nowMs % 1000));
    return text;
}

} // namespace zorvek::json
