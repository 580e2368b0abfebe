#include "calculators/buf_interest.h"
#include "calculators/date_picture.h"
#include "core/foundation/finance_exception.h"
#include "ui/framework/shell_fixture.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace quorvant;

namespace {

TbufInterest bufferOf(double pv, float rate, int days, int cmp, int basis,
                      TSession* session = nullptr) {
    TbufInterest b(session);
    b.Record.PV = pv;
    b.Record.Rate = rate;
    b.Record.NumDays = days;
    b.Record.CmpPYR = codes::fromListIndex<Compounding>(cmp);
    b.Record.RateBasis = codes::fromListIndex<InterestDayBasis>(basis);
    return b;
}

constexpr int actual360 = 0, actual365 = 1;

} // namespace

TEST(TbufInterest, GrowthOverTheTerm) {
    // The calculator's worked examples. Daily compounding: (1 + 0.1/365)^365 =
    // 1.1051558; APY and daily rate from the effective annual rate / 365.
    const struct {
        const char* what;
        double pv;
        float rate;
        int days, cmp, basis;
        double fv, interest;
        float apy, daily;
    } cases[] = {
        {"simple", 1000, 10, 365, 11, actual365, 1100.00, 100.00, 10.0f, 0.027397f},
        {"daily", 1000, 10, 365, 1, actual365, 1105.16, 105.16, 10.5160f, 0.028810f},
        {"monthly, 30 days", 1000, 12, 30, 6, actual360, 1010.00, 10.00, -1, -1},
        {"continuous, e^0.1", 1000, 10, 365, 0, actual365, 1105.17, 105.17, -1, -1},
    };
    for (const auto& c : cases) {
        auto b = bufferOf(c.pv, c.rate, c.days, c.cmp, c.basis);
        b.Calculate();
        EXPECT_NEAR(b.Record.FV, c.fv, 1e-9) << c.what;
        EXPECT_NEAR(b.Record.Interest, c.interest, 1e-9) << c.what;
        if (c.apy >= 0) {
            EXPECT_NEAR(b.Record.APY, c.apy, 0.00005) << c.what;
        }
        if (c.daily >= 0) {
            EXPECT_NEAR(b.Record.DailyRate, c.daily, 0.0000005) << c.what;
        }
    }
}

TEST(TbufInterest, NegativeDaysShrinkTheAmount) {
    auto b = bufferOf(1000, 10, -365, 11, actual365);
    b.Calculate();
    EXPECT_NEAR(b.Record.FV, 900.00, 1e-9); // 1000 x (1 - 0.1)
    EXPECT_NEAR(b.Record.Interest, -100.00, 1e-9);
}

TEST(TbufInterest, ZeroAmountOrDaysAreRefusedBeforeAnyArithmetic) {
    const struct {
        const char* what;
        double pv;
        int days;
        int code;
    } cases[] = {
        {"zero amount", 0, 30, 405},
        {"zero days", 1000, 0, 404},
        {"both", 0, 0, 405},
    };
    for (const auto& c : cases) {
        auto b = bufferOf(c.pv, 10, c.days, 6, actual360);
        b.Record.FV = 55.5;
        try {
            b.Calculate();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EFinanceException& e) {
            EXPECT_EQ(e.code(), c.code) << c.what;
        }
        EXPECT_EQ(b.Record.FV, 55.5) << c.what;
    }
}

TEST(TbufInterest, DaysAndDatesKeepEachOtherConsistent) {
    TbufInterest b;
    b.Record.StartDate = DMYtoDate(1, 1, 2004);
    b.Record.NumDays = 90;
    EXPECT_EQ(b.SetEndFromDays(), DMYtoDate(31, 3, 2004)); // 31 + 29 + 31 - 1
    b.RefreshDayNames();
    EXPECT_EQ(b.Record.EndDay, QLocale().dayName(3).toStdString());
    EXPECT_EQ(DayOfWeek(b.Record.EndDate), Wednesday);

    b.Record.NumDays = -10;
    EXPECT_EQ(b.SetStartFromDays(), DMYtoDate(21, 3, 2004));

    b.Record.StartDate = DMYtoDate(1, 2, 2004);
    b.Record.EndDate = DMYtoDate(1, 1, 2004);
    EXPECT_EQ(b.SetDaysFromDates(), -31);
}

