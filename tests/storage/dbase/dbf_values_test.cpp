#include "storage/dbase/code_page_1252.h"
#include "storage/dbase/dbf_date.h"
#include "storage/dbase/dbf_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

using namespace quorvant::dbase;

// Day 0 is 1 January 1600; 400 Gregorian years hold 146097 days, so
// 1 January 2000 is day 146097; 1600 is a leap year, so 1 March 1600 is day 60.
TEST(DbfDate, DayNumbersOfTheCalendar) {
    struct Case {
        int y, m, d;
        int day;
        const char* text;
    } cases[] = {
        {1600, 1, 1, 0, "16000101"},        {1600, 3, 1, 60, "16000301"},
        {2000, 1, 1, 146097, "20000101"},   {2000, 3, 1, 146097 + 31 + 29, "20000301"},
        {1999, 12, 31, 146096, "19991231"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dayNumberOf(c.y, c.m, c.d), c.day) << c.text;
        EXPECT_EQ(dateTextOf(c.day), c.text);
        EXPECT_EQ(dayNumberOfText(c.text), c.day);
    }
    // the last storable day: 8400 years after 1600 = 21 * 146097 days, less one
    EXPECT_EQ(dayNumberOf(9999, 12, 31), 21 * 146097 - 1);
    EXPECT_EQ(dateTextOf(21 * 146097), std::nullopt);
    EXPECT_EQ(dateTextOf(BadDate), std::nullopt);
}

TEST(DbfDate, TextsThatAreNoDateReadAsTheBadDate) {
    for (const char* text : {"        ", "", "2023022", "20230229", "19000229", "15991231",
                             "2023-1-1", "20231301", "2023010A"})
        EXPECT_EQ(dayNumberOfText(text), BadDate) << '"' << text << '"';
    EXPECT_EQ(dayNumberOfText("20240229"), dayNumberOf(2024, 2, 29)); // a leap day
}

// The fit rule: the field's decimals, trailing zero decimals dropped while too
// wide, refused when digits that matter would be lost.
TEST(DbfNumber, ValuesAreWrittenWithFewerDecimalsOnlyWhenNothingIsLost) {
    struct Case {
        double value;
        int width, decimals;
        const char* text; // nullptr: refused
    } cases[] = {
        {12.5, 7, 5, "12.5000"}, // a rate over 10% in the Loans RATE field
        {3.25, 7, 5, "3.25000"}, // fits with all decimals
        {123.25, 7, 5, "123.250"},
        {12.345678, 7, 5, nullptr}, // "12.34568" would need its 8th character
        {1234567, 7, 5, "1234567"},
        {12345678, 7, 5, nullptr},
        {12.1000003815, 7, 5, "12.1000"}, // the float 12.1f: its noise is below the 5th decimal
        {1234.5, 11, 2, "    1234.50"},
        {99999999.99, 11, 2, "99999999.99"},
        {-9999999.99, 11, 2, "-9999999.99"},
        {123456789.12, 11, 2, nullptr}, // the cents would be lost
        {12345678901.0, 11, 2, "12345678901"},
        {1234.56, 12, 8, "1234.5600000"}, // money in an N 12.8 field
        {-5, 2, 0, "-5"},
        {-10, 2, 0, nullptr},
        {-0.001, 5, 2, " 0.00"}, // rounds to zero: no sign
        {2.0, 5, 2, " 2.00"},
        {std::numeric_limits<double>::infinity(), 20, 2, nullptr},
    };
    for (const auto& c : cases) {
        const auto text = numberFieldText(c.value, c.width, c.decimals);
        if (c.text)
            EXPECT_EQ(text, std::optional<std::string>(c.text)) << c.value;
        else
            EXPECT_EQ(text, std::nullopt) << c.value;
    }
    EXPECT_EQ(integerFieldText(12345, 5, 0), "12345");
    EXPECT_EQ(integerFieldText(123456, 5, 0), std::nullopt);
    EXPECT_EQ(integerFieldText(12, 7, 5), "12.0000");
    EXPECT_EQ(integerFieldText(-7, 4, 0), "  -7");
}

TEST(DbfNumber, ParsesTheTextOfNumericFields) {
    EXPECT_EQ(parseFieldNumber(" 12.5000"), 12.5);
    EXPECT_EQ(parseFieldNumber("-.5"), -0.5);
    EXPECT_EQ(parseFieldNumber("+3 "), 3.0);
    EXPECT_EQ(parseFieldNumber("     "), std::nullopt);
    EXPECT_EQ(parseFieldNumber("*******"), std::nullopt);
    EXPECT_EQ(parseFieldNumber("12,5"), std::nullopt);
}

// Texts of every width and decimals a field holds read as the C library's
// correctly rounding strtod reads them, including those of 15 and 16 digits
// where a quick reading would stop being exact, and the round trip of
// formatting a value and reading it back keeps it at the field's decimals.
TEST(DbfNumber, ReadsDecimalsAsTheCLibraryDoes) {
    const char* texts[] = {"0",
                           "-0.00",
                           "7.",
                           "0.1",
                           "0.123456789012345",
                           "999999999999999",
                           "-99999999.99999",
                           "1234567890123456",
                           "0.3000000000000000",
                           "12345678.90123",
                           "-0.00001",
                           "1e5"};
    for (const char* text : texts) {
        const auto value = parseFieldNumber(text);
        ASSERT_TRUE(value) << text;
        EXPECT_EQ(*value, std::strtod(text, nullptr)) << text;
        EXPECT_EQ(std::signbit(*value), std::signbit(std::strtod(text, nullptr))) << text;
    }
    std::uint64_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const int decimals = static_cast<int>(state >> 60) % 10;
        const double value =
            static_cast<double>(static_cast<std::int64_t>(state >> 20) % 100000000000) /
            std::pow(10.0, decimals) * ((state & 1) ? -1 : 1);
        const auto text = numberFieldText(value, 20, decimals);
        ASSERT_TRUE(text);
        char printed[64];
        std::snprintf(printed, sizeof printed, "%20.*f", decimals, value);
        const bool zero = std::string(printed).find_first_of("123456789") == std::string::npos;
        if (!zero) { // printf keeps the sign of a negative zero, the field does not
            EXPECT_EQ(*text, printed);
        }
        EXPECT_EQ(parseFieldNumber(*text), std::strtod(text->c_str(), nullptr)) << *text;
    }
}

// Windows-1252 bytes from the code page's published table.
TEST(CodePage1252, EncodesDecodesAndUpperCases) {
    EXPECT_EQ(toCp1252("Zo\u00EB \u20AC5 \u2014 \u0161"), "Zo\xEB \x80"
                                                          "5 \x97 \x9A");
    EXPECT_EQ(toCp1252("\u4E2D"), "?"); // not in the code page
    EXPECT_EQ(fromCp1252("Zo\xEB \x80"), "Zo\u00EB \u20AC");
    EXPECT_EQ(fromCp1252("\x81"), "\u0081"); // unassigned bytes still read back
    EXPECT_EQ(toCp1252(fromCp1252("\x81\x8D\x8F\x90\x9D")), "\x81\x8D\x8F\x90\x9D");
    EXPECT_EQ(upperCp1252("smith \xE9mile \x9A\xFF \xF7"), "SMITH \xC9MILE \x8A\x9F \xF7");
}
