#pragma once

#include <string>

// Default profile names: a pattern per interface language with a number
// ("Profile 3"), and their recognition for relabelling on a language change.
namespace zorvek::profiles {

// Numbers 1..kMaxDefaultNumber are recognised in default names.
inline constexpr int kMaxDefaultNumber = 50;

// The default name number k in the language (index into "Language.config"):
// 0 "Профиль %d", 1 "Profile %d", 3 "配置文件 %d". Languages without a
// pattern of their own use the English one, so that a default name is never
// empty.
std::string DefaultProfileName(int language, int k);

// The number k (1..50) when name equals, without regard to case, the default
// name of any of the three patterns; 0 otherwise.
int MatchAnyDefaultName(const std::string& name);

// The number k when name is language's default name with k; 0 otherwise.
int MatchDefaultName(const std::string& name, int language);

} // namespace zorvek::profiles
