#pragma once
// Numbers and text as the editor's files hold them, independent of the
// process locale: a decimal comma locale never changes what is written or read.
#include <cstddef>
#include <string>
#include <string_view>

// C's "%#.9g" of the value widened to double: 1 is "1.00000000", 0.5 is
// "0.500000000", 360 is "360.000000".
std::string FormatFloatG9(float value);

// The leading decimal number of a text: blanks skipped, an optional sign,
// digits with an optional point and exponent; reading stops at the first other
// character. Text that does not start with a number, "inf", "nan" and
// hexadecimal forms read 0. Values beyond single precision saturate at the
// largest float (with their sign); values too small for it read 0.
float ParseFloat(std::string_view text);

// The leading integer of a text: blanks skipped, an optional sign, then
// digits up to the first other character; no digits reads 0, values beyond
// the int range saturate. With base prefixes, "$" before the digits reads
// hexadecimal and "%" binary.
int ParseLeadingInt(std::string_view text, bool base_prefixes = false);

// Length of the valid UTF-8 sequence at s[i]; 0 when there is none there.
size_t Utf8SequenceLength(std::string_view s, size_t i);
