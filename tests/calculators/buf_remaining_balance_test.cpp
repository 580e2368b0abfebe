#include "calculators/buf_remaining_balance.h"
#include "core/engines/schedule_exception.h"
#include "core/equations/loan_exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace quorvant;

namespace {

TbufRemainingBalance bufferOf(double pv, int n, float rate, int k, int pyr = 5, int cmp = 6,
                              int method = 0) {
    TbufRemainingBalance b;
    b.Record.PV = pv;
    b.Record.NumPmts = static_cast<std::int16_t>(n);
    b.Record.Rate = rate;
    b.Record.BalAfter = static_cast<std::int16_t>(k);
    b.Record.PYR = codes::fromListIndex<PaymentFrequency>(pyr);
    b.Record.CmpPYR = codes::fromListIndex<Compounding>(cmp);
    b.Record.AmortMthd = codes::fromListIndex<AmortizingMethod>(method);
    return b;
}

} // namespace

TEST(TbufRemainingBalance, BalanceAfterPaymentK) {
    // 10000 over 360 months at 6 %: the level payment 59.96 (the Loan calculator's example)
    auto b = bufferOf(10000, 360, 6, 12);
    b.Calculate();
    EXPECT_DOUBLE_EQ(b.Record.Pmt, 59.96);
    // replayed in whole cents: 12 payments of 59.96 at 0.5 % a month, each
    // month's interest (balance x 5 / 1000) to the cent, halves away from zero
    std::int64_t balance = 1000000;
    for (int k = 1; k <= 12; ++k)
        balance += (balance * 5 + 500) / 1000 - 5996;
    EXPECT_EQ(std::llround(b.Record.FV * 100), balance);

    // after the last payment the schedule has adjusted that payment: nothing is left
    auto last = bufferOf(10000, 360, 6, 360);
    last.Calculate();
    EXPECT_NEAR(last.Record.FV, 0, 0.005);
}

TEST(TbufRemainingBalance, CanadianForcesMonthlyPaymentsAndSemiannualCompounding) {
    auto weekly = bufferOf(50000, 300, 7, 60, 1, 1, 1); // Weekly, Daily, Canadian
    weekly.Calculate();
    EXPECT_EQ(codes::text(weekly.Record.PYR), "Monthly");
    EXPECT_EQ(codes::text(weekly.Record.CmpPYR), "Semiannually");
    auto monthly = bufferOf(50000, 300, 7, 60, 5, 9, 1);
    monthly.Calculate();
    EXPECT_EQ(weekly.Record.Pmt, monthly.Record.Pmt);
    EXPECT_EQ(weekly.Record.FV, monthly.Record.FV);
}

TEST(TbufRemainingBalance, Errors) {
    const struct {
        const char* what;
        double pv;
        int n;
        float rate;
        int k;
        int method;
        int code;
    } cases[] = {
        {"No Interest has no schedule", 10000, 360, 6, 12, 4, 215},
        {"payment number 0", 10000, 360, 6, 0, 0, 201},
        {"payment number beyond the term", 10000, 360, 6, 361, 0, 201},
        {"zero amount", 0, 360, 6, 12, 0, 708},
        {"zero periods", 10000, 0, 6, 12, 0, 708},
        {"zero rate", 10000, 360, 0, 12, 0, 708},
    };
    for (const auto& c : cases) {
        auto b = bufferOf(c.pv, c.n, c.rate, c.k, 5, 6, c.method);
        b.Record.FV = 12.34;
        try {
            b.Calculate();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EQuorvantError& e) {
            EXPECT_EQ(e.code(), c.code) << c.what;
        }
        EXPECT_EQ(b.Record.FV, 12.34) << c.what;
    }
}

TEST(TbufRemainingBalance, ClipboardLabelsTheResults) {
    auto b = bufferOf(10000, 360, 6, 12);
    b.SetTitle("Remaining Balance Calculator 1");
    b.Calculate();
    const std::string text = b.ClipboardText();
    EXPECT_NE(text.find("\r\nBalance AFTER Payment? (#):            12\r\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\nPeriodic Payment:" + std::string(18, ' ') + "$59.96\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\nRemaining Balance:  "), std::string::npos) << text;
    EXPECT_EQ(b.Record.captions[TRemBalRecord::lPmt], "Per&iodic Payment:");
}
