#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Helpers of the fuzz targets: splitting one input into the pieces a target
// feeds to several parsers, and a private scratch folder for the parsers
// that read files.
namespace zorvek::fuzz {

// The input as text.
std::string_view AsText(const uint8_t* data, size_t size);

// The input cut at every 0 byte into count parts (missing parts are empty,
// the last part keeps any further 0 bytes). Several files travel in one
// input this way; a corpus file is their texts joined with 0 bytes.
std::vector<std::string_view> SplitParts(const uint8_t* data, size_t size, size_t count);

// Reads an input front to back: single bytes and length-prefixed pieces;
// zeros and empty pieces once it is used up.
class InputReader {
public:
    InputReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_offset >= m_size; }
    uint8_t Byte();
    // A piece whose length is the next byte (cut short at the end).
    std::vector<uint8_t> Piece();

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_offset = 0;
};

// A folder of this process for files the parsers read, emptied by Clear and
// removed with its files at exit.
class ScratchFolder {
public:
    // In /dev/shm when that exists (no disk I/O, so thousands of inputs a
    // second), else in the temporary folder.
    static ScratchFolder& InMemory();
    // In the temporary folder ($TMPDIR, else /tmp): for the paths through
    // the disk (writes synced, renames).
    static ScratchFolder& OnDisk();
    const std::string& Path() const { return m_path; }
    // Removes every file of the folder.
    void Clear() const;
    // Writes bytes as name in the folder, without syncing: the file only has
    // to be read back by this process. Returns the file's path.
    std::string Write(const std::string& name, std::string_view bytes) const;

private:
    explicit ScratchFolder(const std::string& base);
    ~ScratchFolder();
    std::string m_path;
};

} // namespace zorvek::fuzz
