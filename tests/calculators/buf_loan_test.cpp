#include "calculators/buf_loan.h"
#include "core/equations/loan_exception.h"
#include "printing/direct_print.h"
#include "printing/printer_choice.h"
#include "ui/framework/report_system.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvant;

namespace {

TbufLoan loanOf(double pv, int n, float rate, double pmt, int pyr = 5, int cmp = 6, int timing = 0,
                int method = 0) {
    TbufLoan b;
    b.Record.PV = pv;
    b.Record.NumPmts = static_cast<std::int16_t>(n);
    b.Record.Rate = rate;
    b.Record.Pmt = pmt;
    b.Record.PYR = codes::fromListIndex<PaymentFrequency>(pyr);
    b.Record.CmpPYR = codes::fromListIndex<Compounding>(cmp);
    b.Record.PmtMthd = codes::fromListIndex<PaymentTiming>(timing);
    b.Record.AmortMthd = codes::fromListIndex<AmortizingMethod>(method);
    return b;
}

// The level payment of the closed form, rounded to cents.
double closedFormPayment(double amount, int n, double r) {
    return std::round(amount * r / (1 - std::pow(1 + r, -n)) * 100) / 100;
}

} // namespace

TEST(TbufLoan, SolvesThePaymentFromTheAnnualRate) {
    auto b = loanOf(10000, 360, 6, 0);
    b.Calculate();
    EXPECT_DOUBLE_EQ(b.Record.Pmt, 59.96);
    // the settled schedule's interest: 360 x 59.96 - 10000 = 11585.60 less the
    // 4.87 the last payment is lowered by (replayed in whole cents)
    EXPECT_DOUBLE_EQ(b.Record.Interest, 11580.73);
    EXPECT_EQ(b.Unknown(), luPayment);
    EXPECT_FLOAT_EQ(b.Record.Rate, 6);

    // semiannual compounding: periodic rate 1.03^(1/6) - 1
    auto s = loanOf(10000, 360, 6, 0, 5, 9);
    s.Calculate();
    EXPECT_DOUBLE_EQ(s.Record.Pmt, closedFormPayment(10000, 360, std::pow(1.03, 1.0 / 6) - 1));
}

TEST(TbufLoan, SimpleCompoundingBehavesAsThePaymentPeriod) {
    auto simple = loanOf(25000, 130, 7.5f, 0, 2, 11);  // BiWeekly payments, Simple
    auto biweekly = loanOf(25000, 130, 7.5f, 0, 2, 3); // BiWeekly compounding
    simple.Calculate();
    biweekly.Calculate();
    EXPECT_EQ(simple.Record.Pmt, biweekly.Record.Pmt);
    EXPECT_EQ(simple.Record.Interest, biweekly.Record.Interest);
}

TEST(TbufLoan, SolvedRateIsShownAsAnAnnualPercentage) {
    // 12 x the monthly rate of an 888.49 payment: about 12.00 %
    auto b = loanOf(10000, 12, 0, 888.49);
    b.Calculate();
    EXPECT_NEAR(b.Record.Rate, 12.00, 0.005);
    EXPECT_EQ(b.Unknown(), luRate);

    // the exact annual rate of a 59.96 payment on 10000 over 360 months
    auto c = loanOf(10000, 360, 0, 59.96);
    c.Calculate();
    EXPECT_NEAR(c.Record.Rate, 6.00077, 0.00001);

    // continuous compounding: 100 x 12 x ln(1 + monthly rate)
    auto k = loanOf(10000, 12, 0, 888.49, 5, 0);
    k.Calculate();
    EXPECT_NEAR(k.Record.Rate, 100 * 12 * std::log1p(k.Rate()), 1e-4);
    EXPECT_NEAR(k.Rate(), b.Rate(), 1e-12); // the periodic rate does not depend on compounding
}

TEST(TbufLoan, FailedCalculationLeavesTheRecordAsTyped) {
    auto b = loanOf(0, 12, 10, 100, 5, 6, 0, codes::code(AmortizingMethod::FixedPrincipal));
    try {
        b.Calculate();
        FAIL();
    } catch (const ELoanException& e) {
        EXPECT_EQ(e.code(), 713);
        EXPECT_STREQ(e.what(),
                     "Can't calc for loan amount when 'Fixed Principal' method is selected.");
    }
    EXPECT_EQ(b.Record.PV, 0);
    EXPECT_EQ(b.Record.Pmt, 100);
    EXPECT_FLOAT_EQ(b.Record.Rate, 10);
}

TEST(TbufLoan, FreshClipboardText) {
    TbufLoan b;
    b.SetTitle("Loan Calculator 1");
    EXPECT_EQ(b.ClipboardText(), "Loan Calculator 1\r\n\r\n"
                                 "Amount of Loan?:                    $0.00\r\n"
                                 "Total Periods? (#):                     0\r\n"
                                 "Annual Rate? (%):                    0.00\r\n"
                                 "Periodic Payment?:                  $0.00\r\n"
                                 "Payment Period?:                  Monthly\r\n"
                                 "Compounding Period?:              Monthly\r\n"
                                 "Payment Method?:                  Arrears\r\n"
                                 "Amortizing Method?:                Normal\r\n"
                                 "Interest For Term:                  $0.00\r\n");
}

TEST(TbufLoan, CopyInputsCopiesValuesNotLists) {
    auto a = loanOf(5000, 24, 4.5f, 0, 7, 8, 1, 2);
    TbufLoan b;
    b.Record.captions[0] = "kept";
    TbufLoan::CopyInputs(a.Record, b.Record);
    EXPECT_EQ(b.Record.PV, 5000);
    EXPECT_EQ(b.Record.NumPmts, 24);
    EXPECT_EQ(codes::listIndex(b.Record.PYR), 7);
    EXPECT_EQ(codes::text(b.Record.AmortMthd), "Fixed Principal");
    EXPECT_EQ(b.Record.captions[0], "kept");
}

TEST(TbufLoan, ClipboardTextOfACalculatedLoan) {
    auto b = loanOf(10000, 360, 6, 0);
    b.SetTitle("Loan Calculator 1");
    b.Calculate();
    EXPECT_EQ(b.ClipboardText(), "Loan Calculator 1\r\n\r\n"
                                 "Amount of Loan?:               $10,000.00\r\n"
                                 "Total Periods? (#):                   360\r\n"
                                 "Annual Rate? (%):                    6.00\r\n"
                                 "Periodic Payment?:                 $59.96\r\n"
                                 "Payment Period?:                  Monthly\r\n"
                                 "Compounding Period?:              Monthly\r\n"
                                 "Payment Method?:                  Arrears\r\n"
                                 "Amortizing Method?:                Normal\r\n"
                                 "Interest For Term:             $11,580.73\r\n");
}

TEST(TbufLoan, PrintWithoutAPrinterSaysSo) {
    if (!installedPrinters().empty())
        GTEST_SKIP() << "a printer is installed here";
    TbufLoan b;
    try {
        printCalculatorReport(b);
        FAIL() << "printed with no printer";
    } catch (const EQuorvantError& e) {
        EXPECT_STREQ(e.what(), NoPrinterMessage);
    }
}
