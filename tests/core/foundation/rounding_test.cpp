#include "core/foundation/finance_exception.h"
#include "core/foundation/money.h"
#include "core/foundation/rounding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <random>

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

// RoundAtDigit rounds to the nearest cent, halves away from zero, as
// handbooks and banks charge interest; a remainder within 1e-9 of a half is a
// half, so values whose binary form lies just below a decimal half round up.
TEST(RoundAtDigit, RoundsToTheNearestUnitHalvesAwayFromZero) {
    struct Case {
        int decimals;
        long double value, expected;
    } cases[] = {
        {2, 1.2346L, 1.23L}, // 0.46 of a cent is below a half (the old next-digit rule gave 1.24)
        {2, 1.2350L, 1.24L},
        {2, 1.2344L, 1.23L},
        {2, -1.2350L, -1.24L},
        {2, -1.2346L, -1.23L},
        {2, 1.005L, 1.01L},         // 1.00499999... in binary
        {2, 1.005, 1.01L},          // the same through a 64-bit double
        {2, 2.675, 2.68L},          // 2.67499999999999982236431605997495353221893310546875
        {2, 550.6348875L, 550.63L}, // an interest the old rule charged as 550.64
        {2, 0.0049L, 0.0L},
        {2, -0.005L, -0.01L},
        {2, 10.0L, 10.0L},
        {2, 99.995L, 100.0L},
        {0, 2.5L, 3.0L},
        {0, -2.5L, -3.0L},
        {4, 1.23455L, 1.2346L},
        {2, 123456789012.375L, 123456789012.38L}, // exact in binary
    };
    for (const auto& c : cases)
        EXPECT_NEAR(static_cast<double>(RoundAtDigit(c.decimals, c.value)),
                    static_cast<double>(c.expected), 1e-9)
            << static_cast<double>(c.value) << " to " << c.decimals;
}

// The rounding above written with the library's truncation: the same value
// to the last bit for every input.
TEST(RoundAtDigit, AgreesWithTheDefinitionToTheLastBit) {
    auto definition = [](int decimals, long double value) {
        const long double scale = std::pow(10.0L, static_cast<long double>(decimals));
        const long double whole = decimals > 0 ? std::trunc(value) + 0.0L : 0.0L; // -0 as 0
        const long double d = std::fabs(scale * (value - whole));
        long double units = std::trunc(d);
        if (d - units >= 0.5L - 1e-9L)
            units += 1.0L;
        const long double fraction = units / scale;
        return whole + (value < 0 ? -fraction : fraction);
    };
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 1000000; ++i) {
        const int decimals = static_cast<int>(rng() % 5);
        // magnitudes from 1e-6 to 1e15, and values on and next to a half unit
        long double value = std::pow(10.0L, -6.0L + 21.0L * unit(rng)) * unit(rng);
        if (i % 3 == 0)
            value =
                (std::floor(value * std::pow(10.0L, decimals)) + 0.5L) / std::pow(10.0L, decimals);
        if (i % 7 == 0) // around the edge of the tolerance below a half
            value = (std::floor(value * std::pow(10.0L, decimals)) + 0.5L - 1e-9L +
                     static_cast<long double>(static_cast<int>(rng() % 201) - 100) * 1e-17L) /
                    std::pow(10.0L, decimals);
        if (i % 5 == 0)
            value = std::nextafter(value, i % 2 == 0 ? 1e30L : -1e30L);
        if (rng() % 2 == 0)
            value = -value;
        const long double expected = definition(decimals, value);
        const long double got = RoundAtDigit(decimals, value);
        ASSERT_TRUE(got == expected && std::signbit(got) == std::signbit(expected))
            << std::setprecision(21) << got << " " << expected << " " << static_cast<double>(value)
            << " to " << decimals;
    }
}

