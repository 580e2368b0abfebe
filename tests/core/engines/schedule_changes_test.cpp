// Extra payments, lump sums, rate and payment changes on the dated
// schedules.
#include "core/engines/schedule_changes.h"
#include "core/engines/schedule_exception.h"
#include "core/equations/tequ_loan.h"
#include "flex_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quorvant;
using namespace quorvant::test;

namespace {

Date ymd(int y, int m, int d) {
    return DMYtoDate(d, m, y);
}

TScheduleChange extra(double amount, int fromPayment, int every = 1, Date until = 0) {
    return {.Kind = ChangeKind::Extra,
            .Amount = MoneyFromFloat(amount),
            .StartPayment = fromPayment,
            .Every = every,
            .Until = until};
}
TScheduleChange lump(double amount, Date on) {
    return {.Kind = ChangeKind::LumpSum, .Amount = MoneyFromFloat(amount), .StartDate = on};
}
TScheduleChange rate(double pct, Date from, bool reamortize = false) {
    return {.Kind = ChangeKind::RateChange,
            .RatePct = pct,
            .StartDate = from,
            .Reamortize = reamortize};
}
TScheduleChange newPayment(double amount, Date from) {
    return {.Kind = ChangeKind::PaymentChange, .Amount = MoneyFromFloat(amount), .StartDate = from};
}

// 100,000 at 6.5 % over 30 years, monthly, a regular first period.
FlexInputs mortgage() {
    FlexInputs in;
    in.term = 360;
    in.amount = 100000;
    in.rate = 6.5;
    in.orig = ymd(2026, 1, 1);
    in.first = ymd(2026, 2, 1);
    return in;
}

// Cents rounded half away from zero of num / den (num >= 0, den > 0).
std::int64_t roundedRatio(std::int64_t num, std::int64_t den) {
    return (2 * num + den) / (2 * den);
}

} // namespace

