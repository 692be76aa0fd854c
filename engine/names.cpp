#include "engine/names.h"

#include <cstdint>

namespace {

// The upper-case partner of a code point, or the code point itself.
char32_t UpperCodePoint(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0xE0) return c;
    // Latin-1: à..þ map 0x20 down, except the division sign.
    if (c <= 0xFE) return c == 0xF7 ? c : c - 0x20;
    if (c == 0xFF) return 0x178;  // ÿ -> Ÿ
    // Latin Extended-A: lower case follows its capital, on even capitals in
    // 0100-0137 and 014A-0177, on odd ones in 0139-0148 and 0179-017E.
    // 0130/0131 (dotted and dotless I) are no such pair.
    if (c >= 0x100 && c <= 0x137 && c != 0x131) return (c & 1) ? c - 1 : c;
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
    if (c >= 0x14A && c <= 0x177) return (c & 1) ? c - 1 : c;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c : c - 1;
    return c;
}

// Decodes the two-byte sequence at s[i] (the only length whose code points
// change here). Returns 0 when s[i] does not start one.
char32_t TwoByteAt(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0xC2 || b0 > 0xDF || i + 1 >= s.size()) return 0;
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    if ((b1 & 0xC0) != 0x80) return 0;
    return char32_t((b0 & 0x1F) << 6 | (b1 & 0x3F));
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else {  // every partner above lies below 0x800
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string UpperName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto b = static_cast<unsigned char>(name[i]);
        if (b < 0x80) {
            out += (b >= 'a' && b <= 'z') ? char(b - 0x20) : char(b);
            ++i;
        } else if (char32_t c = TwoByteAt(name, i)) {
            AppendUtf8(out, UpperCodePoint(c));
            i += 2;
        } else {
            out += char(b);  // longer sequences and stray bytes pass through
            ++i;
        }
    }
    return out;
}

bool SameName(std::string_view a, std::string_view b) { return UpperName(a) == UpperName(b); }