// The units RoundAtDigit rounds to: the table above in units of the last
// kept digit, and on random values the rounded result times the scale.
TEST(RoundAtDigit, UnitsAreThoseOfTheRoundedValue) {
    struct Case {
        int decimals;
        long double value;
        std::int64_t expected;
    } cases[] = {
        {2, 1.2346L, 123},
        {2, 1.2350L, 124},
        {2, -1.2350L, -124},
        {2, -1.2346L, -123},
        {2, 1.005, 101},
        {2, 2.675, 268},
        {2, 0.0049L, 0},
        {2, -0.005L, -1},
        {2, 99.995L, 10000},
        {0, -2.5L, -3},
        {4, 1.23455L, 12346},
        {2, 123456789012.375L, 12345678901238},
        {2, 1e15L, 100000000000000000}, // beyond 2^48: through the rounded value
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundAtDigitUnits(c.decimals, c.value), c.expected)
            << static_cast<double>(c.value) << " to " << c.decimals;
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 200000; ++i) {
        const int decimals = 1 + static_cast<int>(rng() % 4);
        const long double scale = std::pow(10.0L, static_cast<long double>(decimals));
        // magnitudes from 1e-6 to 1e12, a third of them on a half unit
        long double value = std::pow(10.0L, -6.0L + 18.0L * unit(rng)) * unit(rng);
        if (i % 3 == 0)
            value = (std::floor(value * scale) + 0.5L) / scale;
        if (i % 5 == 0)
            value = std::nextafter(value, i % 2 == 0 ? 1e30L : -1e30L);
        if (rng() % 2 == 0)
            value = -value;
        ASSERT_EQ(RoundAtDigitUnits(decimals, value),
                  std::llround(RoundAtDigit(decimals, value) * scale))
            << std::setprecision(21) << value << " to " << decimals;
    }
    // units beyond 64 bits, and values without units
    EXPECT_THROW(RoundAtDigitUnits(2, 1e17L), EMathError);
    EXPECT_THROW(RoundAtDigitUnits(2, std::numeric_limits<long double>::infinity()), EMathError);
    EXPECT_THROW(RoundAtDigitUnits(2, std::numeric_limits<long double>::quiet_NaN()), EMathError);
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

// The fast RoundToDecimals must return exactly what the text procedure
// returns, on every kind of input: random magnitudes, the neighbours of every
// half cent, large values near the 17-character limit, negatives.
TEST(RoundToDecimals, FastPathMatchesTheTextProcedure) {
    std::mt19937_64 random(20261213);
    long mismatches = 0;
    long checked = 0;
    auto same = [](long double a, long double b) {
        return a == b && std::signbit(a) == std::signbit(b);
    };
    auto check = [&](unsigned char decimals, double v) {
        ++checked;
        const long double fast = RoundToDecimals(decimals, v);
        const long double text = RoundToDecimalsByText(decimals, v);
        if (!same(fast, text) && ++mismatches <= 5)
            ADD_FAILURE() << std::setprecision(21) << "value " << v << " to " << int(decimals)
                          << ": " << fast << " against " << text;
    };
    // random magnitudes from 1e-6 to 1e17, both signs, decimals 0 to 6
    std::uniform_real_distribution<double> exponent(-6.0, 17.0);
    for (int i = 0; i < 1'000'000; ++i) {
        const double v = std::pow(10.0, exponent(random)) * (random() & 1 ? -1 : 1);
        check(static_cast<unsigned char>(random() % 7), v);
    }
    // every half cent below 1000 and around 10^k, with its float neighbours
    auto aroundHalves = [&](long long firstCent, long long count) {
        for (long long c = firstCent; c < firstCent + count; ++c) {
            const double half = (static_cast<double>(c) + 0.5) / 100.0;
            for (double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300),
                             static_cast<double>(c) / 100.0})
                for (double s : {v, -v})
                    check(2, s);
        }
    };
    aroundHalves(0, 100'000);
    for (long long k = 1'000; k <= 10'000'000'000'000'000LL; k *= 10)
        aroundHalves(k * 100 - 500, 1'000);
    // decimals 4: the neighbours of half units
    for (long long u = 0; u < 100'000; ++u) {
        const double half = (static_cast<double>(u) + 0.5) / 10000.0;
        for (double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)})
            check(4, v);
    }
    EXPECT_EQ(mismatches, 0) << "of " << checked;
    EXPECT_GT(checked, 2'000'000);
}

// The cents table holds the quotients the division gives at run time.
TEST(RoundAtCents, CentsAreTheQuotientsOfTheDivision) {
    volatile long double hundred = 100.0L; // divided at run time, not folded
    for (int n = 0; n <= 100; ++n)
        EXPECT_EQ(rounding_detail::centFractions[static_cast<std::size_t>(n)],
                  static_cast<long double>(n) / hundred)
            << n;
}

