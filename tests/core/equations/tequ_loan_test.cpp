#include "core/equations/loan_exception.h"
#include "core/equations/tequ_loan.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvant;

namespace {

constexpr Money money(double units) {
    return static_cast<Money>(units * 10000 + (units >= 0 ? 0.5 : -0.5));
}

// A code no list offers (a record written by something else): the equation
// refuses it rather than solve with some other method's formula.
constexpr auto unknownMethod = static_cast<AmortizingMethod>(6);

// The rate of an ordinary annuity by plain bisection on the closed form
// A = P x (1 - (1 + r)^-n) / r (x (1 + r) in advance), as a spreadsheet's RATE solves it.
double referenceRate(double amount, int n, double payment, int timing) {
    auto pv = [&](double r) {
        const double annuity = r == 0 ? n : -std::expm1(-n * std::log1p(r)) / r;
        return payment * annuity * (timing ? 1 + r : 1) - amount;
    };
    double lo = -0.99, hi = 10;
    for (int i = 0; i < 300; ++i) {
        const double mid = (lo + hi) / 2;
        // the present value falls as the rate rises
        (pv(mid) > 0 ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

int errorCode(TequLoan& loan) {
    try {
        loan.Calculate();
    } catch (const EQuorvantError& e) {
        return e.code();
    }
    return 0;
}

} // namespace

struct SolveCase {
    const char* name;
    int term, timing;
    double amount, rate, payment;
    AmortizingMethod method;
    int unknown;
    double expected; // the solved value, in money units or periods
    double interest; // total interest, money units
};

// Expected values: closed forms of the level-payment annuity, worked by hand.
TEST(TequLoan, SolvesEachUnknown) {
    const SolveCase cases[] = {
        // 10000 x 0.005 / (1 - 1.005^-360) = 59.955 -> 59.96; 360 x 59.96 - 10000
        {"payment arrears", 360, 0, 10000, 0.005, 0, AmortizingMethod::Normal, luPayment, 59.96,
         11585.60},
        // annuity-due factor 166.6256 kept to 4 decimals: 10000 / 167.6256 = 59.6568
        {"payment advance", 360, 1, 10000, 0.005, 0, AmortizingMethod::Normal, luPayment, 59.66,
         360 * 59.66 - 10000},
        {"canadian shares the formula", 360, 0, 10000, 0.005, 0, AmortizingMethod::Canadian,
         luPayment, 59.96, 11585.60},
        // no interest: amount / n, rate ignored
        {"no interest", 360, 0, 10000, 0.005, 0, AmortizingMethod::NoInterest, luPayment, 27.78, 0},
        // interest only: A x r, n payments of interest
        {"interest only arrears", 360, 0, 10000, 0.005, 0, AmortizingMethod::InterestOnly,
         luPayment, 50, 18000},
        // in advance payment 1, on the loan's date, pays nothing (nothing has
        // accrued) and each later one the period just ended: A x r = 50, 359 times
        {"interest only advance", 360, 1, 10000, 0.005, 0, AmortizingMethod::InterestOnly,
         luPayment, 50, 359 * 50},
        // equal principal parts; interest r x A x (n + 1) / 2, in advance (n - 1) / 2
        {"fixed principal arrears", 360, 0, 10000, 0.005, 0, AmortizingMethod::FixedPrincipal,
         luPayment, 27.78, 0.005 * 10000 * 361 / 2},
        {"fixed principal advance", 360, 1, 10000, 0.005, 0, AmortizingMethod::FixedPrincipal,
         luPayment, 27.78, 0.005 * 10000 * 359 / 2},
        // amount: 88.85 x (1 - 1.01^-12) / 0.01 = 88.85 x 11.2550775 = 1000.0136, a
        // money result: 1000.01 to the cent
        {"amount arrears", 12, 0, 0, 0.01, 88.85, AmortizingMethod::Normal, luAmount, 1000.01,
         12 * 88.85 - 1000.01},
        {"amount fixed principal advance", 12, 1, 0, 0.01, 50, AmortizingMethod::FixedPrincipal,
         luAmount, 600, 0.01 * 600 * 11 / 2},
        {"amount interest only", 12, 0, 0, 0.01, 10, AmortizingMethod::InterestOnly, luAmount, 1000,
         120},
        // the same payment in advance: 50 / 0.01, 11 payments of interest
        {"amount interest only advance", 12, 1, 0, 0.01, 50, AmortizingMethod::InterestOnly,
         luAmount, 5000, 11 * 50},
        // term: ln(1 / (1 - 0.01 x 1000 / 100)) / ln 1.01 = 10.588644; interest from it,
        // 58.8644, to the cent
        {"term arrears", 0, 0, 1000, 0.01, 100, AmortizingMethod::Normal, luTerm, 11, 58.86},
        {"term no interest", 0, 0, 1000, 0, 100, AmortizingMethod::NoInterest, luTerm, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TequLoan loan;
        EXPECT_EQ(loan.SetInputs({.Term = c.term,
                                  .Timing = static_cast<PaymentTiming>(c.timing),
                                  .Amount = money(c.amount),
                                  .Rate = c.rate,
                                  .Payment = money(c.payment),
                                  .Method = c.method}),
                  c.unknown);
        loan.Calculate();
        switch (c.unknown) {
        case luPayment:
            EXPECT_EQ(loan.Payment(), money(c.expected));
            break;
        case luAmount:
            EXPECT_NEAR(loan.Amount(), money(c.expected), 1);
            break;
        case luTerm:
            EXPECT_EQ(loan.Term(), c.expected);
            break;
        }
        EXPECT_NEAR(loan.TotalInterest(), money(c.interest), 1);
        EXPECT_TRUE(loan.Calculated());
    }
}

TEST(TequLoan, TermSolveKeepsTheFractionalTerm) {
    TequLoan loan;
    loan.SetInputs({.Term = 0,
                    .Timing = PaymentTiming::Arrears,
                    .Amount = money(1000),
                    .Rate = 0.01,
                    .Payment = money(100),
                    .Method = AmortizingMethod::Normal});
    loan.Calculate();
    EXPECT_NEAR(loan.TermExact(), std::log(1 / 0.9) / std::log(1.01), 1e-12);
    EXPECT_NEAR(loan.TermExact(), 10.5886, 1e-4);
}

TEST(TequLoan, TermSolveInAdvanceAcceptsPaymentsAboveTheDiscountedInterest) {
    // r x A / (1 + r) = 9.90 < 9.95 < r x A = 10: the loan does amortize in advance
    TequLoan loan;
    loan.SetInputs({.Term = 0,
                    .Timing = PaymentTiming::Advance,
                    .Amount = money(1000),
                    .Rate = 0.01,
                    .Payment = money(9.95),
                    .Method = AmortizingMethod::Normal});
    loan.Calculate();
    // closed form of the annuity due: n = -ln(1 - A r / (P (1 + r))) / ln(1 + r)
    const double n = -std::log(1 - 1000 * 0.01 / (9.95 * 1.01)) / std::log(1.01);
    EXPECT_NEAR(loan.TermExact(), n, 1e-9);
    EXPECT_EQ(loan.Term(), std::lround(n));
}

TEST(TequLoan, NumberedErrors) {
    struct Case {
        const char* name;
        int term, timing;
        double amount, rate, payment;
        AmortizingMethod method;
        int code;
    } cases[] = {
        {"payment below interest", 0, 0, 1000, 0.01, 9, AmortizingMethod::Normal, 702},
        {"payment equal to interest, arrears", 0, 0, 1000, 0.01, 10, AmortizingMethod::Normal, 702},
        {"payment at the discounted interest, advance", 0, 1, 1000, 0.01, 9.90,
         AmortizingMethod::Normal, 702},
        {"interest only has no term", 0, 0, 1000, 0.01, 50, AmortizingMethod::InterestOnly, 702},
        {"fixed principal amount in arrears", 12, 0, 0, 0.01, 50, AmortizingMethod::FixedPrincipal,
         713},
        {"unknown method, payment", 12, 0, 1000, 0.01, 0, unknownMethod, 701},
        {"unknown method, amount", 12, 0, 0, 0.01, 100, unknownMethod, 701},
        {"unknown method, term", 0, 0, 1000, 0.01, 100, unknownMethod, 701},
        {"rate for fixed principal", 12, 0, 1000, 0, 100, AmortizingMethod::FixedPrincipal, 707},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TequLoan loan;
        loan.SetInputs({.Term = c.term,
                        .Timing = static_cast<PaymentTiming>(c.timing),
                        .Amount = money(c.amount),
                        .Rate = c.rate,
                        .Payment = money(c.payment),
                        .Method = c.method});
        EXPECT_EQ(errorCode(loan), c.code);
    }
    TequLoan loan;
    try {
        loan.SetInputs({.Term = 360,
                        .Timing = PaymentTiming::Arrears,
                        .Amount = 0,
                        .Rate = 0.005,
                        .Payment = 0,
                        .Method = AmortizingMethod::Normal});
        FAIL();
    } catch (const ELoanException& e) {
        EXPECT_EQ(e.code(), 708);
        EXPECT_STREQ(e.what(), "Too many unknowns. Enter only one Zero value.");
    }
    EXPECT_STREQ(ELoanException(799).what(), "Unknown loan equation error.");
}

TEST(TequLoan, TermBeyondTheRecordFieldIsAnError) {
    // 1.0001 against 1.0000 of interest: about 92,000 periods
    TequLoan loan;
    loan.SetInputs({.Term = 0,
                    .Timing = PaymentTiming::Arrears,
                    .Amount = money(10000),
                    .Rate = 0.0001,
                    .Payment = money(1.0001),
                    .Method = AmortizingMethod::Normal});
    EXPECT_THROW(loan.Calculate(), EMathError);
}

TEST(TequLoan, TermBelowOnePeriodIsAnError) {
    // 300000 against 100000 at 0.5 %: the log form gives a term of about 0.33
    // periods, in arrears and in advance alike; it rounds to 0
    for (int timing : {0, 1}) {
        SCOPED_TRACE(timing);
        TequLoan loan;
        loan.SetInputs({.Term = 0,
                        .Timing = static_cast<PaymentTiming>(timing),
                        .Amount = money(100000),
                        .Rate = 0.005,
                        .Payment = money(300000),
                        .Method = AmortizingMethod::Normal});
        EXPECT_THROW(loan.Calculate(), EMathError);
    }
    // half a period and more rounds to one: a term
    TequLoan one;
    one.SetInputs({.Term = 0,
                   .Timing = PaymentTiming::Arrears,
                   .Amount = money(1000),
                   .Rate = 0.01,
                   .Payment = money(1010),
                   .Method = AmortizingMethod::Normal});
    one.Calculate();
    EXPECT_EQ(one.Term(), 1);
}

TEST(TequLoan, AllFieldsFilledResolvesTheLastUnknown) {
    TequLoan loan;
    EXPECT_EQ(loan.SetInputs({.Term = 360,
                              .Timing = PaymentTiming::Arrears,
                              .Amount = money(10000),
                              .Rate = 0.005,
                              .Payment = money(59.96),
                              .Method = AmortizingMethod::Normal}),
              luPayment);
    loan.SetInputs({.Term = 12,
                    .Timing = PaymentTiming::Arrears,
                    .Amount = 0,
                    .Rate = 0.01,
                    .Payment = money(88.85),
                    .Method = AmortizingMethod::Normal});
    loan.Calculate();
    EXPECT_EQ(loan.Unknown(), luAmount);
    // all filled now: the amount is solved again
    EXPECT_EQ(loan.SetInputs({.Term = 24,
                              .Timing = PaymentTiming::Arrears,
                              .Amount = money(1000),
                              .Rate = 0.01,
                              .Payment = money(88.85),
                              .Method = AmortizingMethod::Normal}),
              luAmount);
    loan.Calculate();
    // 88.85 x (1 - 1.01^-24) / 0.01 = 1887.474958..., a money result: to the cent
    EXPECT_EQ(loan.Amount(), money(1887.47));
}

TEST(TequLoan, NoInterestIgnoresAndClearsTheRate) {
    TequLoan loan;
    EXPECT_EQ(loan.SetInputs({.Term = 10,
                              .Timing = PaymentTiming::Arrears,
                              .Amount = money(1000),
                              .Rate = 0,
                              .Payment = 0,
                              .Method = AmortizingMethod::NoInterest}),
              luPayment);
    EXPECT_EQ(loan.Rate(), 0);
    EXPECT_EQ(loan.Payment(), money(100));
}

TEST(TequLoan, RateSolveAgreesWithTheClosedForm) {
    struct Case {
        const char* name;
        double amount;
        int n, timing;
        double payment;
    } cases[] = {
        {"12 months", 1000, 12, 0, 88.85},
        {"30 years monthly", 10000, 360, 0, 59.96},
        {"30 years monthly advance", 10000, 360, 1, 59.66},
        {"30 years weekly", 200000, 1560, 0, 247.42},
        {"30 years daily", 100000, 10950, 0, 14.76},
        {"payments below the amount", 1000, 12, 0, 80},
        {"very high rate", 1000, 12, 0, 900},
        // at -100 % a period every payment in advance is worth nothing: not a root
        {"advance, half the amount a period", 97.73, 12, 1, 47.13},
        {"advance, more than half the amount a period", 1653.84, 12, 1, 850.68},
        // the future values run past 1e2600: only the payment per unit of the amount settles
        {"29,314 periods at 23 %", 90087.44, 29314, 1, 16849.48},
        // (1 + r)^n beyond even long double
        {"32,767 periods at 50 %", 1000, 32767, 0, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TequLoan loan;
        EXPECT_EQ(loan.SetInputs({.Term = c.n,
                                  .Timing = static_cast<PaymentTiming>(c.timing),
                                  .Amount = money(c.amount),
                                  .Rate = 0,
                                  .Payment = money(c.payment),
                                  .Method = AmortizingMethod::Normal}),
                  luRate);
        loan.Calculate();
        EXPECT_NEAR(loan.Rate(), referenceRate(c.amount, c.n, c.payment, c.timing), 1e-10);
    }
}

TEST(TequLoan, RateSolveSpecialMethods) {
    TequLoan loan;
    loan.SetInputs({.Term = 12,
                    .Timing = PaymentTiming::Arrears,
                    .Amount = money(1000),
                    .Rate = 0,
                    .Payment = money(10),
                    .Method = AmortizingMethod::InterestOnly});
    EXPECT_DOUBLE_EQ(loan.Rate(), 0.01);
    loan = TequLoan();
    // in advance the payment is A x r too (payment 1 pays nothing)
    loan.SetInputs({.Term = 12,
                    .Timing = PaymentTiming::Advance,
                    .Amount = money(1000),
                    .Rate = 0,
                    .Payment = money(10),
                    .Method = AmortizingMethod::InterestOnly});
    EXPECT_DOUBLE_EQ(loan.Rate(), 0.01);
    // 1000 / 12 a month: no interest, a rate within a millionth of 0
    loan = TequLoan();
    loan.SetInputs({.Term = 12,
                    .Timing = PaymentTiming::Arrears,
                    .Amount = money(1000),
                    .Rate = 0,
                    .Payment = 833333,
                    .Method = AmortizingMethod::Normal});
    EXPECT_NEAR(loan.Rate(), 0, 1e-6);
}

TEST(TequLoan, SolveRateRaisesWhenNoRateExists) {
    TequLoan loan;
    // payments in the same direction as the amount never bring FV to 0
    try {
        loan.SolveRate(12, 0, 1000, 50, 0, 0);
        FAIL();
    } catch (const ELoanException& e) {
        EXPECT_EQ(e.code(), 706);
    }
}
