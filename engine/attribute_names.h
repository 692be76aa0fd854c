#pragma once
// Display names of the attribute codes (0 to 68), used in the attribute list
// and in history texts. Built once at start-up; empty until then.
#include <array>
#include <string>

inline constexpr int kAttributeNameCount = 69;
using AttributeNameTable = std::array<std::string, kAttributeNameCount>;

// The process's table.
const AttributeNameTable& AttributeNames();
// The name of a code; empty for codes without one or out of range.
const std::string& AttributeName(int code);
// Fills the table (start-up); doing it again changes nothing.
void BuildAttributeNames();
// Empties it again; for tests.
void ResetAttributeNames();
