#pragma once
// Names of effects, emitters, shapes and paths are compared without regard to
// case. Every such comparison goes through these two functions so that the
// whole program agrees on what "the same name" means.
#include <string>
#include <string_view>

// Upper-cases a UTF-8 name: ASCII letters, the Latin-1 letters (é -> É,
// ÿ -> Ÿ) and the Latin Extended-A pairs. Other characters, and bytes that
// are not valid UTF-8, are kept as they are.
std::string UpperName(std::string_view name);
inline std::string UpperName(const char* name) { return UpperName(std::string_view(name ? name : "")); }

// True when both names are equal once upper-cased.
bool SameName(std::string_view a, std::string_view b);
