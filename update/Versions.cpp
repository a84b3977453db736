/*
 * Splits version texts into numeric parts, then compares them or converts between the dotted
 * application form and the packed number form. Parts is the one parser, so the three public
 * functions treat a leading "V", empty parts and non-digit parts alike.
 */
#include "update/Versions.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#ifndef ZORVEK_VERSION
#error "ZORVEK_VERSION is set by the build"
#endif

namespace zorvek::update {

namespace {

// Parts is empty for "" or "V", and a trailing dot adds no part. A part with any non-digit becomes
// 0, and each part is capped at 1000000000 so the multiply cannot overflow. For example, "V1.x.3"
// gives {1,0,3} and "1..2" gives {1,0,2}.
std::vector<long> Parts(const std::string& text) {
    std::vector<long> parts;
    std::size_t i = (!text.empty() && (text[0] == 'V' || text[0] == 'v')) ? 1 : 0;
    while (i < text.size()) {
        std::size_t end = text.find('.', i);
        if (end == std::string::npos)
            end = text.size();
        long value = 0;
        for (std::size_t k = i; k < end; ++k) {
            if (text[k] < '0' || text[k] > '9') {
                value = 0;
                break;
            }
            value = std::min(value * 10 + (text[k] - '0'), 1000000000L);
        }
        parts.push_back(value);
        i = end + 1;
    }
    return parts;
}

} // namespace

const char* ApplicationVersion() {
    return ZORVEK_VERSION;
}

// The shorter list is padded with zeros, so "1.0" and "V1" compare equal.
int CompareVersions(const std::string& a, const std::string& b) {
    const std::vector<long> pa = Parts(a), pb = Parts(b);
    const std::size_t n = std::max(pa.size(), pb.size());
    for (std::size_t i = 0; i < n; ++i) {
        const long x = i < pa.size() ? pa[i] : 0;
        const long y = i < pb.size() ? pb[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// Each of the first three parts is clamped to 0..99 before packing, so "1.150.0" gives 19900 and
// "1.2" gives 10200.
int ApplicationVersionNumber(const std::string& dotted) {
    const std::vector<long> parts = Parts(dotted);
    int number = 0;
    for (std::size_t i = 0; i < 3; ++i)
        number =
            number * 100 + static_cast<int>(i < parts.size() ? std::clamp(parts[i], 0L, 99L) : 0);
    return parts.empty() ? 0 : number;
}

// The text "V10005" is read as 10005, giving "1.0.5". The text "abc" parses to {0} and gives
// "0.0.0".
std::string DottedApplicationVersion(const std::string& text) {
    if (text.find('.') != std::string::npos)
        return text;
    const std::vector<long> parts = Parts(text);
    if (parts.empty())
        return "0";
    const long n = parts[0];
    return std::to_string(n / 10000) + "." + std::to_string(n / 100 % 100) + "." +
           std::to_string(n % 100);
}

} // namespace zorvek::update
