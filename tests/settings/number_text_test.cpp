/*
 * Tests the conversion between text and 32-bit integers in both directions. TextToInteger has no
 * separate error result: a text that breaks a rule gives 0, just as "0" does, so the table can
 * only show the 0. The last test sends numbers through IntegerToText and back.
 */
#include "number_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextCase {
    // A std::string, so that a text can go on behind a zero byte.
    std::string text;
    std::int32_t expected;
};

TEST(TextToInteger, FollowsEveryRuleInOrder)
{
    using namespace std::string_literals;
    // The texts with a zero byte are written in two pieces because "\034" in one literal would be
    // a single octal escape; the s suffix keeps the bytes behind the zero. Decimal texts must fit
    // the signed range, but a prefixed text may use all 32 bits and is then taken as two's
    // complement: $FFFFFFFF is -1, and a minus in front turns it into 1. &40000000000 is 2 to the
    // power 32, one too many.
    const TextCase cases[] = {
        // The examples every number field and file value relies on.
        { "", 0 },
        { " 12", 12 },
        { "12 ", 0 },
        { "+7", 7 },
        { "007", 7 },
        { "$1F", 31 },
        { "2147483648", 0 },
        { "abc", 0 },
        // Only blanks and tabs in front are skipped.
        { "\t \t42", 42 },
        { "\n42", 0 },
        { "\r42", 0 },
        // One sign only, and no blank after it.
        { "-42", -42 },
        { "--42", 0 },
        { "+-42", 0 },
        { "- 42", 0 },
        { "-", 0 },
        { "+", 0 },
        // Base prefixes.
        { "$ff", 255 },
        { "x1F", 31 },
        { "X1f", 31 },
        { "0x1F", 31 },
        { "0X1F", 31 },
        { "%101", 5 },
        { "&17", 15 },
        { "-$10", -16 },
        { "$", 0 },
        { "0x", 0 },
        { "%", 0 },
        { "%102", 0 },
        { "&8", 0 },
        { "1F", 0 },
        { "00x1F", 0 },
        { "$$1", 0 },
        // Leading zeros, also after a prefix.
        { "0", 0 },
        { "-0", 0 },
        { "$0000000000000000001", 1 },
        { "0000000000000000000000000000000042", 42 },
        // Anything but a digit of the base is an error.
        { "1.5", 0 },
        { "1e3", 0 },
        { "12a", 0 },
        { "4 2", 0 },
        // A zero byte ends the number.
        { "12\0"s
          "34",
            12 },
        { "12\0"s
          "junk",
            12 },
        { "\0"s
          "12",
            0 },
        // The 32-bit boundaries.
        { "2147483647", 2147483647 },
        { "-2147483648", INT32_MIN },
        { "-2147483649", 0 },
        { "+2147483648", 0 },
        { "99999999999999999999", 0 },
        { "$7FFFFFFF", 2147483647 },
        { "$80000000", INT32_MIN },
        { "$FFFFFFFF", -1 },
        { "-$FFFFFFFF", 1 },
        { "$100000000", 0 },
        { "%11111111111111111111111111111111", -1 },
        { "%111111111111111111111111111111111", 0 },
        { "&37777777777", -1 },
        { "&40000000000", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToInteger(c.text), c.expected) << "text \"" << c.text << "\"";
}

TEST(TextToInteger, ATextOver255BytesIsAnError)
{
    // The limit counts bytes of text, blanks and leading zeros included: 252 blanks and 3 digits
    // make 255 and still convert, and one more blank in front makes the whole text an error.
    const std::string longest = std::string(252, ' ') + "123";
    ASSERT_EQ(longest.size(), 255u);
    EXPECT_EQ(TextToInteger(longest), 123);
    EXPECT_EQ(TextToInteger(" " + longest), 0);

    const std::string zeros = std::string(253, '0') + "42";
    EXPECT_EQ(TextToInteger(zeros), 42);
    EXPECT_EQ(TextToInteger("0" + zeros), 0);
}

TEST(IntegerToText, IsPlainDecimal)
{
    EXPECT_EQ(IntegerToText(0), "0");
    EXPECT_EQ(IntegerToText(7), "7");
    EXPECT_EQ(IntegerToText(-5), "-5");
    EXPECT_EQ(IntegerToText(2147483647), "2147483647");
    // The smallest value has no positive counterpart in 32 bits, so it cannot be written by
    // negating it first.
    EXPECT_EQ(IntegerToText(INT32_MIN), "-2147483648");
}

TEST(IntegerToText, ReadsBackAsTheSameNumber)
{
    // Takes in both ends of the range, where a slip in the sign or the overflow test would give 0.
    for (std::int32_t value : { INT32_MIN, -300, -1, 0, 1, 10, 21, 300, INT32_MAX })
        EXPECT_EQ(TextToInteger(IntegerToText(value)), value);
}

} // namespace