// Every kind of change on one loan, replayed in whole cents beside the
// engine. The replay knows only the rules the help page states: a period's
// interest is the opening balance times the annual rate / 12, rounded to the
// cent (half away from zero); the payment and any extra principal due with a
// row lower the balance; a change dated D takes effect with the first payment
// on or after D; a new rate is that row's rate and the rate of the periods
// after it; the last payment is what is left. Rates are exact ratios: 6.5 %
// / 12 = 65/12000 and 7.25 % / 12 = 29/4800 per month.
// Three rows were also worked out apart, with Python's decimal module
// (ROUND_HALF_UP), from the balance before them:
//   row 13 (2027-02-01, the first extra): 98,882.24 x 0.065 / 12 = 535.61 of
//     interest; 632.07 + 200 - 535.61 = 296.46 of principal; balance 98,585.78;
//   row 30 (2028-07-01, the lump sum of 10,000 dated 2028-06-15, with the
//     extra 200): 93,618.05 x 0.065 / 12 = 507.10; principal 10,324.97;
//     balance 83,293.08;
//   row 61 (2031-02-01, the first period at 7.25 %): 71,121.49 x 0.0725 / 12
//     = 429.69; principal 202.38; balance 70,919.11.
TEST(ScheduleChanges, ReplayInCentsOfEveryKind) {
    FlexInputs in = mortgage();
    in.changes.List = {extra(200, 13, 1, ymd(2030, 12, 31)), lump(10000, ymd(2028, 6, 15)),
                       rate(7.25, ymd(2031, 1, 1)), newPayment(800, ymd(2033, 1, 1))};
    const auto s = calculated(in);
    const auto& rows = s->Rows;
    ASSERT_GT(rows.size(), 100u);

    // The replay.
    std::int64_t balance = 10'000'000;
    std::int64_t payment = cents(rows[1].Payment);
    EXPECT_EQ(payment, 63207);          // the level payment of the plain loan
    std::int64_t num = 65, den = 12000; // the rate of the periods
    std::int64_t cumInterest = 0, cumExtra = 0;
    for (std::size_t k = 1; k < rows.size(); ++k) {
        const auto& row = rows[k];
        const DayMonthYear d = DateToDMY(row.Date);
        const std::int64_t interest = roundedRatio(balance * num, den);
        std::int64_t extraPaid = 0;
        if (k >= 13 && row.Date <= ymd(2030, 12, 31))
            extraPaid += 20000;
        if (d.year == 2028 && d.month == 7)
            extraPaid += 1'000'000;
        if (d.year == 2033 && d.month == 1)
            payment = 80000;
        std::int64_t paid = payment;
        if (balance + interest <= paid) // the last payment: what is left
            paid = balance + interest;
        balance += interest - paid - extraPaid;
        cumInterest += interest;
        cumExtra += extraPaid;
        const std::string at = "row " + std::to_string(k);
        ASSERT_EQ(cents(row.Interest), interest) << at;
        ASSERT_EQ(cents(row.Payment), paid) << at;
        ASSERT_EQ(cents(row.ExtraPayment), extraPaid) << at;
        ASSERT_EQ(cents(row.Principal), paid + extraPaid - interest) << at;
        ASSERT_EQ(cents(row.Balance), balance) << at;
        ASSERT_EQ(cents(row.CumInterest), cumInterest) << at;
        ASSERT_EQ(cents(row.CumExtraPayments), cumExtra) << at;
        // the new rate accrues from the row dated 2031-01-01 on: that row's
        // interest is still at 6.5 %, the next is the first charged at
        // 7.25 % and the first to show it
        if (d.year == 2031 && d.month == 1) {
            EXPECT_FALSE(row.RateChange);
            EXPECT_DOUBLE_EQ(row.RatePct, 6.5);
            EXPECT_TRUE(row.AccrualRateChange);
            num = 29;
            den = 4800;
        }
        if (d.year == 2031 && d.month == 2) {
            EXPECT_TRUE(row.RateChange);
            EXPECT_DOUBLE_EQ(row.RatePct, 7.25);
        }
    }
    EXPECT_EQ(balance, 0);
    // the hand-checked rows
    struct Checked {
        std::size_t row;
        std::int64_t interest, principal, balance;
    };
    for (const Checked& c :
         {Checked{13, 53561, 29646, 9858578}, Checked{30, 50710, 1032497, 8329308},
          Checked{61, 42969, 20238, 7091911}}) {
        EXPECT_EQ(cents(rows[c.row].Interest), c.interest) << c.row;
        EXPECT_EQ(cents(rows[c.row].Principal), c.principal) << c.row;
        EXPECT_EQ(cents(rows[c.row].Balance), c.balance) << c.row;
    }
    // where each change was applied first
    const auto r = s->Results();
    EXPECT_EQ(r.ChangeRows, (std::vector<int>{13, 30, 60, 84}));
    EXPECT_EQ(r.LastRowNo, static_cast<int>(rows.size()) - 1);
    EXPECT_EQ(r.FinanceCharge, cumInterest * 100);
}

// Changes that never take effect leave the schedule as it was and are
// reported; a schedule without changes is the plain one.
TEST(ScheduleChanges, ChangesAfterThePayoffAreReportedNotApplied) {
    const auto plain = calculated(mortgage());
    FlexInputs in = mortgage();
    in.changes.List = {lump(5000, ymd(2070, 1, 1)), rate(9, ymd(2060, 1, 1))};
    const auto changed = calculated(in);
    EXPECT_EQ(changed->Rows, plain->Rows);
    EXPECT_EQ(changed->Results().ChangeRows, (std::vector<int>{0, 0}));
    EXPECT_TRUE(plain->Results().ChangeRows.empty());

    // a lump sum that pays the loan off early: the recurring extra after
    // it is never paid
    in.changes.List = {lump(99000, ymd(2026, 3, 1)), extra(100, 6)};
    const auto early = calculated(in);
    EXPECT_EQ(early->Results().ChangeRows, (std::vector<int>{2, 0}));
    EXPECT_LE(early->Results().LastRowNo, 5);
    // the lump sum is never more than what is owed
    EXPECT_LE(cents(early->Rows[2].ExtraPayment), 10'000'000);
    EXPECT_EQ(cents(early->Rows.back().Balance), 0);
}

