#include "calculators/buf_balloon_pmt.h"
#include "core/engines/schedule_exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace quorvant;

namespace {

TbufBalloonPmt bufferOf(double pv, float rate, int due, double pmt, double fv, int cmp = 6) {
    TbufBalloonPmt b;
    b.Record.PV = pv;
    b.Record.Rate = rate;
    b.Record.PeriodDue = static_cast<std::int16_t>(due);
    b.Record.Pmt = pmt;
    b.Record.FV = fv;
    b.Record.CmpPYR = codes::fromListIndex<Compounding>(cmp);
    return b;
}

// The balloon due at period k replayed in whole cents at 6 % a year paid
// monthly (0.5 % a month): the balance after k - 1 level payments plus one
// period's interest on it, each period's interest (balance x 5 / 1000)
// rounded to the cent, halves away from zero.
std::int64_t replayedBalloonCents(std::int64_t amount, int k, std::int64_t payment) {
    const auto interest = [](std::int64_t balance) { return (balance * 5 + 500) / 1000; };
    std::int64_t balance = amount;
    for (int period = 1; period < k; ++period)
        balance += interest(balance) - payment;
    return balance + interest(balance);
}

std::int64_t cents(double value) {
    return std::llround(value * 100);
}

} // namespace

TEST(TbufBalloonPmt, SolvesTheBalloonAndFindsTheOtherFieldsBack) {
    // 100000 at 6 % with the 30-year payment of 599.55, balloon due at 60
    auto b = bufferOf(100000, 6, 60, 599.55, 0);
    b.Calculate();
    EXPECT_EQ(b.SolvedField(), buBalloon);
    EXPECT_EQ(cents(b.Record.FV), replayedBalloonCents(10000000, 60, 59955));
    EXPECT_GT(b.Record.Interest, 0);
    const double balloon = b.Record.FV;

    // the same loan, each of due period, payment and rate left to find
    // the due period is the last one whose balloon exceeds the one wanted
    auto due = bufferOf(100000, 6, 0, 599.55, balloon - 1);
    due.Calculate();
    EXPECT_EQ(due.SolvedField(), buDuePeriod);
    EXPECT_EQ(due.Record.PeriodDue, 60);

    auto rate = bufferOf(100000, 0, 60, 599.55, balloon);
    rate.Calculate();
    EXPECT_EQ(rate.SolvedField(), buRate);
    EXPECT_NEAR(rate.Record.Rate, 6, 0.001);

    auto payment = bufferOf(100000, 6, 60, 0, balloon);
    payment.Calculate();
    EXPECT_EQ(payment.SolvedField(), buPayment);
    EXPECT_NEAR(payment.Record.Pmt, 599.55, 0.01);
}

TEST(TbufBalloonPmt, AgainSolvesForTheFieldSolvedLast) {
    auto b = bufferOf(100000, 6, 60, 599.55, 0);
    b.Calculate();
    b.Record.PV = 90000; // all five now filled: the balloon again
    b.Calculate();
    EXPECT_EQ(b.SolvedField(), buBalloon);
    EXPECT_EQ(cents(b.Record.FV), replayedBalloonCents(9000000, 60, 59955));
}

TEST(TbufBalloonPmt, ErrorsLeaveTheRecordAsTyped) {
    const struct {
        const char* what;
        double pv;
        float rate;
        int due;
        double pmt, fv;
        int code;
    } cases[] = {
        {"nothing left at zero in a fresh buffer", 100000, 6, 60, 599.55, 1000, 232},
        {"balloon and due period both zero", 100000, 6, 0, 599.55, 0, 232},
        {"two zero values", 0, 6, 60, 0, 1000, 211},
        {"due period beyond the schedule", 1000, 6, 60, 599.55, 0, 201},
    };
    for (const auto& c : cases) {
        TbufBalloonPmt b = bufferOf(c.pv, c.rate, c.due, c.pmt, c.fv);
        const TBallPmtRecord before = b.Record;
        try {
            b.Calculate();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EScheduleException& e) {
            EXPECT_EQ(e.code(), c.code) << c.what;
        }
        EXPECT_EQ(b.Record.PV, before.PV) << c.what;
        EXPECT_EQ(b.Record.FV, before.FV) << c.what;
        EXPECT_EQ(b.Record.PeriodDue, before.PeriodDue) << c.what;
    }
}

TEST(TbufBalloonPmt, ClipboardTextWidensTheDuePeriodLabel) {
    TbufBalloonPmt b;
    b.SetTitle("Balloon Payment Calculator 1");
    EXPECT_EQ(b.ClipboardText(), "Balloon Payment Calculator 1\r\n\r\n"
                                 "Amount of Loan?:                    $0.00\r\n"
                                 "Annual Rate? (%):                    0.00\r\n"
                                 "Balloon Due at Payment No.?:            0\r\n"
                                 "Periodic Payment?:                  $0.00\r\n"
                                 "Final Balloon Payment?:             $0.00\r\n"
                                 "Payment Period?:                  Monthly\r\n"
                                 "Compounding Period?:              Monthly\r\n"
                                 "Payment Method?:                  Arrears\r\n"
                                 "Total Interest:                     $0.00\r\n");
}
