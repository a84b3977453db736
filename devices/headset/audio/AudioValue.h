#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace zorvek::headset::audio {

// One value buffer of the audio back-end's property calls: a 32-bit integer,
// a 32-bit float, up to four 32-bit integers, or a number as text. 1024
// bytes; text is cut to fit and always terminated, so a reader never runs
// past the buffer. Plain data; not thread-safe.
class AudioValue {
public:
    static constexpr std::size_t kSize = 1024;
    enum class Kind { Int, Float, Ints, Text };

    AudioValue() { m_bytes.fill(0); }

    void SetInt(std::int32_t value);
    void SetFloat(float value);
    void SetInts(std::initializer_list<std::int32_t> values);
    // Cut to kSize - 1 bytes.
    void SetText(std::string_view text);

    Kind GetKind() const { return m_kind; }
    std::int32_t Int() const;
    float Float() const;
    // The n-th of the integers of SetInts (0 beyond them).
    std::int32_t IntAt(int n) const;
    int IntCount() const { return m_count; }
    const char* Text() const { return m_bytes.data(); }
    // The value as a number whatever its kind: false for text that is not a
    // number.
    bool Number(double& out) const;

private:
    std::array<char, kSize> m_bytes;
    Kind m_kind = Kind::Text;
    int m_count = 0;
};

} // namespace zorvek::headset::audio