// The two choices: a new rate that keeps the payment changes the term; one
// re-amortized keeps the term and changes the payment. Extra principal
// shortens the term, or lowers the payment when asked to.
TEST(ScheduleChanges, ShorterTermOrLowerPayment) {
    const auto plain = calculated(mortgage());
    const std::int64_t level = cents(plain->Rows[1].Payment);
    struct Case {
        const char* name;
        TScheduleChanges changes;
        bool termKept;
    };
    const Case cases[] = {
        {"rate up, payment kept", {{rate(7.5, ymd(2030, 1, 1))}, false}, false},
        {"rate up, re-amortized", {{rate(7.5, ymd(2030, 1, 1), true)}, false}, true},
        {"lump sum, term shorter", {{lump(20000, ymd(2027, 1, 1))}, false}, false},
        {"lump sum, payment lower", {{lump(20000, ymd(2027, 1, 1))}, true}, true},
    };
    for (const Case& c : cases) {
        FlexInputs in = mortgage();
        in.changes = c.changes;
        const auto s = calculated(in);
        const auto& rows = s->Rows;
        if (c.termKept) {
            EXPECT_EQ(rows.size(), 361u) << c.name;
            // the payments after the change are level again, and the last
            // settles within what the payment's rounding to the cent leaves
            // over the remaining periods
            const std::int64_t after = cents(rows[200].Payment);
            EXPECT_NE(after, level) << c.name;
            EXPECT_EQ(cents(rows[300].Payment), after) << c.name;
            EXPECT_NEAR(cents(rows.back().Payment), after, 1000) << c.name;
        } else {
            EXPECT_NE(rows.size(), 361u) << c.name;
            EXPECT_EQ(cents(rows[200].Payment), level) << c.name;
        }
        EXPECT_EQ(cents(rows.back().Balance), 0) << c.name;
    }
    // the re-amortized payment is the loan equation's payment on the
    // balance after the change over the payments left
    FlexInputs in = mortgage();
    in.changes.List = {lump(20000, ymd(2027, 1, 1))};
    in.changes.ExtraLowersPayment = true;
    const auto s = calculated(in);
    TequLoan loan;
    loan.SetInputs({.Term = 360 - 12,
                    .Timing = PaymentTiming::Arrears,
                    .Amount = MoneyFromFloat(s->Rows[12].Balance),
                    .Rate = 0.065 / 12,
                    .Payment = 0,
                    .Method = AmortizingMethod::Normal});
    EXPECT_EQ(cents(s->Rows[13].Payment), loan.Payment() / 100);
}

TEST(ScheduleChanges, MethodsThatTakeChangesAndThoseThatRefuse) {
    // fixed principal: the principal part stays, the extra comes on top
    FlexInputs in = mortgage();
    in.method = 2;
    in.term = 120;
    in.changes.List = {extra(500, 1, 12)};
    auto s = calculated(in);
    EXPECT_EQ(cents(s->Rows[13].Principal), cents(s->Rows[12].Principal) + 50000);
    EXPECT_EQ(cents(s->Rows[13].ExtraPayment), 50000);
    EXPECT_LT(s->Rows.size(), 121u);
    EXPECT_EQ(cents(s->Rows.back().Balance), 0);

    // interest only: the extra lowers the balance the interest is charged
    // on; the last payment pays what is left
    in = mortgage();
    in.method = 3;
    in.term = 24;
    in.changes.List = {lump(40000, ymd(2027, 1, 1))};
    s = calculated(in);
    EXPECT_EQ(cents(s->Rows[12].Balance), 6'000'000);
    EXPECT_EQ(cents(s->Rows[13].Interest), roundedRatio(6'000'000 * 65, 12000));
    // the term shorter: the payment stays 541.67, its part over the
    // interest repays principal
    EXPECT_EQ(cents(s->Rows[13].Payment), 54167);
    EXPECT_EQ(cents(s->Rows[13].Principal), 54167 - roundedRatio(6'000'000 * 65, 12000));
    EXPECT_EQ(cents(s->Rows[24].Payment), cents(s->Rows[23].Balance) + cents(s->Rows[24].Interest));
    EXPECT_EQ(cents(s->Rows.back().Balance), 0);

    // Canadian: as level payments
    in = mortgage();
    in.method = 1;
    in.comp = 9; // semiannual
    in.changes.List = {extra(100, 1)};
    s = calculated(in);
    EXPECT_LT(s->Rows.size(), 361u);

    in = mortgage();
    in.changes.List = {extra(100, 1)};
    in.method = 5; // Rule of 78's
    EXPECT_EQ(errorOf([&] { calculated(in); }), 237);
    in.method = 4; // No Interest
    EXPECT_EQ(errorOf([&] { calculated(in); }), 239);
}