TEST(TbufInterest, DatesAsTextUnderThePicture) {
    const Date d = DMYtoDate(9, 3, 2004);
    EXPECT_EQ(dateToText(d, "mm/dd/yyyy"), "03/09/2004");
    EXPECT_EQ(dateToText(d, "dd.mm.yy"), "09.03.04");
    EXPECT_EQ(textToDate("03/09/2004", "mm/dd/yyyy"), d);
    EXPECT_EQ(textToDate("9.3.04", "dd.mm.yy"), d);
    EXPECT_EQ(textToDate("2004-03-09", "yyyy-mm-dd"), d);
    EXPECT_EQ(textToDate("02/30/2004", "mm/dd/yyyy"), BadDate);
    EXPECT_EQ(textToDate("03/09", "mm/dd/yyyy"), BadDate);
}

TEST(TbufInterest, ClipboardText) {
    auto b = bufferOf(1000, 10, 365, 11, actual365);
    b.SetTitle("Compound/Simple Interest Calculator 1");
    b.Record.StartDate = DMYtoDate(1, 1, 2004);
    b.SetEndFromDays();
    b.Record.StartDay = "Thursday";
    b.Record.EndDay = "Saturday";
    b.Calculate();
    // "%-34s %16..." for the values, "%-24s %15s %10s" for the dates
    const std::string spaces(60, ' ');
    auto line = [&](const std::string& label, const std::string& value) {
        return label + spaces.substr(0, 35 - label.size() + 16 - value.size()) + value + "\r\n";
    };
    auto date = [&](const std::string& label, const std::string& day, const std::string& text) {
        return label + spaces.substr(0, 25 - label.size() + 15 - day.size()) + day + " " + text +
               "\r\n";
    };
    EXPECT_EQ(b.ClipboardText(),
              "Compound/Simple Interest Calculator 1\r\n\r\n" + line("Amount?:", "$1,000.00") +
                  line("Number of Days? (#):", "365") + line("Annual Rate? (%):", "10.0000") +
                  date("Start Date?:", "Thursday", "01/01/2004") +
                  date("End Date?:", "Saturday", "12/31/2004") +
                  line("Compounding Period?:", "Simple") + line("Rate Basis?:", "Actual/365") +
                  line("Interest For Term:", "$100.00") + line("Future Value:", "$1,100.00") +
                  line("Annual Percentage Yield (APY):", "10.0000") +
                  line("Daily Periodic Rate:", "0.027397"));
}

class TbufInterestStore : public quorvant::test::ShellTest {};

TEST_F(TbufInterestStore, LastCalculationAndGlobalRateBasis) {
    {
        auto b = bufferOf(2500, 4.5f, 45, 3, actual365, &session());
        b.Record.StartDate = DMYtoDate(2, 2, 2004);
        b.SetEndFromDays();
        b.RefreshDayNames();
        b.WriteLastCalculation();
    }
    TStRegIniEx& store = settings();
    store.SetCurrentKey(KindKey(TbufInterest::KindCaption));
    EXPECT_EQ(store.ReadInteger("&Number of Days? (#):", 0), 45);
    EXPECT_EQ(store.ReadInteger("&Start Date?:", 0), DMYtoDate(2, 2, 2004));
    EXPECT_EQ(store.ReadInteger("Rate &Basis?:", 0), 1);
    TbufInterest b(&session());
    b.ReadLastCalculation();
    EXPECT_EQ(b.Record.PV, 2500);
    EXPECT_EQ(b.Record.EndDate, DMYtoDate(18, 3, 2004));
    EXPECT_EQ(codes::listIndex(b.Record.CmpPYR), 3);
    EXPECT_EQ(codes::text(b.Record.RateBasis), "Actual/365");

    // the program-wide basis: "Actual/365" is kept, anything else is "Actual/360"
    store.SetRateBasis(TbufInterest::Actual365);
    b.LoadGlobalDefaults();
    EXPECT_EQ(codes::text(b.Record.RateBasis), "Actual/365");
    store.SetRateBasis(0);
    b.LoadGlobalDefaults();
    EXPECT_EQ(codes::text(b.Record.RateBasis), "Actual/360");
}
