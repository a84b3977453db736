/*
 * The setters rewrite the whole 1024-byte buffer and record its kind and integer count. The
 * getters read it back according to that kind. Int and Float return the stored binary value when
 * the kind matches. Otherwise they go through Number, which turns any kind into a double and
 * parses text with strtod. This lets a value that a back-end answered as text still be read as an
 * integer or a float.
 */
#include "devices/headset/audio/AudioValue.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace zorvek::headset::audio {

void AudioValue::SetInt(std::int32_t value) {
    // Zeroing first means no bytes of a longer earlier value remain. So the unused integer slots
    // read 0 and text stays terminated.
    m_bytes.fill(0);
    std::memcpy(m_bytes.data(), &value, sizeof value);
    m_kind = Kind::Int;
    m_count = 1;
}

void AudioValue::SetFloat(float value) {
    m_bytes.fill(0);
    std::memcpy(m_bytes.data(), &value, sizeof value);
    m_kind = Kind::Float;
    m_count = 1;
}

void AudioValue::SetInts(std::initializer_list<std::int32_t> values) {
    m_bytes.fill(0);
    m_count = 0;
    for (std::int32_t v : values) {
        // Values past the fourth are dropped: {1,2,3,4,5} stores 1..4 with a count of 4.
        if (m_count == 4)
            break;
        std::memcpy(m_bytes.data() + m_count * sizeof v, &v, sizeof v);
        ++m_count;
    }
    m_kind = Kind::Ints;
}

void AudioValue::SetText(std::string_view text) {
    m_bytes.fill(0);
    // Capping n at kSize - 1 leaves the last byte as the zero from fill(). A 2000-byte text keeps
    // its first 1023 bytes and stays terminated.
    const std::size_t n = text.size() < kSize - 1 ? text.size() : kSize - 1;
    std::memcpy(m_bytes.data(), text.data(), n);
    m_kind = Kind::Text;
    m_count = 0;
}

std::int32_t AudioValue::IntAt(int n) const {
    // For every kind but Ints only slot 0 is read, so IntAt(1) after SetInt is 0. Slots of Ints
    // past the count read the zeros from fill().
    if (n < 0 || n >= 4 || (m_kind != Kind::Ints && n > 0))
        return 0;
    std::int32_t v = 0;
    std::memcpy(&v, m_bytes.data() + n * sizeof v, sizeof v);
    return v;
}

std::int32_t AudioValue::Int() const {
    if (m_kind == Kind::Int || m_kind == Kind::Ints)
        return IntAt(0);
    double d = 0;
    // Text and floats are truncated toward zero: "12.9" gives 12. Text that is not a number gives
    // 0.
    return Number(d) ? static_cast<std::int32_t>(d) : 0;
}

float AudioValue::Float() const {
    if (m_kind == Kind::Float) {
        float f = 0;
        std::memcpy(&f, m_bytes.data(), sizeof f);
        return f;
    }
    double d = 0;
    return Number(d) ? static_cast<float>(d) : 0.0f;
}

// Text must be a finite number as a whole, with trailing spaces allowed: "50 " gives 50, while
// "50x", "" and "nan" fail.
bool AudioValue::Number(double& out) const {
    switch (m_kind) {
    case Kind::Int:
    case Kind::Ints:
        out = IntAt(0);
        return true;
    case Kind::Float:
        out = Float();
        return std::isfinite(out);
    case Kind::Text:
        break;
    }
    const char* text = m_bytes.data();
    char* end = nullptr;
    // errno is cleared so that only this strtod call's range error, as for "1e999", counts as a
    // failure.
    errno = 0;
    double d = std::strtod(text, &end);
    if (end == text || errno != 0 || !std::isfinite(d))
        return false;
    while (*end == ' ')
        ++end;
    if (*end != '\0')
        return false;
    out = d;
    return true;
}

} // namespace zorvek::headset::audio
