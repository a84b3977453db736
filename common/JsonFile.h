#pragma once

#include <cstddef>
#include <json/json.h>
#include <string>

// The program's JSON routines: bounded whole-file reading, parsing with
// comments allowed (never throws), the styled and compact writers, the atomic
// save, and time-stamp identifiers. Every data file of the program and every
// JSON text a peer sends goes through them; JsonAccess.h reads the values.
// All functions are re-entrant and thread-safe; they take no file locks.
namespace zorvek::json {

// Files larger than this read as empty: no data file of the program comes
// near it, and a huge file must not exhaust memory. Saving refuses a text
// larger than this, so that every file the program writes reads back.
inline constexpr std::size_t kMaxJsonFileSize = 16u * 1024u * 1024u;

// What reading a file found.
enum class FileState : int {
    kRead,       // read whole (the text may still be empty or malformed)
    kMissing,    // no such file (or a folder of its path is missing)
    kNotRegular, // a folder, FIFO, socket or device stands at the path
    kUnreadable, // it exists but cannot be opened or read (permissions, I/O)
    kTooLarge,   // larger than kMaxJsonFileSize
};

// A short English description ("cannot be read", ...).
const char* FileStateText(FileState state);

// True when the program may replace the file at a path whose read found
// state: it read what was there, or nothing was there. A file the program
// could not read is never written over.
inline bool MayReplace(FileState state) {
    return state == FileState::kRead || state == FileState::kMissing;
}

// A data file as read and parsed.
struct JsonDocument {
    FileState state = FileState::kMissing;
    int error = 0;    // errno of a failed read
    std::string text; // the raw bytes when state is kRead
    Json::Value root; // the parsed document (null when not parsed)
    bool parsed = false;
    // Read, not empty, but not a JSON document.
    bool Malformed() const { return state == FileState::kRead && !text.empty() && !parsed; }
};

// Reads and parses path (comments allowed).
JsonDocument ReadJsonDocument(const std::string& path);

// The whole file as raw bytes and what the read found. Only regular files
// are read; a FIFO or device never blocks the caller.
FileState ReadFileText(const std::string& path, std::string& text, int* error = nullptr);

// The whole file as raw bytes; empty when it cannot be opened, is not a
// regular file, is larger than kMaxJsonFileSize or reads short.
std::string readjsonFile(const std::string& path);

// The parsed document; null on any failure (missing, empty, malformed or
// oversized file). Comments are allowed.
Json::Value LoadJsonFile(const std::string& path);

// The document at path as an object, for a read-modify-write. A missing or
// empty file gives an empty object; a file whose content is not a JSON object
// is first kept as path + ".broken" (KeepBrokenCopy) so that rewriting it
// loses nothing. False, with document null, when the file must not be
// written over: it could not be read (state tells why) or its copy could not
// be kept.
bool LoadJsonObjectForUpdate(const std::string& path, Json::Value& document,
                             FileState* state = nullptr);

// Keeps the file at path under the first free name of path + ".broken",
// ".broken.1", ".broken.2", ... before the caller replaces it: a second name
// for the same bytes where the file system allows it, else a copy, else the
// file is moved (path is then gone until the caller writes it anew). Never
// replaces an earlier copy. Returns the name of the copy, empty on failure.
std::string KeepBrokenCopy(const std::string& path);

// Removes the temporary files that a save killed midway left in folder
// (names ending in ".tmp.<process id>.<number>" whose process no longer
// runs). Returns how many were removed.
int RemoveStaleTemporaries(const std::string& folder);

// Parses text; null on failure (malformed, nested deeper than the parser's
// limit, or longer than kMaxJsonFileSize). Never throws.
Json::Value ParseJsonText(const std::string& text);

// The styled text of a value: three spaces per level, sorted keys, UTF-8
// left as is, ending with a line end.
std::string StyledJsonText(const Json::Value& value);

// The text of a value on one line, without spaces or a line end (messages to
// other programs); UTF-8 left as is.
std::string CompactJsonText(const Json::Value& value);

// Writes the styled text plus one more line end to path so that a crash or a
// failed write leaves either the old or the new file, never a torn one: the
// text goes to a temporary file in the same folder, is flushed to disk and
// renamed over path. Returns 0 on success, kSaveTooLarge when the text would
// be larger than the program reads back (nothing is written), -1 on any other
// failure (the old file is then untouched and no temporary file stays
// behind).
inline constexpr int kSaveTooLarge = -2;
int SaveJsonFile(const std::string& path, const Json::Value& value);

// Replaces path with the given bytes, with the same guarantees as
// SaveJsonFile. Returns 0 or -1.
int WriteFileAtomically(const std::string& path, const std::string& bytes);

// The two halves of WriteFileAtomically, for changes to several files that
// must all be written before any of them replaces its file:
// WriteTemporaryFor writes bytes to a new temporary file beside path (synced,
// with the permissions of the file it will replace) and names it in
// tempPath; ReplaceWithTemporary renames it over path. Each returns 0 or -1;
// a failed WriteTemporaryFor leaves no file behind.
int WriteTemporaryFor(const std::string& path, const std::string& bytes, std::string& tempPath);
int ReplaceWithTemporary(const std::string& tempPath, const std::string& path);

// Copies a file byte for byte (import and export of profiles, macros and
// recoil tables) with the guarantees of WriteFileAtomically. Fails for a
// missing or oversized source. Returns 0 or -1.
int CopyFileBytes(const std::string& from, const std::string& to);

// Removes a file; true when it is gone afterwards (also when it never
// existed).
bool RemoveFile(const std::string& path);

// True when path names an existing regular file.
bool FileExists(const std::string& path);

// Creates a folder and its parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);

// The local time as "%d_%02d_%02d_%02d_%02d_%02d_%03d" (year, month, day,
// hour, minute, second, millisecond), the identifier of profiles and macros.
// Every call of one process returns a different identifier: when the clock
// has not moved on since the previous call, the time used is one millisecond
// after the previous one. Thread-safe.
std::string MakeTimeStampId();

} // namespace zorvek::json
