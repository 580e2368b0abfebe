#include "amort_test_support.h"

#include "core/engines/schedule_exception.h"
#include "storage/settings_store.h"
#include "storage/settings_test_support.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace quorvant;
using namespace quorvant::test;

namespace {

// A 30-year monthly loan of 100,000.00 at 6 %, regular first period.
TbufSimpleAmort mortgage(TSession* session = nullptr) {
    TbufSimpleAmort b(session);
    setLoan(b, 100000, 360, 6, ymd(2004, 2, 1), ymd(2004, 3, 1));
    b.Calculate();
    return b;
}

} // namespace

TEST(TbufSimpleAmort, ResetFirstPaymentDateIsDayOneOneOrTwoMonthsOn) {
    struct Case {
        Date today, expected;
    } cases[] = {
        {ymd(2004, 3, 15), ymd(2004, 5, 1)},  // mid-month: the month after next
        {ymd(2004, 3, 1), ymd(2004, 4, 1)},   // day 1: the next month
        {ymd(2004, 11, 15), ymd(2005, 1, 1)}, // month 13 is January
        {ymd(2004, 12, 1), ymd(2005, 1, 1)},
        {ymd(2004, 12, 31), ymd(2005, 2, 1)}, // month 14 is February
    };
    for (const auto& c : cases)
        EXPECT_EQ(TbufSimpleAmort::ResetFirstPaymentDate(c.today), c.expected) << c.today;
}

TEST(TbufSimpleAmort, ResetRecordGivesThePublishersValues) {
    TbufSimpleAmort b;
    // Reset puts back what a new window shows, whatever the record held
    b.Record.PV = 5;
    b.Record.NumPmts = 7;
    b.Record.PYR = PaymentFrequency::Weekly;
    b.Record.CmpPYR = Compounding::Daily;
    b.Record.captions[TAmortRecord::lPV] = "Changed";
    b.DefaultsRecord.PYR = PaymentFrequency::Annually;
    b.DefaultsRecord.CmpPYR = Compounding::Simple;
    b.DefaultsRecord.PointsHow = PointsPaid::Amortized;
    b.DefaultsRecord.RateBasis = RateBasis::Actual365;
    const Date before = CurrentDate();
    b.ResetRecord();
    const Date after = CurrentDate(); // the day may turn while the test runs
    b.ResetDefaultsRecord();
    EXPECT_EQ(b.Record.PV, 0);
    EXPECT_EQ(b.Record.NumPmts, 0);
    EXPECT_EQ(codes::text(b.DefaultsRecord.PYR), "Monthly");
    EXPECT_EQ(codes::text(b.DefaultsRecord.CmpPYR), "Monthly");
    EXPECT_EQ(b.Record.captions[TAmortRecord::lPV], "&Amount of Loan?:");
    EXPECT_EQ(b.Record.captions[12], "Running Totals:");
    EXPECT_EQ(codes::text(b.Record.PYR), "Monthly");
    EXPECT_EQ(codes::text(b.Record.CmpPYR), "Monthly");
    EXPECT_TRUE(b.Record.OrgDate == before || b.Record.OrgDate == after);
    // the first payment is the first of the next month that begins a whole
    // month after origination
    const DayMonthYear org = DateToDMY(b.Record.OrgDate);
    const int months = org.year * 12 + (org.month - 1) + (org.day == 1 ? 1 : 2);
    EXPECT_EQ(b.Record.FirstPmtDate, DMYtoDate(1, months % 12 + 1, months / 12));
    EXPECT_EQ(codes::text(b.DefaultsRecord.PointsHow), "With First");
    EXPECT_EQ(codes::text(b.DefaultsRecord.RateBasis), "Ordinary");
    EXPECT_EQ(b.Settings.YearEnding, 12);
    EXPECT_FALSE(b.HasSchedule());
}

TEST(TbufSimpleAmort, MonthlyLoanPaysTheClosedFormPayment) {
    auto b = mortgage();
    // 100000 x 0.005 / (1 - 1.005^-360) = 599.5505
    EXPECT_DOUBLE_EQ(b.Schedule.Results.SolvedPayment, 599.55);
    ASSERT_EQ(b.Schedule.Rows.size(), 361u); // the origination row and 360 payments
    EXPECT_EQ(b.Schedule.Results.LastRowNo, 360);
    EXPECT_EQ(b.Schedule.Rows.back().Balance, 0);
    // The totals are the rows' sums and the principal is the amount.
    EXPECT_EQ(b.Schedule.Results.TotalPrincipal, MoneyFromFloat(100000));
    EXPECT_EQ(b.Schedule.Results.TotalPayments,
              b.Schedule.Results.TotalPrincipal + b.Schedule.Results.FinanceCharge);
    EXPECT_EQ(b.Schedule.Results.DaysToFirst, 29);
    EXPECT_FALSE(b.Schedule.Results.AdvanceStart);
}

