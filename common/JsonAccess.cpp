/*
 * Implements the non-throwing accessors. Each reader checks the value's type before it makes any
 * jsoncpp call that could throw, and falls back to a shared null, 0, an empty string or nothing.
 * Slot and SlotAt first turn their target into an object or array, so the following indexing
 * cannot throw.
 */
#include "common/JsonAccess.h"

#include <cmath>

namespace zorvek::json {
namespace {
// One static null lets the readers return a reference that stays valid after the call returns.
const Json::Value& Null() {
    static const Json::Value null;
    return null;
}
} // namespace

const Json::Value& Member(const Json::Value& value, const char* key) {
    if (!value.isObject())
        return Null();
    // The lookup with begin and end pointers finds a member without inserting one into the const
    // value.
    const Json::Value* found = value.find(key, key + std::char_traits<char>::length(key));
    return found != nullptr ? *found : Null();
}

const Json::Value& Element(const Json::Value& value, unsigned index) {
    if (!value.isArray() || index >= value.size())
        return Null();
    return value[index];
}

unsigned Size(const Json::Value& value) {
    return value.isArray() ? value.size() : 0;
}

long long AsInt64(const Json::Value& value) {
    switch (value.type()) {
    case Json::intValue:
        return value.asInt64();
    case Json::uintValue:
        return static_cast<long long>(value.asUInt64());
    case Json::booleanValue:
        return value.asBool() ? 1 : 0;
    case Json::realValue: {
        double d = value.asDouble();
        // The bounds sit just inside the 64-bit range (about 9.22e18), so the cast stays defined;
        // NaN, infinities and larger magnitudes read as 0.
        if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18)
            return 0;
        return static_cast<long long>(d);
    }
    default:
        return 0;
    }
}

std::optional<long long> IntegerIn(const Json::Value& value, long long low, long long high) {
    long long whole = 0;
    switch (value.type()) {
    case Json::intValue:
        whole = value.asInt64();
        break;
    case Json::uintValue:
        // Checked before the cast, so a value above the signed range cannot wrap negative; a
        // negative high rejects every unsigned value.
        if (high < 0 || value.asUInt64() > static_cast<unsigned long long>(high))
            return std::nullopt;
        whole = static_cast<long long>(value.asUInt64());
        break;
    case Json::realValue: {
        double d = value.asDouble();
        // 2.5 truncates to 2, which differs from 2.5, so it gives nothing; 3.0 gives 3.
        if (!std::isfinite(d) || std::trunc(d) != d || d >= 9.2e18 || d <= -9.2e18)
            return std::nullopt;
        whole = static_cast<long long>(d);
        break;
    }
    default:
        return std::nullopt;
    }
    if (whole < low || whole > high)
        return std::nullopt;
    return whole;
}

std::string AsString(const Json::Value& value) {
    return value.isString() ? value.asString() : std::string();
}

Json::Value& Slot(Json::Value& value, const char* key) {
    if (!value.isObject())
        value = Json::Value(Json::objectValue);
    return value[key];
}

Json::Value& SlotAt(Json::Value& value, unsigned index) {
    if (index > kMaxIndex) {
        // Per thread and reset on every call, so each out-of-range call gets a fresh null,
        // whatever an earlier caller wrote into it.
        static thread_local Json::Value discard;
        discard = Json::Value();
        return discard;
    }
    // Indexing past the end grows the array: index 4096 on an empty value gives 4097 elements, the
    // most this allows.
    if (!value.isArray())
        value = Json::Value(Json::arrayValue);
    return value[index];
}

} // namespace zorvek::json
