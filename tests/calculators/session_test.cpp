// What a session shares between the buffers made in it, and only them.
#include "calculators/buf_loan.h"
#include "calculators/buf_remaining_balance.h"
#include "calculators/session.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace quorvant;

TEST(TSession, TheLatestWindowOfAKindIsKeptPerSessionAndPerKind) {
    TSession one, other;
    TbufLoan calculated(&one);
    calculated.Record.PV = 25000;
    calculated.Record.Rate = 7.5f;
    calculated.BecomeLatestOfKind();

    TbufLoan sameSession(&one);
    ASSERT_TRUE(sameSession.HasLatestOfKind());
    sameSession.CopyInputsFromLatest();
    EXPECT_EQ(sameSession.Record.PV, 25000);
    EXPECT_EQ(sameSession.Record.Rate, 7.5f);

    // another session (another run, another test) knows nothing of it
    TbufLoan otherSession(&other);
    EXPECT_FALSE(otherSession.HasLatestOfKind());
    // nor does another kind in the same session
    EXPECT_FALSE(TbufRemainingBalance(&one).HasLatestOfKind());
}

TEST(TSession, TheLatestIsForgottenWhenItsBufferGoes) {
    TSession session;
    TbufLoan stays(&session);
    {
        TbufLoan goes(&session);
        goes.BecomeLatestOfKind();
        ASSERT_TRUE(stays.HasLatestOfKind());
        // another buffer's release does not clear it
        stays.ReleaseLatestOfKind();
        EXPECT_TRUE(stays.HasLatestOfKind());
    }
    EXPECT_FALSE(stays.HasLatestOfKind());
    stays.CopyInputsFromLatest(); // nothing to copy, nothing read
}

TEST(TSession, TextsFollowTheSessionsConventions) {
    TNumberFormat de;
    de.currencySymbol = "\u20AC";
    de.thousandSeparator = '.';
    de.decimalSeparator = ',';
    de.positiveCurrency = "%s \u00A4";
    de.negativeCurrency = "-%s \u00A4";
    TSession german;
    german.SetConventions(de, TMasks());

    TbufLoan inGerman(&german), inUs;
    for (TbufLoan* b : {&inGerman, &inUs}) {
        b->Record.PV = 12345.5;
        b->Record.NumPmts = 12;
        b->Record.Rate = 6;
        b->Record.Pmt = 0;
        b->Calculate();
    }
    EXPECT_NE(inGerman.ClipboardText().find("12.345,50 \u20AC"), std::string::npos)
        << inGerman.ClipboardText();
    EXPECT_NE(inUs.ClipboardText().find("$12,345.50"), std::string::npos) << inUs.ClipboardText();
}

TEST(TSession, ASessionWithoutStoreSaysSoInsteadOfWritingSomewhere) {
    TSession session;
    EXPECT_FALSE(session.HasSettings());
    EXPECT_THROW(session.Settings(), std::logic_error);
    TbufLoan b(&session);
    EXPECT_THROW(b.WriteLastCalculation(), std::logic_error);
    // without a store the account is empty, not read from anywhere
    EXPECT_EQ(session.Account().LASTNAME, "");
}