TEST(TbufSimpleAmort, MethodsChangeTheRecordAsTheCalculationRequires) {
    // Canadian loans are paid monthly and compounded semiannually.
    TbufSimpleAmort canadian;
    setLoan(canadian, 50000, 120, 7, ymd(2004, 1, 1), ymd(2004, 2, 1), 1, 6); // Weekly, Monthly
    canadian.Settings.AmortMethod = static_cast<AmortizingMethod>(1);
    canadian.Calculate();
    EXPECT_EQ(codes::text(canadian.Record.PYR), "Monthly");
    EXPECT_EQ(codes::text(canadian.Record.CmpPYR), "Semiannually");

    // "No Interest" sets the rate to 0 and charges none.
    TbufSimpleAmort none;
    setLoan(none, 12000, 12, 9, ymd(2004, 1, 1), ymd(2004, 2, 1));
    none.Settings.AmortMethod = static_cast<AmortizingMethod>(4);
    none.Calculate();
    EXPECT_EQ(none.Record.Rate, 0);
    EXPECT_EQ(none.Schedule.Results.FinanceCharge, 0);
    EXPECT_DOUBLE_EQ(none.Schedule.Rows[1].Payment, 1000); // 12000 / 12

    // Optimised payments only for Normal/Canadian with an actual-day basis.
    TbufSimpleAmort actual;
    setLoan(actual, 10000, 12, 6, ymd(2004, 1, 1), ymd(2004, 2, 1));
    actual.Settings.RateBasisCode = static_cast<RateBasis>(3);
    actual.Calculate();
    EXPECT_TRUE(actual.Settings.OptimizePayments);
}

TEST(TbufSimpleAmort, FailedCalculationChangesNothing) {
    auto b = mortgage();
    const auto rows = b.Schedule.Rows;
    const auto record = b.Record;
    b.Record.FirstPmtDate = ymd(2003, 1, 1);                   // before the origination: 218
    b.Settings.AmortMethod = static_cast<AmortizingMethod>(1); // Canadian would rewrite the periods
    b.Record.PYR = codes::fromListIndex<PaymentFrequency>(1);
    EXPECT_THROW(b.Calculate(), EScheduleException);
    EXPECT_EQ(b.Schedule.Rows, rows);
    EXPECT_EQ(codes::listIndex(b.Record.PYR), 1);

    b.Settings.AmortMethod = static_cast<AmortizingMethod>(9); // no such method
    b.Record = record;
    try {
        b.Calculate();
        FAIL();
    } catch (const EScheduleException& e) {
        EXPECT_EQ(e.code(), 215);
    }
    EXPECT_THROW(b.Schedule.RowAt(361), EScheduleException);
    EXPECT_EQ(b.Schedule.RowAt(360).RowNo, 360);
}

