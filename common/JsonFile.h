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
// near it, and a huge file must not exhaust memory.
inline constexpr std::size_t kMaxJsonFileSize = 16u * 1024u * 1024u;

// The whole file as raw bytes; empty when it cannot be opened, is not a
// regular file, is larger than kMaxJsonFileSize or reads short.
std::string readjsonFile(const std::string& path);

// The parsed document; null on any failure (missing, empty, malformed or
// oversized file). Comments are allowed.
Json::Value LoadJsonFile(const std::string& path);

// The document at path as an object, for a read-modify-write: a missing or
// empty file gives an empty object; a file whose content is not a JSON object
// is first copied to path + ".broken" so that rewriting it loses nothing.
Json::Value LoadJsonObjectForUpdate(const std::string& path);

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
// renamed over path. Returns 0 on success, -1 on any failure (the old file is
// then untouched and no temporary file stays behind).
int SaveJsonFile(const std::string& path, const Json::Value& value);

// Replaces path with the given bytes, with the same guarantees as
// SaveJsonFile. Returns 0 or -1.
int WriteFileAtomically(const std::string& path, const std::string& bytes);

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
