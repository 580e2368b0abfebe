#include "core/foundation/text_forms.h"

#include <gtest/gtest.h>

using namespace quorvant;

TEST(TextForms, UsConventions) {
    const TNumberFormat us = TNumberFormat::us();
    EXPECT_EQ(us.money(10000, 2, 16), "      $10,000.00");
    EXPECT_EQ(us.money(-1234.5, 2, 0), "-$1,234.50");
    EXPECT_EQ(us.money(0.125, 2, 0), "$0.13");
    EXPECT_EQ(us.number(6.000770092, 4, 16), "          6.0008");
    EXPECT_EQ(us.number(1234567.891, 2, 0), "1,234,567.89");
    EXPECT_EQ(us.fixed(1234567.891, 2, 0), "1234567.89");
    EXPECT_EQ(formatInteger(360, 16), "             360");
    EXPECT_EQ(padRight("Amount of Loan?:", 24), "Amount of Loan?:        ");
    // longer texts are never cut
    EXPECT_EQ(padLeft("Every 4 Weeks and more", 16), "Every 4 Weeks and more");
}

TEST(TextForms, LocaleConventionsAndWidthInCharacters) {
    TNumberFormat de;
    de.currencySymbol = "\u20AC";
    de.thousandSeparator = '.'; // a char: GCC 12 -O3 warns falsely on short literals
    de.decimalSeparator = ',';
    de.positiveCurrency = "%s \u00A4";
    de.negativeCurrency = "-%s \u00A4";
    EXPECT_EQ(de.money(1234.5, 2, 0), "1.234,50 \u20AC");
    EXPECT_EQ(de.money(-1234.5, 2, 0), "-1.234,50 \u20AC");
    // 10 characters (the euro sign is 3 bytes) padded to 12
    EXPECT_EQ(de.money(1234.5, 2, 12), "  1.234,50 \u20AC");
    EXPECT_EQ(de.number(12.5, 4, 0), "12,5000");
}