// A buffer that calculates loan after loan builds each schedule in storage
// an earlier one left: the rows, results and year view are those of a new
// buffer, whether the schedule goes to Rows or to a list of the caller's,
// longer or shorter than the one before, after a failure as well.
TEST(TbufSimpleAmort, RecalculatingGivesWhatANewBufferGives) {
    struct Loan {
        double amount;
        int periods;
        float rate;
        Date orig, first;
        int pyr, cmp;
        std::uint8_t method;
    };
    const Loan loans[] = {
        {100000, 360, 6, ymd(2004, 2, 1), ymd(2004, 3, 1), 5, 6, 0},
        {2500, 12, 9.5f, ymd(2010, 5, 17), ymd(2010, 7, 1), 5, 6, 2},
        {250000, 7300, 4.25f, ymd(2020, 1, 1), ymd(2020, 1, 2), 0, 1, 0},
        {100000, 360, 6, ymd(2004, 2, 1), ymd(2003, 3, 1), 5, 6, 0}, // fails: 218
        {40000, 60, 0, ymd(2015, 3, 31), ymd(2015, 4, 30), 5, 6, 4},
        {100000, 360, 6, ymd(2004, 2, 1), ymd(2004, 3, 1), 5, 6, 1},
        {80000, 120, 7, ymd(2001, 9, 9), ymd(2001, 10, 9), 7, 8, 3},
    };
    auto set = [](TbufSimpleAmort& b, const Loan& l) {
        setLoan(b, l.amount, l.periods, l.rate, l.orig, l.first, l.pyr, l.cmp);
        b.Settings.AmortMethod = static_cast<AmortizingMethod>(l.method);
    };
    TbufSimpleAmort kept;
    TbufSimpleAmort::RowList callers;
    for (int pass = 0; pass < 2; ++pass) {
        for (const Loan& l : loans) {
            TbufSimpleAmort fresh;
            set(fresh, l);
            set(kept, l);
            bool failed = false;
            try {
                fresh.Calculate();
            } catch (const EScheduleException&) {
                failed = true;
            }
            if (failed) {
                EXPECT_THROW(pass == 0 ? kept.Calculate() : kept.Calculate(&callers),
                             EScheduleException);
                continue;
            }
            if (pass == 0) {
                kept.Calculate();
                EXPECT_EQ(kept.Schedule.Rows, fresh.Schedule.Rows) << l.periods;
                const TRowSums a = AllRowSums(kept.Schedule.Rows),
                               b = AllRowSums(fresh.Schedule.Rows);
                EXPECT_EQ(a.payments, b.payments);
                EXPECT_EQ(a.interest, b.interest);
                EXPECT_EQ(a.principal, b.principal);
                EXPECT_EQ(a.lastRow, b.lastRow);
            } else {
                kept.Calculate(&callers);
                EXPECT_EQ(callers, fresh.Schedule.Rows) << l.periods;
            }
            EXPECT_EQ(kept.Schedule.Results.SolvedPayment, fresh.Schedule.Results.SolvedPayment);
            EXPECT_EQ(kept.Schedule.Results.FinalPayment, fresh.Schedule.Results.FinalPayment);
            EXPECT_EQ(kept.Schedule.Results.TotalPayments, fresh.Schedule.Results.TotalPayments);
            EXPECT_EQ(kept.Schedule.Results.FinanceCharge, fresh.Schedule.Results.FinanceCharge);
            EXPECT_EQ(kept.Schedule.Results.LastPmtDate, fresh.Schedule.Results.LastPmtDate);
        }
    }
}

TEST(TbufSimpleAmort, CalendarYearRunsFromTheOriginationRowToDecember) {
    // Originated 10 February, monthly payments from 1 March: the 2004 year
    // holds row 0 (10 Feb) and the payments of March to December (rows 1-10).
    TbufSimpleAmort b;
    setLoan(b, 100000, 360, 6, ymd(2004, 2, 10), ymd(2004, 3, 1));
    b.Calculate();
    const TRowSums y2004 = YearRowSums(b.Schedule.Rows, 1, 2004);
    EXPECT_EQ(y2004.firstRow, 0);
    EXPECT_EQ(y2004.lastRow, 10);
    EXPECT_EQ(b.Schedule.Rows[10].Date, ymd(2004, 12, 1));
    EXPECT_EQ(y2004.runningPayments, MoneyFromFloat(b.Schedule.Rows[10].CumPayments));
    EXPECT_EQ(y2004.runningInterest, MoneyFromFloat(b.Schedule.Rows[10].CumInterest));
    EXPECT_EQ(y2004.runningPrincipal, MoneyFromFloat(b.Schedule.Rows[10].CumPrincipal));
    const TRowSums y2010 = YearRowSums(b.Schedule.Rows, 1, 2010);
    EXPECT_EQ(b.Schedule.Rows[static_cast<std::size_t>(y2010.firstRow)].Date, ymd(2010, 1, 1));
    EXPECT_EQ(y2010.lastRow - y2010.firstRow, 11);
}

