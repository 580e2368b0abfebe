#include "foundation/finance_exception.h"
#include "foundation/money.h"
#include "foundation/rounding.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quorvant;

// RoundToDecimals works on the 64-bit binary value: 18 significant digits,
// then halves away from zero at the requested place, 17 characters at most.
TEST(RoundToDecimals, RoundsTheBinaryValueThroughDecimalText) {
    struct Case {
        unsigned char decimals;
        double value;
        long double expected;
    } cases[] = {
        {2, 0.125, 0.13L},   // exact in binary: a true half, away from zero
        {2, -0.125, -0.13L}, // the sign is written apart, so away from zero too
        {2, 2.675, 2.67L},   // nearest double is 2.67499999999999982...
        {0, 0.5, 1.0L},
        {2, 1234.5, 1234.5L},
        {2, 59.9552, 59.96L},
        {2, 0.0, 0.0L},
        {2, 0.004, 0.0L},
        {2, 9.995, 9.99L},    // 9.99499999999999957...
        {2, 99.9951, 100.0L}, // carry through every digit
        // 13 integer digits: "1234567890123.45" (16 characters) keeps both decimals
        {2, 1234567890123.45, 1234567890123.45L},
        // 15 integer digits: the 18-character text loses its last decimal
        {2, 123456789012345.67, 123456789012345.6L},
    };
    for (const auto& c : cases)
        // the text read back is the nearest extended value to the decimal text
        EXPECT_EQ(RoundToDecimals(c.decimals, c.value), c.expected) << "value " << c.value;
}

TEST(RoundToDecimals, NonFiniteValueIsRoundingError) {
    for (double v :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        try {
            RoundToDecimals(2, v);
            FAIL() << "no error for " << v;
        } catch (const EFinanceException& e) {
            EXPECT_EQ(e.code(), 401);
            EXPECT_STREQ(e.what(), "Rounding Error.");
        }
    }
}

// RoundAtDigit rounds by the next digit, itself rounded halves to even.
TEST(RoundAtDigit, RoundsByTheNextDigit) {
    struct Case {
        long double value, expected;
    } cases[] = {
        {1.2346L, 1.24L},    {-1.2346L, -1.24L}, {1.2344L, 1.23L},
        {-0.01536L, -0.02L}, {10.0L, 10.0L},     {0.005L, 0.01L},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(static_cast<double>(RoundAtDigit(2, c.value)), static_cast<double>(c.expected),
                    1e-12)
            << static_cast<double>(c.value);
}

TEST(Money, ConvertsHalvesToEvenAndRefusesOverflow) {
    EXPECT_EQ(MoneyFromFloat(12.34), 123400);
    EXPECT_EQ(MoneyFromFloat(0.00005L), 0); // half of 1/10000: to the even neighbour 0
    EXPECT_EQ(MoneyFromFloat(0.00015L), 2); // 1.5 units: to 2
    EXPECT_EQ(MoneyFromFloat(-59.96), -599600);
    EXPECT_DOUBLE_EQ(MoneyToFloat(599600), 59.96);
    // 1e16 money units is 1e20 units of 1/10000: beyond 64 bits
    EXPECT_THROW(MoneyFromFloat(1e16), EMathError);
    EXPECT_THROW(MoneyFromFloat(std::numeric_limits<double>::infinity()), EMathError);
}

TEST(DecimalFixedText, WritesDigitsOnly) {
    EXPECT_EQ(decimalFixedText(1234567.891L, 2), "1234567.89");
    EXPECT_EQ(decimalFixedText(-0.5L, 0), "-1");
    EXPECT_EQ(decimalFixedText(0.0004L, 2), "0.00");
    EXPECT_EQ(decimalFixedText(7.0L, 4), "7.0000");
}
