// Numbers as library files hold them: the reading rules of attribute values.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

#include "platform/text_format.h"

namespace {

TEST(TextFormat, FloatsFollowTheDecimalGrammarOnly) {
    // The longest valid start of the text counts and the rest is ignored: "1e" has no exponent
    // digits and stays 1, and "0x1p3" stops at the x. Text without a leading number gives 0,
    // including nan and inf, which strtof would accept. Overflow gives the largest finite float,
    // never infinity.
    const std::pair<const char*, float> cases[] = {
        {"0.500000000", 0.5f},   {"360.000000", 360.0f}, {"  -1.5e2xyz", -150.0f}, {"+.25", 0.25f},
        {"7.", 7.0f},            {"1e", 1.0f},           {"2E+1", 20.0f},          {"", 0.0f},
        {".", 0.0f},             {"e5", 0.0f},           {"-", 0.0f},              {"nan", 0.0f},
        {"inf", 0.0f},           {"-infinity", 0.0f},    {"0x1p3", 0.0f},          {"3,5", 3.0f},
        {"1e999", FLT_MAX},      {"-1e39", -FLT_MAX},    {"1e-999", 0.0f},         {"0.1", 0.1f},
        {"123456789012345678901234567890", 1.2345679e29f},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseFloat(text), value) << '"' << text << '"';
}

TEST(TextFormat, IntegersStopAtTheFirstOtherCharacterAndSaturate) {
    // Parsing stops at the point or the e, so "1e3" is 1 here, though it is 1000 as a float.
    const std::pair<const char*, int> cases[] = {
        {"360.000000", 360},   {" -12abc", -12},         {"+7", 7},          {"", 0},
        {"x1", 0},             {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"$FF", 0},       {"1e3", 1},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseLeadingInt(text), value) << '"' << text << '"';
    // The flag admits $ as a hexadecimal prefix. Without it, the $ ends the number before it
    // starts, giving 0.
    EXPECT_EQ(ParseLeadingInt("$FF", true), 255);
}

}  // namespace