TEST(TbufSimpleAmort, EveryRowBelongsToExactlyOneFiscalYear) {
    struct Loan {
        const char* name;
        int pyr, periods;
        Date first;
    } loans[] = {
        {"daily", 0, 730, ymd(2004, 1, 2)},
        // The last daily payment falls in January after other January rows.
        {"daily ending mid-January", 0, 380, ymd(2004, 1, 2)},
        {"weekly", 1, 160, ymd(2004, 1, 8)},
        {"monthly", 5, 60, ymd(2004, 2, 1)},
        {"annual", 9, 8, ymd(2005, 1, 1)},
    };
    for (const auto& loan : loans) {
        TbufSimpleAmort b;
        setLoan(b, 25000, loan.periods, 8, ymd(2004, 1, 1), loan.first, loan.pyr, 6);
        if (loan.pyr > 5)
            b.Record.CmpPYR = codes::fromListIndex<Compounding>(
                loan.pyr + 1); // compounding no more frequent than payment
        b.Calculate();
        for (int ending = 1; ending <= 12; ++ending) {
            SCOPED_TRACE(std::string(loan.name) + ", year ending " + std::to_string(ending));
            b.Settings.YearEnding = ending;
            Money pay = 0, interest = 0, principal = 0;
            int nextRow = 0;
            for (const auto& y : b.YearTotals()) {
                // The years' rows follow on from each other without gaps or overlaps.
                EXPECT_EQ(y.firstRow, nextRow);
                if (y.lastRow >= y.firstRow)
                    nextRow = y.lastRow + 1;
                pay += y.payments;
                interest += y.interest;
                principal += y.principal;
                // The running totals are the year's last row's cumulative amounts.
                if (y.lastRow >= 0) {
                    const auto& last = b.Schedule.Rows[static_cast<std::size_t>(y.lastRow)];
                    EXPECT_EQ(y.runningPayments, MoneyFromFloat(last.CumPayments));
                }
            }
            EXPECT_EQ(nextRow, static_cast<int>(b.Schedule.Rows.size()));
            EXPECT_EQ(pay, b.Schedule.Results.TotalPayments);
            EXPECT_EQ(interest, b.Schedule.Results.FinanceCharge);
            EXPECT_EQ(principal, b.Schedule.Results.TotalPrincipal);
        }
    }
}

TEST(TbufSimpleAmort, FiscalYearsAreLabelledByTheYearTheyEnd) {
    TbufSimpleAmort b;
    setLoan(b, 100000, 360, 6, ymd(2004, 3, 15), ymd(2004, 5, 1));
    b.Calculate();
    auto years = b.FiscalYears();
    ASSERT_FALSE(years.empty());
    EXPECT_EQ(years.front().label, 2004);
    EXPECT_EQ(years.back().label, 2034); // the tabs "04" to "34"

    // Year ending June, originated in August 2004: the first year ends June 2005.
    TbufSimpleAmort june;
    setLoan(june, 100000, 24, 6, ymd(2004, 8, 10), ymd(2004, 9, 1));
    june.Settings.YearEnding = 6;
    june.Calculate();
    years = june.FiscalYears();
    EXPECT_EQ(years.front().label, 2005);
    EXPECT_EQ(years.front().startMonth, 7);
    EXPECT_EQ(years.front().startYear, 2004);
}

class TbufSimpleAmortSettings : public TempSettingsTest {
protected:
    void SetUp() override {
        TempSettingsTest::SetUp();
        open();
    }
    void TearDown() override { store->Shutdown(); }
    // A new run of the program: the store opened again, a new session.
    void open() {
        session.reset();
        store = std::make_unique<TStRegIniEx>(location);
        session = std::make_unique<TSession>(*store);
    }
    std::unique_ptr<TStRegIniEx> store;
    std::unique_ptr<TSession> session;
};

// The last calculation comes back whole: the loan's dates and its changes
// too, so that the schedule calculated again is the loan that was.
TEST_F(TbufSimpleAmortSettings, LastCalculationRoundTripsWithItsDatesAndChanges) {
    auto b = mortgage(session.get());
    TScheduleChange lump;
    lump.Kind = ChangeKind::LumpSum;
    lump.Amount = MoneyFromFloat(10000);
    lump.StartDate = ymd(2008, 6, 15);
    TScheduleChange rate;
    rate.Kind = ChangeKind::RateChange;
    rate.RatePct = 7.25;
    rate.StartDate = ymd(2010, 1, 1);
    rate.Reamortize = true;
    TScheduleChange extra;
    extra.Kind = ChangeKind::Extra;
    extra.Amount = MoneyFromFloat(200);
    extra.StartPayment = 13;
    extra.Every = 3;
    extra.Until = ymd(2012, 12, 31);
    b.Changes.List = {lump, rate, extra};
    b.Changes.ExtraLowersPayment = true;
    b.Settings.YearEnding = 6;
    b.Settings.PointsHow = static_cast<PointsPaid>(3);
    b.Settings.WeekendAdjustment = 2;
    b.Settings.ApplyUSRule = true;
    b.Settings.QuickSaveLoad = false;
    b.WriteLastCalculation();

    TbufSimpleAmort r(session.get());
    r.ReadLastCalculation();
    EXPECT_EQ(r.Record.PV, 100000);
    EXPECT_EQ(r.Record.NumPmts, 360);
    EXPECT_EQ(r.Record.Rate, 6);
    EXPECT_EQ(r.Record.OrgDate, ymd(2004, 2, 1));
    EXPECT_EQ(r.Record.FirstPmtDate, ymd(2004, 3, 1));
    EXPECT_EQ(r.Changes, b.Changes);
    EXPECT_EQ(r.Settings.YearEnding, 6);
    EXPECT_EQ(r.Settings.PointsHow, PointsPaid::Amortized);
    EXPECT_EQ(r.Settings.WeekendAdjustment, 2);
    EXPECT_TRUE(r.Settings.ApplyUSRule);
    EXPECT_FALSE(r.Settings.QuickSaveLoad);
}

