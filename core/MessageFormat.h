#pragma once

#include <string>
#include <vector>

namespace zorvek::core {

// Fills a language text with values. Language texts are data, not format
// strings: each "%" + conversion takes the next of values in order, "%%"
// becomes "%", and every other '%' (and a conversion beyond the values)
// stays as it is.
std::string FormatWith(const std::string& text, char conversion,
                       const std::vector<std::string>& values);

} // namespace zorvek::core
