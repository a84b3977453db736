/*
 * Supports fuzz targets by slicing one input buffer into several parts and by keeping per-process
 * scratch folders for parsers that read files. SplitParts and AsText only view the caller's
 * buffer, which must outlive the returned views. InputReader copies pieces out of that buffer. The
 * ScratchFolders are function-local statics made with mkdtemp on first use and emptied by Clear
 * between inputs. Their destructors empty and remove the folders at exit.
 */
#include "common/fuzz/FuzzInput.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvek::fuzz {

std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

std::vector<std::string_view> SplitParts(const uint8_t* data, size_t size, size_t count) {
    std::vector<std::string_view> parts(count);
    std::string_view text = AsText(data, size);
    for (size_t i = 0; i < count && !text.empty(); ++i) {
        // Only the last part ignores 0 bytes: with count 2, the input "a\0b\0c" gives "a" and
        // "b\0c".
        size_t end = i + 1 < count ? text.find('\0') : std::string_view::npos;
        parts[i] = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return parts;
}

uint8_t InputReader::Byte() {
    // Past the end, every read gives 0 and the offset stays put.
    return m_offset < m_size ? m_data[m_offset++] : 0;
}

std::vector<uint8_t> InputReader::Piece() {
    size_t length = Byte();
    // The length is clamped to the bytes left: after a length byte of 10 with 3 bytes left, the
    // piece has 3.
    length = std::min(length, m_size - std::min(m_offset, m_size));
    std::vector<uint8_t> piece(m_data + m_offset, m_data + m_offset + length);
    m_offset += length;
    return piece;
}

namespace {

std::string TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

} // namespace

ScratchFolder& ScratchFolder::InMemory() {
    struct stat st;
    // /dev/shm is used only when it is a writable folder; the check runs once, on the first call.
    static ScratchFolder folder(stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) &&
                                        access("/dev/shm", W_OK) == 0
                                    ? std::string("/dev/shm")
                                    : TemporaryFolder());
    return folder;
}

ScratchFolder& ScratchFolder::OnDisk() {
    static ScratchFolder folder(TemporaryFolder());
    return folder;
}

ScratchFolder::ScratchFolder(const std::string& base) {
    std::string pattern = base + "/zorvek-fuzz-XXXXXX";
    // Without a folder no input could run, so a failure aborts the process.
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
    Clear();
    rmdir(m_path.c_str());
}

void ScratchFolder::Clear() const {
    std::error_code error;
    std::vector<std::filesystem::path> entries;
    // Entries are collected before anything is removed, so the iterator never walks a folder that
    // is changing; errors are ignored.
    for (const auto& entry : std::filesystem::directory_iterator(m_path, error))
        entries.push_back(entry.path());
    for (const auto& entry : entries)
        std::filesystem::remove_all(entry, error);
}

std::string ScratchFolder::Write(const std::string& name, std::string_view bytes) const {
    std::string path = m_path + "/" + name;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The path is returned even when opening or writing failed; the caller then reads a missing or
    // short file.
    if (fd < 0)
        return path;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    return path;
}

} // namespace zorvek::fuzz