TEST(ScheduleChanges, ErrorsNameTheChange) {
    auto messageOf = [](const FlexInputs& in) {
        try {
            calculated(in);
        } catch (const EQuorvantError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    struct Case {
        TScheduleChange change;
        int method;
        const char* says;
    };
    const Case cases[] = {
        // a rate no payment can cover, with the date it took effect
        {rate(20, ymd(2031, 1, 1)), 0,
         "From 2031-01-01 the payment of 632.07 does not cover the interest"},
        {newPayment(100, ymd(2028, 3, 1)), 0, "From 2028-03-01 the payment of 100"},
        {lump(100, ymd(2025, 12, 31)), 0, "must be after the origination date 2026-01-01"},
        {rate(1001, ymd(2030, 1, 1)), 0, "the rate must be from 0 to 1,000 %"},
        {lump(0, ymd(2030, 1, 1)), 0, "the amount must be from 0.01"},
        {extra(10, 0), 0, "it starts with payment 1 or later"},
        {extra(10, 1, 0), 0, "it repeats every 1 to 9,999 payments"},
        {newPayment(900, ymd(2030, 1, 1)), 3, "interest-only schedule's payment"},
    };
    for (const Case& c : cases) {
        FlexInputs in = mortgage();
        in.method = c.method;
        in.changes.List = {c.change};
        const std::string message = messageOf(in);
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
}

// The option texts of the command read back as the same change.
TEST(ScheduleChanges, OptionTextsRoundTrip) {
    struct Case {
        ChangeKind kind;
        const char* text;
        const char* canonical; // null: the same
    };
    const Case good[] = {
        {ChangeKind::Extra, "200@13", nullptr},
        {ChangeKind::Extra, "200.5@2027-03-01/3", "200.50@2027-03-01/3"},
        {ChangeKind::Extra, "0.01@1/12/2031-12-01", nullptr},
        {ChangeKind::Extra, "100@5/1", "100@5"},
        {ChangeKind::LumpSum, "10000@2030-06-01", nullptr},
        {ChangeKind::RateChange, "7.25@2031-01-01", "7.25@2031-01-01:keep-payment"},
        {ChangeKind::RateChange, "7.25@2031-01-01:reamortize", nullptr},
        {ChangeKind::PaymentChange, "1500@2030-01-01", nullptr},
    };
    for (const Case& c : good) {
        std::string why;
        const auto change = ParseChangeOption(c.kind, c.text, why);
        ASSERT_TRUE(change) << c.text << ": " << why;
        EXPECT_EQ(ChangeOptionText(*change), c.canonical ? c.canonical : c.text);
    }
    const Case bad[] = {
        {ChangeKind::Extra, "200", nullptr},
        {ChangeKind::Extra, "-5@1", nullptr},
        {ChangeKind::Extra, "5@0", nullptr},
        {ChangeKind::Extra, "5@1/2/x", nullptr},
        {ChangeKind::Extra, "5@1/2/2030-01-01/9", nullptr},
        {ChangeKind::LumpSum, "1e3@2030-01-01", nullptr},
        {ChangeKind::LumpSum, "1.23456@2030-01-01", nullptr},
        {ChangeKind::LumpSum, "1.234@2030-01-01", nullptr},
        {ChangeKind::LumpSum, "99999999999999999999@2030-01-01", nullptr},
        {ChangeKind::LumpSum, "100@2030-02-30", nullptr},
        {ChangeKind::RateChange, "nan@2030-01-01", nullptr},
        {ChangeKind::RateChange, "7@2030-01-01:later", nullptr},
        {ChangeKind::PaymentChange, "100@", nullptr},
    };
    for (const Case& c : bad) {
        std::string why;
        EXPECT_FALSE(ParseChangeOption(c.kind, c.text, why)) << c.text;
        EXPECT_FALSE(why.empty()) << c.text;
    }
}

// A new payment dated on or before payment 1 (the day after the origination, a day
// between, payment 1's own date) is payment 1 already; the replay in cents:
// 10,000 at 6 % over 24 months, 0.5 % a month, paying 500 from payment 1.
// Fixed principal likewise: a principal part of 600 from payment 1.
TEST(ScheduleChanges, ANewPaymentDatedOnOrBeforePaymentOneAppliesFromIt) {
    for (const Date on : {ymd(2026, 1, 2), ymd(2026, 1, 15), ymd(2026, 2, 1)})
        for (int method : {0, 2}) {
            SCOPED_TRACE(testing::Message() << "dated " << on << ", method " << method);
            FlexInputs in;
            in.term = 24;
            in.amount = method == 0 ? 10000 : 12000;
            in.rate = 6;
            in.orig = ymd(2026, 1, 1);
            in.first = ymd(2026, 2, 1);
            in.method = method;
            in.changes.List = {newPayment(method == 0 ? 500 : 600, on)};
            const auto s = calculated(in);
            const auto& rows = s->Rows;
            std::int64_t balance = method == 0 ? 1'000'000 : 1'200'000, interest = 0;
            for (std::size_t k = 1; k < rows.size(); ++k) {
                const std::int64_t charged = roundedRatio(balance, 200);
                std::int64_t paid = method == 0 ? 50000 : 60000 + charged;
                if (balance + charged <= paid || k + 1 == rows.size())
                    paid = balance + charged;
                balance += charged - paid;
                interest += charged;
                ASSERT_EQ(cents(rows[k].Payment), paid) << "row " << k;
                ASSERT_EQ(cents(rows[k].Balance), balance) << "row " << k;
            }
            EXPECT_EQ(balance, 0);
            EXPECT_EQ(s->Results().FinanceCharge, interest * 100);
            EXPECT_EQ(s->Results().ChangeRows, std::vector<int>{1});
            EXPECT_EQ(rows.size(), method == 0 ? 23u : 21u); // 22 and 20 payments
        }
}

// Re-amortizing needs payments left in the term: a re-amortizing rate
// change due with the term's last payment or after it (the loan extended by
// a rate kept at its payment) is not applied and leaves the schedule as it
// was; one due a payment earlier is.
TEST(ScheduleChanges, ReamortizingAtOrAfterTheTermsEndIsNotApplied) {
    FlexInputs in = mortgage();
    in.changes.List = {rate(7, ymd(2030, 1, 1))};
    const auto extended = calculated(in);
    ASSERT_GT(extended->Rows.size(), 362u);
    for (const Date on : {ymd(2056, 1, 1), ymd(2056, 6, 1)}) {
        in.changes.List = {rate(7, ymd(2030, 1, 1)), rate(9, on, true)};
        const auto s = calculated(in);
        EXPECT_EQ(s->Results().ChangeRows, (std::vector<int>{48, 0})) << on;
        EXPECT_EQ(s->Rows, extended->Rows) << on;
    }
    in.changes.List = {rate(7, ymd(2030, 1, 1)), rate(9, ymd(2055, 12, 1), true)};
    const auto s = calculated(in);
    EXPECT_EQ(s->Results().ChangeRows, (std::vector<int>{48, 359}));
    EXPECT_EQ(s->Rows.size(), 361u);
}