// RoundAtCents is RoundAtDigit at two decimals, to the last bit and sign:
// on halves and next to them, on the tolerance's edge, near whole amounts,
// past the limit of the inline steps, and on values that are not finite.
TEST(RoundAtCents, AgreesWithRoundAtDigitToTheLastBit) {
    auto same = [](long double value) {
        const long double expected = RoundAtDigit(2, value);
        const long double got = RoundAtCents(value);
        return (got == expected && std::signbit(got) == std::signbit(expected)) ||
               (std::isnan(got) && std::isnan(expected));
    };
    const long double fixed[] = {0.0L,
                                 -0.0L,
                                 0.005L,
                                 1.005L,
                                 1.994999999L,
                                 1.995L,
                                 99.995L,
                                 0.999999999999L,
                                 123456789.125L,
                                 4611686018427387903.0L,
                                 4611686018427387904.0L,
                                 1e30L,
                                 std::numeric_limits<long double>::infinity(),
                                 std::numeric_limits<long double>::quiet_NaN(),
                                 std::numeric_limits<long double>::denorm_min()};
    for (long double value : fixed) {
        EXPECT_TRUE(same(value)) << std::setprecision(21) << value;
        EXPECT_TRUE(same(-value)) << std::setprecision(21) << -value;
    }
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 1000000; ++i) {
        long double value = std::pow(10.0L, -6.0L + 21.0L * unit(rng)) * unit(rng);
        if (i % 3 == 0) // on a half cent
            value = (std::floor(value * 100.0L) + 0.5L) / 100.0L;
        if (i % 7 == 0) // around the edge of the tolerance below a half
            value = (std::floor(value * 100.0L) + 0.5L - 1e-9L +
                     static_cast<long double>(static_cast<int>(rng() % 201) - 100) * 1e-17L) /
                    100.0L;
        if (i % 11 == 0) // just below a whole amount: rounds up to the next one
            value = std::floor(value) + 0.996L;
        if (i % 5 == 0)
            value = std::nextafter(value, i % 2 == 0 ? 1e30L : -1e30L);
        if (rng() % 2 == 0)
            value = -value;
        ASSERT_TRUE(same(value)) << std::setprecision(21) << value;
    }
}

// The growth taken from whole cents is RoundAtCents and the money the
// rounded growth less the balance scales to, to the last bit: on balances
// of every size up to the limit, growths on and next to half cents, on the
// tolerance's edge, below whole amounts and negative; past the limits it
// declines and leaves the result alone.
TEST(GrowthToCents, AgreesWithTheRoundedGrowthScaled) {
    auto check = [](Money balance, long double fv) {
        CentGrowth growth{-1.0L, -1};
        if (!GrowthToCents(balance, fv, growth))
            return ::testing::AssertionFailure() << "declined";
        const long double rounded = RoundAtCents(fv);
        const Money interest = MoneyFromFloat(rounded - MoneyToExtended(balance));
        if (growth.rounded == rounded && std::signbit(growth.rounded) == std::signbit(rounded) &&
            growth.interest == interest)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << std::setprecision(21) << "balance " << balance << " fv " << fv << ": "
               << growth.rounded << " " << growth.interest << " for " << rounded << " " << interest;
    };
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    constexpr long double limit = 137438953472.0L; // 2^37
    for (int i = 0; i < 1000000; ++i) {
        // balances from a unit to just below 2^50 units (2^37 in currency)
        const Money balance =
            std::max<Money>(1, static_cast<Money>(std::pow(2.0L, 50.0L * unit(rng)) - 1));
        const long double pv = MoneyToExtended(balance);
        // a growth of up to 30 % (or a loss), as interest at any rate makes
        long double fv = pv * (1.0L + 0.3L * (unit(rng) - 0.1L));
        if (i % 3 == 0) // on a half cent
            fv = (std::floor(fv * 100.0L) + 0.5L) / 100.0L;
        if (i % 7 == 0) // around the edge of the tolerance below a half
            fv = (std::floor(fv * 100.0L) + 0.5L - 1e-9L +
                  static_cast<long double>(static_cast<int>(rng() % 201) - 100) * 1e-17L) /
                 100.0L;
        if (i % 11 == 0) // just below a whole amount: rounds up to the next one
            fv = std::floor(fv) + 0.996L;
        if (i % 5 == 0)
            fv = std::nextafter(fv, i % 2 == 0 ? 1e30L : -1e30L);
        if (!(std::fabs(fv) < limit))
            continue;
        const bool negative = rng() % 4 == 0; // an overdrawn balance
        ASSERT_TRUE(check(negative ? -balance : balance, negative ? -fv : fv));
    }
    for (long double fv : {0.0L, -0.0L, 0.005L, 1.005L, 99.995L, limit - 0.25L})
        for (Money balance : {Money{0}, Money{1}, Money{10050}, (Money{1} << 50) - 1}) {
            EXPECT_TRUE(check(balance, fv));
            EXPECT_TRUE(check(-balance, -fv));
        }
    CentGrowth untouched{-1.0L, -1};
    for (long double fv : {limit, -limit, std::numeric_limits<long double>::infinity(),
                           std::numeric_limits<long double>::quiet_NaN()})
        EXPECT_FALSE(GrowthToCents(10000, fv, untouched)) << static_cast<double>(fv);
    EXPECT_FALSE(GrowthToCents(Money{1} << 50, 1.0L, untouched));
    EXPECT_FALSE(GrowthToCents(-(Money{1} << 50), 1.0L, untouched));
    EXPECT_EQ(untouched.rounded, -1.0L);
    EXPECT_EQ(untouched.interest, -1);
}