// Stored values that are no dates, or changes that do not read as changes or
// do not fit the loan, leave the loan as a new window has it.
TEST_F(TbufSimpleAmortSettings, UnreadableDatesAndChangesAreLeftOut) {
    auto b = mortgage(session.get());
    b.WriteLastCalculation();
    TStRegIniEx& s = *store;
    s.SetCurrentKey(KindKey(TbufSimpleAmort::KindCaption));
    // a first payment before origination
    s.WriteInteger(b.Record.captions[TAmortRecord::lFirstPmtDate], 5);
    s.WriteInteger("Changes", 3);
    s.WriteString("Change 1", "lump ten@2030-01-01");
    s.WriteString("Change 2", "bogus 100@2030-01-01");
    s.WriteString("Change 3", "lump 100@1999-01-01"); // before origination
    TbufSimpleAmort r(session.get());
    const Date orig = r.Record.OrgDate, first = r.Record.FirstPmtDate;
    r.ReadLastCalculation();
    EXPECT_EQ(r.Record.PV, 100000);
    EXPECT_EQ(r.Record.OrgDate, orig);
    EXPECT_EQ(r.Record.FirstPmtDate, first);
    EXPECT_TRUE(r.Changes.List.empty());
}

TEST_F(TbufSimpleAmortSettings, DefaultsRoundTripAndLoadIntoTheRecord) {
    TbufSimpleAmort b(session.get());
    b.DefaultsRecord.Rate = 7.25f;
    b.DefaultsRecord.Points = 1.5f;
    b.DefaultsRecord.AmortMthd = codes::fromListIndex<AmortizingMethod>(2);
    b.DefaultsRecord.RateBasis = codes::fromListIndex<RateBasis>(4);
    b.DefaultsRecord.PointsHow = codes::fromListIndex<PointsPaid>(2);
    b.DefaultsRecord.PYR = codes::fromListIndex<PaymentFrequency>(7);
    b.WriteDefaults();
    TbufSimpleAmort r(session.get());
    r.ReadDefaults();
    r.LoadLocalDefaults();
    EXPECT_FLOAT_EQ(r.Record.Rate, 7.25f);
    EXPECT_FLOAT_EQ(r.Record.Points, 1.5f);
    EXPECT_EQ(codes::text(r.Record.PYR), "Quarterly");
    EXPECT_EQ(r.Settings.AmortMethod, AmortizingMethod::FixedPrincipal);
    EXPECT_EQ(r.Settings.RateBasisCode, RateBasis::Actual365);
    EXPECT_EQ(r.Settings.PointsHow, PointsPaid::Amortized); // code 3 in the settings
}

TEST_F(TbufSimpleAmortSettings, AccountRecordComesFromTheAccountDefaultsCutToItsFields) {
    store->SetAccountFirstName(std::string(30, 'F'));
    store->SetAccountState("TX");
    // The fixed-length copies are made when the store opens.
    store->Shutdown();
    open();
    const TAccountRecord a = AccountRecordFromDefaults(*store);
    // the session's account is that record
    EXPECT_EQ(session->Account().FIRSTNAME, a.FIRSTNAME);
    EXPECT_EQ(TbufSimpleAmort(session.get()).AccountRecord().STATE, "TX");
    EXPECT_EQ(a.FIRSTNAME, std::string(25, 'F'));
    EXPECT_EQ(a.STATE, "TX");
    EXPECT_EQ(a.ACCOUNTNO, "");
}
