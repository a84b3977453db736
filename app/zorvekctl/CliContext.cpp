// What every zorvekctl command shares: usage errors, numbers and bytes typed
// on the command line, JSON output and the report of a failed operation.
#include "app/zorvekctl/CliContext.h"

#include "common/JsonFile.h"
#include "common/Printable.h"
#include "link/LinkResult.h"
#include "link/NoPermission.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace zorvek::cli {

// Returns kExitUsage so that a caller can write `return UsageError(...)`; the message is printed
// as given, without escaping.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "zorvekctl: %s\n(see zorvekctl --help)\n", message.c_str());
    return kExitUsage;
}

// Example: "0x1F" with max 255 parses in base 16 to 31. "1F" is refused, because base 10 stops at
// 'F' and leaves *end non-empty. "+5" and "-5" are refused here, before strtoul could accept their
// signs.
bool ParseNumber(const std::string& text, unsigned long max, unsigned long& value) {
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    int base = 10;
    const char* digits = text.c_str();
    // The prefix is taken only when digits follow it. "0x" alone stays in base 10 and fails on the
    // 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        digits += 2;
    }
    // strtoul would skip leading blanks and take a sign.
    if (!std::isxdigit(static_cast<unsigned char>(*digits)))
        return false;
    char* end = nullptr;
    // errno is cleared first so that only this call's ERANGE counts. An overflowing value such as
    // 99999999999999999999 then fails instead of reading as ULONG_MAX.
    errno = 0;
    unsigned long parsed = std::strtoul(digits, &end, base);
    // end == digits catches input that begins with a hex letter in base 10, such as "ab", where
    // strtoul consumes nothing.
    if (errno != 0 || end == digits || *end != '\0' || parsed > max)
        return false;
    value = parsed;
    return true;
}

// The range is symmetric because the magnitude is checked against limit before the sign is
// applied. Example: "-300" with limit 255 fails, and "-200" gives -200. "--5" and "+5" fail
// because ParseNumber refuses their first character.
bool ParseSigned(const std::string& text, long limit, long& value) {
    unsigned long magnitude = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (limit < 0 || !ParseNumber(negative ? text.substr(1) : text,
                                  static_cast<unsigned long>(limit), magnitude))
        return false;
    // magnitude is at most limit, which is at most LONG_MAX, so the cast to long keeps its value
    // before negation.
    value = negative ? -static_cast<long>(magnitude) : static_cast<long>(magnitude);
    return true;
}

// Separators are dropped wherever they stand, and pairs are formed afterwards, so "0 1:02" gives
// 01 02. Bytes are appended to the vector without clearing it. On failure nothing is appended,
// because every character is checked first. "123" fails with an odd count.
bool ParseHexBytes(const std::string& text, std::vector<uint8_t>& bytes) {
    std::string digits;
    for (char c : text) {
        if (c == ' ' || c == ':' || c == ',')
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
        digits += c;
    }
    if (digits.empty() || digits.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return true;
}

void PrintJson(const Json::Value& value) {
    std::fputs(printable::EscapeJsonControls(json::StyledJsonText(value)).c_str(), stdout);
}

int ResultFailure(const CliContext& context, int code, const std::string& what,
                  const std::string& note) {
    const std::string message = what + ": " + link::ResultMeaning(code);
    if (context.json) {
        Json::Value error(Json::objectValue);
        // The code stays numeric in JSON so that scripts can compare it; the text meaning goes in
        // "message".
        error["error"] = code;
        error["message"] = message;
        if (!note.empty())
            error["note"] = note;
        PrintJson(error);
    } else {
        // The note may name a profile or a file: their control characters
        // are printed escaped.
        std::fprintf(stderr, "zorvekctl: %s (%d)\n", message.c_str(), code);
        if (!note.empty())
            std::fprintf(stderr, "zorvekctl: %s\n", printable::EscapeControls(note).c_str());
    }
    return kExitFailed;
}

int PermissionFailure(const CliContext& context, const std::vector<std::string>& paths) {
    if (context.json) {
        // A null jsoncpp value becomes an object on the first key assignment.
        Json::Value error;
        error["error"] = "permission";
        error["message"] =
            std::string("no permission to open the device's nodes; ") + link::kUdevRuleHint;
        error["nodes"] = Json::Value(Json::arrayValue);
        for (const std::string& node : link::NodesOfPaths(paths))
            error["nodes"].append(node);
        PrintJson(error);
    } else {
        std::fprintf(stderr, "zorvekctl: %s\n", link::NoPermissionMessage(paths).c_str());
    }
    return kExitNoPermission;
}

} // namespace zorvek::cli
