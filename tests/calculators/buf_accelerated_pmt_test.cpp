#include "calculators/buf_accelerated_pmt.h"
#include "core/equations/loan_exception.h"

#include <gtest/gtest.h>

using namespace quorvant;

namespace {

struct AccCase {
    const char* what;
    double pv;
    int n;
    float rate;
    int start;
    double extra;
    int cmp = 6;    // Monthly
    int method = 0; // Normal
    int timing = 0; // Arrears
};

TbufAcceleratedPmt bufferOf(const AccCase& c) {
    TbufAcceleratedPmt b;
    b.Record.PV = c.pv;
    b.Record.NumPmts = static_cast<std::int16_t>(c.n);
    b.Record.Rate = c.rate;
    b.Record.IncAfter = static_cast<std::int16_t>(c.start);
    b.Record.ExtraPd = c.extra;
    b.Record.CmpPYR = codes::fromListIndex<Compounding>(c.cmp);
    b.Record.AmortMthd = codes::fromListIndex<AmortizingMethod>(c.method);
    b.Record.PmtMthd = codes::fromListIndex<PaymentTiming>(c.timing);
    return b;
}

} // namespace

TEST(TbufAcceleratedPmt, PaysOffEarlierAndSavesInterest) {
    // the calculator's worked example: 10000 over 12 months at 12 %, 100 more
    // from period 1: paid off in 11 periods; the settled regular schedule's
    // interest 661.86 less the accelerated 596.37 (both replayed in cents) is
    // 65.49 saved
    auto b = bufferOf({"example", 10000, 12, 12, 1, 100});
    b.Calculate();
    EXPECT_EQ(b.Record.NewNumPmts, 11);
    EXPECT_DOUBLE_EQ(b.Record.IntSaved, 65.49);
}

TEST(TbufAcceleratedPmt, NumberedErrorsLeaveTheRecordAsTyped) {
    const struct {
        AccCase in;
        int code;
    } cases[] = {
        {{"continuous compounding", 10000, 12, 12, 1, 100, 0}, 710},
        {{"simple compounding", 10000, 12, 12, 1, 100, 11}, 710},
        {{"zero amount", 0, 12, 12, 1, 100}, 718},
        {{"zero rate", 10000, 12, 0, 1, 100}, 718},
        {{"zero periods", 10000, 0, 12, 1, 100}, 718},
        {{"zero extra amount", 10000, 12, 12, 1, 0}, 716},
        {{"zero start period", 10000, 12, 12, 0, 100}, 716},
        {{"rule of 78's", 10000, 12, 12, 1, 100, 6, 5}, 714},
        // 1 % a month on 100000 over 32767 months: the level payment rounds
        // to 1000.00, one period's interest, and never reduces the balance
        {{"payment equal to the interest", 100000, 32767, 12, 1, 100}, 702},
        {{"payment equal to the interest, Canadian", 100000, 32767, 12, 1, 100, 6, 1}, 702},
    };
    for (const auto& c : cases) {
        auto b = bufferOf(c.in);
        b.Record.NewNumPmts = 7;
        b.Record.IntSaved = 1.25;
        try {
            b.Calculate();
            ADD_FAILURE() << c.in.what << ": no error";
        } catch (const ELoanException& e) {
            EXPECT_EQ(e.code(), c.code) << c.in.what;
        }
        EXPECT_EQ(b.Record.NewNumPmts, 7) << c.in.what;
        EXPECT_EQ(b.Record.IntSaved, 1.25) << c.in.what;
        EXPECT_EQ(b.Record.PV, c.in.pv) << c.in.what;
    }
}

TEST(TbufAcceleratedPmt, ClipboardTextPutsTheStartPeriodInNineColumns) {
    auto b = bufferOf({"example", 10000, 12, 12, 1, 100});
    b.SetTitle("Accelerated Payment Calculator 1");
    b.Calculate();
    EXPECT_EQ(b.ClipboardText(), "Accelerated Payment Calculator 1\r\n\r\n"
                                 "Amount of Loan?:               $10,000.00\r\n"
                                 "Total Periods? (#):                    12\r\n"
                                 "Annual Rate? (%):                   12.00\r\n"
                                 "Increase Starts at Period? (#):         1\r\n"
                                 "Extra Amount Paid?:               $100.00\r\n"
                                 "Payment Period?:                  Monthly\r\n"
                                 "Compounding Period?:              Monthly\r\n"
                                 "Payment Method?:                  Arrears\r\n"
                                 "Amortizing Method?:                Normal\r\n"
                                 "Periods To Pay Off:                    11\r\n"
                                 "Total Interest Saved:              $65.49\r\n");
}

TEST(TbufAcceleratedPmt, CopyInputsCopiesValuesNotCaptions) {
    auto a = bufferOf({"source", 5000, 24, 4.5f, 3, 50, 8, 2, 1});
    TbufAcceleratedPmt b;
    b.Record.captions[0] = "kept";
    TbufAcceleratedPmt::TDescribedBuffer::CopyInputs(a.Record, b.Record,
                                                     TbufAcceleratedPmt::Fields());
    EXPECT_EQ(b.Record.PV, 5000);
    EXPECT_EQ(b.Record.IncAfter, 3);
    EXPECT_EQ(codes::text(b.Record.CmpPYR), "Quarterly");
    EXPECT_EQ(codes::text(b.Record.AmortMthd), "Fixed Principal");
    EXPECT_EQ(b.Record.captions[0], "kept");
}
