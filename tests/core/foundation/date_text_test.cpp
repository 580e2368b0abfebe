/*
 * Checks that day numbers turn into text by a date picture and that ISO text converts both ways,
 * with malformed ISO input giving BadDate.
 */
#include "core/foundation/date_text.h"

#include <gtest/gtest.h>

using namespace quorvant;

TEST(DateText, WritesThePicture) {
    const Date d = DMYtoDate(5, 3, 2004);
    struct Case {
        const char* picture;
        const char* text;
    } cases[] = {{"mm/dd/yyyy", "03/05/2004"},
                 {"dd.mm.yy", "05.03.04"},
                 {"m/d/yyyy", "3/5/2004"},
                 {"yyyy-mm-dd", "2004-03-05"}};
    // Single "m" and "d" drop leading zeros, and "yy" keeps the last two year digits.
    for (const auto& c : cases)
        EXPECT_EQ(DateText(d, c.picture), c.text) << c.picture;
    EXPECT_EQ(DateText(BadDate), "");
}

TEST(DateText, IsoDatesRoundTripAndRefuseOtherForms) {
    EXPECT_EQ(IsoDateText(DMYtoDate(29, 2, 2004)), "2004-02-29");
    EXPECT_EQ(ParseIsoDate("2004-02-29"), DMYtoDate(29, 2, 2004));
    // Rejected forms: a leap day in a common year, month 13, a two-digit year, the wrong
    // separator, a one-digit month, letters, empty text, and a year before the supported range.
    for (const char* bad : {"2003-02-29", "2004-13-01", "04-01-01", "2004/01/01", "2004-1-01",
                            "abcd-01-01", "", "0099-01-01"})
        EXPECT_EQ(ParseIsoDate(bad), BadDate) << bad;
}
