/*
 * Covers the caption and mask helpers that feed labels and input formats. Caption tables are fixed
 * lists whose positions act as codes, so filling a list, finding a caption and sharing entries
 * between the compounding and payment-period tables all depend on that order. Money masks are
 * chosen by a telephone-style country code, which a territory name can also supply. Date masks are
 * taken from a locale date picture.
 */
#include "core/foundation/captions.h"
#include "core/foundation/masks.h"
#include "core/foundation/text_helpers.h"

#include <gtest/gtest.h>

using namespace quorvant;

// The first match goes, so a doubled "&&" keeps one "&", and a caption without the character comes
// back unchanged.
TEST(StripChar, RemovesOnlyTheFirstOccurrence) {
    EXPECT_EQ(StripChar('&', "&Amount of Loan?:"), "Amount of Loan?:");
    EXPECT_EQ(StripChar('&', "Save && Load"), "Save & Load");
    EXPECT_EQ(StripChar('&', "Interest For Term:"), "Interest For Term:");
    // Only the character asked for is removed; the "&" in the middle stays.
    EXPECT_EQ(StripChar('?', "Per&iodic Payment?:"), "Per&iodic Payment:");
}

TEST(FillCaptionList, FillsUpToTheHighIndexAndEmptiesFirst) {
    std::vector<std::string> list{"stale"};
    // The high index is inclusive, so 1 gives two entries; the stale entry shows the list is
    // cleared, not appended to.
    FillCaptionList(PaymentMethodCaptions, 1, list);
    EXPECT_EQ(list, (std::vector<std::string>{"Arrears", "Advance"}));
    // High index 9 yields ten entries, from the first caption to the one at index 9.
    FillCaptionList(PaymentPeriodCaptions, 9, list);
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), "Daily");
    EXPECT_EQ(list.back(), "Annually");
}

TEST(Captions, CodesFollowTheListOrder) {
    // compounding index = payment-period index + 1 for the shared periods
    for (std::size_t i = 0; i < PaymentPeriodCaptions.size(); ++i)
        EXPECT_EQ(CompoundingCaptions[i + 1], PaymentPeriodCaptions[i]);
    // Index 11 lies past the shared periods, so it is checked on its own.
    EXPECT_EQ(CompoundingCaptions[11], "Simple");
    // An exact caption gives its position; text that only resembles one gives -1.
    EXPECT_EQ(findCaption(AmortizingMethodCaptions, "rule of 78's"), 5);
    EXPECT_EQ(findCaption(AmortizingMethodCaptions, "Rule of 78"), -1);
}

// The report columns' widths in inches: the documented examples (an unset
// size, 8, 10 and 16 points), and a larger font never gets a narrower column
// than a smaller one, so that its 24-character labels still fit.
TEST(FontSizeFactor, DocumentedExamplesAndNeverNarrowerForALargerFont) {
    // Size 0 counts as unset and gets the same width as 16 points.
    EXPECT_EQ(FontSizeFactor(0), 3.25f);
    EXPECT_EQ(FontSizeFactor(8), 1.5f);
    EXPECT_EQ(FontSizeFactor(10), 2.0f);
    EXPECT_EQ(FontSizeFactor(16), 3.25f);
    // Each size from 2 to 72 is compared with the one below it, which covers every adjacent pair
    // from 1 up.
    for (unsigned size = 2; size <= 72; ++size)
        EXPECT_GE(FontSizeFactor(size), FontSizeFactor(size - 1)) << size;
}

TEST(TMasks, MoneyMaskFollowsTheCountryCode) {
    struct Case {
        int country;
        const char* mask;
    } cases[] = {{1, "$###,###,###.##"},  {31, "c###,###,###.##"},  {49, "##,###,###.##CC"},
                 {39, "CC##,###,###.##"}, {41, "CCCC###,###.##"},   {43, "C###,###,###.##"},
                 {47, "CCC#,###,###.##"}, {354, "#,###,###.##CCC"}, {81, "$###,###,###.##"}};
    // Code 81 gets the same mask as code 1; the "C" runs mark where the currency text goes, before
    // or after the digits.
    for (const auto& c : cases)
        EXPECT_EQ(TMasks(c.country).MoneyMask(), c.mask) << c.country;
    TMasks m(1);
    EXPECT_EQ(m.RateMask(), "##.####");
    EXPECT_EQ(m.CountMask(), "999,999");
    // A territory name resolves to the same codes used above, 49 and 1.
    EXPECT_EQ(countryCodeForTerritory("DE"), 49);
    EXPECT_EQ(countryCodeForTerritory("US"), 1);
}

TEST(TMasks, DateMaskIsLowerCaseWithOptionalCentury) {
    // The picture is lower-cased, and the century flag widens "yy" to "yyyy".
    EXPECT_EQ(TMasks(1, "M/d/yy").DateMask(false), "mm/dd/yy");
    EXPECT_EQ(TMasks(1, "M/d/yy").DateMask(true), "mm/dd/yyyy");
    // A picture that already has four year digits keeps them even without the century flag.
    EXPECT_EQ(TMasks(49, "dd.MM.yyyy").DateMask(false), "dd.mm.yyyy");
}
