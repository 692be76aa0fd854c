#include <gtest/gtest.h>

#include <string>

#include "engine/names.h"

namespace {

struct UpperCase {
    const char* in;
    const char* out;
};

TEST(UpperName, UpperCasesAsciiLatin1AndLatinExtendedA) {
    const UpperCase cases[] = {
        {"", ""},
        {"spark", "SPARK"},
        {"Fire 2/smoke_a", "FIRE 2/SMOKE_A"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},              // été -> ÉTÉ
        {"\xC3\xA0\xC3\xBE", "\xC3\x80\xC3\x9E"},                // àþ -> ÀÞ
        {"\xC3\xBF", "\xC5\xB8"},                                // ÿ -> Ÿ (outside Latin-1)
        {"\xC3\xB7\xC3\x9F\xC2\xB5", "\xC3\xB7\xC3\x9F\xC2\xB5"},  // ÷ ß µ stay
        {"\xC5\x93\xC4\x8D\xC5\xBE", "\xC5\x92\xC4\x8C\xC5\xBD"},  // œčž -> ŒČŽ
        {"\xC4\xB1", "\xC4\xB1"},                                // dotless ı is not İ's partner
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},                        // € (three bytes) passes through
        {"a\xE9z", "A\xE9Z"},                                    // a stray Latin-1 byte passes through
        {"\xC3", "\xC3"},                                        // a cut sequence at the end too
    };
    for (const auto& c : cases) EXPECT_EQ(UpperName(c.in), c.out) << c.in;
}

TEST(SameName, IgnoresCaseOnly) {
    EXPECT_TRUE(SameName("fire", "FIRE"));
    EXPECT_TRUE(SameName("Caf\xC3\xA9", "CAF\xC3\x89"));  // é vs É
    EXPECT_TRUE(SameName("", ""));
    EXPECT_FALSE(SameName("fire", "fire "));
    EXPECT_FALSE(SameName("Caf\xC3\xA9", "CAFE"));
}

}  // namespace
