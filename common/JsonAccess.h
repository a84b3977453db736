#pragma once

#include <cstddef>
#include <cstdint>
#include <json/json.h>
#include <optional>
#include <string>

// Guarded access to JSON values read from files or sent by other programs.
// jsoncpp throws on some type mismatches (asInt() on a string, asUInt() on a
// negative number, [] with a key on an array); these helpers never throw: a
// value of the wrong shape reads as null or 0 (or as nothing, where a caller
// must tell a wrong value from a zero), and a value that must be written is
// first turned into the container it has to be.
namespace zorvek::json {

// Largest array index the program creates; a larger index (for example a
// group number read from a hostile file) writes into a throw-away value
// instead of growing an array to gigabytes.
inline constexpr unsigned kMaxIndex = 4096;

// Member key of an object; null for anything else.
const Json::Value& Member(const Json::Value& value, const char* key);
// Element index of an array; null for anything else.
const Json::Value& Element(const Json::Value& value, unsigned index);
// Element count of an array, 0 for anything else.
unsigned Size(const Json::Value& value);

// The value as a 64-bit integer: integers as they are, booleans 0/1, finite
// numbers truncated, everything else 0.
long long AsInt64(const Json::Value& value);
inline int AsInt(const Json::Value& value) {
    return static_cast<int>(static_cast<std::uint32_t>(AsInt64(value)));
}
inline std::uint8_t AsByte(const Json::Value& value) {
    return static_cast<std::uint8_t>(AsInt64(value));
}
inline std::uint16_t AsWord(const Json::Value& value) {
    return static_cast<std::uint16_t>(AsInt64(value));
}
// 1 for any non-zero number, 0 otherwise.
inline std::uint8_t AsFlag(const Json::Value& value) {
    return AsInt64(value) != 0 ? 1 : 0;
}
// The value when it is a whole number (an integer, or a real without a
// fraction) within [low, high]; nothing for any other value or type.
std::optional<long long> IntegerIn(const Json::Value& value, long long low, long long high);

// The value as a string; empty for anything but a string.
std::string AsString(const Json::Value& value);

// Writable member: value becomes an object first when it is not one.
Json::Value& Slot(Json::Value& value, const char* key);
// Writable element: value becomes an array first when it is not one; an
// index above kMaxIndex gives a throw-away value.
Json::Value& SlotAt(Json::Value& value, unsigned index);

} // namespace zorvek::json

namespace zorvek::json {

// One member of a record kept under a key of a JSON object. A flag reads as
// 0 or 1 (any non-zero number is 1).
template <class Record, class Field>
struct FieldKey {
    const char* key;
    Field Record::*member;
    bool flag = false;
};

// Reads every listed member from object (missing members read as 0); the
// value keeps the low bits that fit the field.
template <class Record, class Field, std::size_t N>
void ReadFields(const Json::Value& object, Record& record,
                const FieldKey<Record, Field> (&fields)[N]) {
    for (const auto& field : fields) {
        const Json::Value& value = Member(object, field.key);
        record.*field.member =
            field.flag ? static_cast<Field>(AsFlag(value)) : static_cast<Field>(AsInt64(value));
    }
}

// Writes every listed member into object (made an object when it is not).
template <class Record, class Field, std::size_t N>
void WriteFields(Json::Value& object, const Record& record,
                 const FieldKey<Record, Field> (&fields)[N]) {
    for (const auto& field : fields)
        Slot(object, field.key) = static_cast<Json::Int64>(record.*field.member);
}

} // namespace zorvek::json
