/*
 * Turns floats into text and text into numbers with std::to_chars, std::from_chars and
 * hand-written scanning, and measures UTF-8 sequences. The functions share no state. Both parsers
 * skip blanks and take the sign themselves, then work on the bare digits and apply the sign last.
 * Out-of-range input is turned into a limit value instead of an error.
 */
#include "platform/text_format.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

bool IsBlank(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes 1 to 32 count as blank, so tabs and line breaks are skipped too. NUL is not blank and
    // ends the scan.
    return u != 0 && u <= 32;
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Larger than the bases in use (2, 10 and 16), so the caller's d >= base test also stops at
    // characters that are no digits.
    return 99;
}

}  // namespace

std::string FormatFloatG9(float value) {
    // "%#.9g" without printf, so a decimal comma locale cannot change a file.
    const double v = value;
    // NaN and infinity leave first because their text has no exponent for the code below to find.
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    constexpr int precision = 9;
    char buf[64];
    // The scientific form is made first because its exponent, taken after rounding to 9 digits,
    // decides which notation is used.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision - 1);
    const std::string_view sci(buf, static_cast<size_t>(r.ptr - buf));
    const size_t e = sci.find('e');
    int exponent = 0;
    const char* ep = sci.data() + e + 1;
    const bool negativeExponent = *ep == '-';
    if (*ep == '+' || *ep == '-') ++ep;
    std::from_chars(ep, sci.data() + sci.size(), exponent);
    if (negativeExponent) exponent = -exponent;
    // Outside this range the scientific text is the result: 1e9 gives "1.00000000e+09".
    if (exponent < -4 || exponent >= precision) return std::string(sci);
    // Keeps 9 significant digits: 0.25 has exponent -1, hence 9 decimals and "0.250000000".
    const int decimals = precision - 1 - exponent;
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    std::string out(buf, r.ptr);
    // Exponent 8 leaves no decimals, but the "#" form keeps the point: 123456792 becomes
    // "123456792.".
    if (decimals == 0) out += '.';
    return out;
}

int ParseLeadingInt(std::string_view text, bool base_prefixes) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    // The prefix follows the sign: "-$1F" reads -31 and "+%101" reads 5.
    if (base_prefixes && i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (base_prefixes && i < text.size() && text[i] == '%') {
        base = 2;
        ++i;
    }
    // Past 2^32 the result saturates whatever follows.
    constexpr long long cap = 1LL << 32;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const int d = DigitValue(text[i]);
        if (d >= base) break;
        // Clamping at each digit keeps the product within long long however long the text is. For
        // "5000000000" the last step would give 5000000000, is cut to 2^32 and ends as INT_MAX.
        value = std::min(cap, value * base + d);
    }
    if (negative) return static_cast<int>(std::max(-value, static_cast<long long>(INT_MIN)));
    return static_cast<int>(std::min(value, static_cast<long long>(INT_MAX)));
}

float ParseFloat(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    auto isDigit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    const size_t intStart = i;
    while (isDigit(i)) ++i;
    const size_t intEnd = i;
    size_t fracStart = i, fracEnd = i;
    if (i < text.size() && text[i] == '.') {
        fracStart = ++i;
        while (isDigit(i)) ++i;
        fracEnd = i;
    }
    // Decimal digits only: "inf", "nan" and hexadecimal forms are not numbers here.
    if (intEnd == intStart && fracEnd == fracStart) return 0.0f;
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // k looks ahead so that an "e" without digits is left out of the number: "2em" reads 2.
        size_t k = i + 1;
        bool negativeExponent = false;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
            negativeExponent = text[k] == '-';
            ++k;
        }
        if (isDigit(k)) {
            // The cap stops a long run of exponent digits from overflowing. This value serves the
            // range decision below; from_chars reads the exponent from the text itself.
            for (; isDigit(k); ++k) exponent = std::min(exponent * 10 + (text[k] - '0'), 1000000LL);
            if (negativeExponent) exponent = -exponent;
            i = k;
        }
    }
    const std::string_view number = text.substr(intStart, i - intStart);
    float value = 0.0f;
    const auto r = std::from_chars(number.data(), number.data() + number.size(), value,
                                   std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Decimal position of the first significant digit tells overflow from underflow.
        long long magnitude = 0;
        // For "1e39" the magnitude is 1, and 1 + 39 > 0 gives FLT_MAX. For "0.001e-50" it is -2,
        // and -2 - 50 gives 0.
        const std::string_view digits = text.substr(intStart, intEnd - intStart);
        const size_t firstInt = digits.find_first_not_of('0');
        if (firstInt != std::string_view::npos) {
            magnitude = static_cast<long long>(digits.size() - firstInt);
        } else {
            const std::string_view frac = text.substr(fracStart, fracEnd - fracStart);
            magnitude = -static_cast<long long>(std::min(frac.find_first_not_of('0'), frac.size()));
        }
        value = magnitude + exponent > 0 ? FLT_MAX : 0.0f;
    } else if (r.ec != std::errc()) {
        value = 0.0f;
    }
    return negative ? -value : value;
}

size_t Utf8SequenceLength(std::string_view s, size_t i) {
    if (i >= s.size()) return 0;
    const auto b0 = static_cast<unsigned char>(s[i]);
    size_t len;
    unsigned cp;
    if (b0 < 0x80) return 1;
    // Leads C0 and C1 could only begin overlong forms and F5 upwards would pass U+10FFFF, so they
    // are refused here. That is why two-byte sequences need no overlong test below.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        // Each continuation byte adds 6 bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
    if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
    return len;
}
