/*
 * Checks the printed report, the clipboard text and the CSV export of a simple amortization
 * buffer. Each test sets up a loan and runs Calculate. It then renders into a TextCanvas, whose
 * items hold each printed string with its page number, and looks for strings or their positions.
 * loan() gives one fixed loan in which only the fiscal year end varies.
 */
#include "amort_test_support.h"
#include "text_canvas.h"

#include "core/foundation/text_forms.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quorvant;
using namespace quorvant::test;

namespace {

TbufSimpleAmort loan(int yearEnding) {
    TbufSimpleAmort b;
    b.SetTitle("Basic Amortization Schedule 1");
    setLoan(b, 10000, 24, 6, ymd(2004, 9, 15), ymd(2004, 11, 1));
    b.Settings.YearEnding = yearEnding;
    b.Calculate();
    return b;
}

// Index of the first item printed as `text` after item `from`.
std::size_t find(const TextCanvas& c, const std::string& text, std::size_t from = 0) {
    // Returning items.size() when the text is absent puts a missing string above every real index,
    // so an ASSERT_LT against the size catches it.
    for (std::size_t i = from; i < c.items.size(); ++i)
        if (c.items[i].text == text)
            return i;
    return c.items.size();
}

} // namespace

TEST(AmortReport, YearTotalsBlocksFollowEachFiscalYear) {
    struct Case {
        int yearEnding;
        const char* firstDateOfYear2; // the row the first block precedes
    } cases[] = {{12, "01/01/2005"}, {6, "07/01/2005"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yearEnding);
        auto b = loan(c.yearEnding);
        TextCanvas canvas;
        b.PrintReport(canvas);
        const std::size_t firstBlock = find(canvas, "Annual Totals:");
        ASSERT_LT(firstBlock, canvas.items.size());
        EXPECT_LT(firstBlock, find(canvas, c.firstDateOfYear2));
        // There is one block per fiscal year, so the printed count must equal the size of
        // FiscalYears for the same year end.
        const std::size_t blocks =
            std::count_if(canvas.items.begin(), canvas.items.end(),
                          [](const auto& i) { return i.text == "Annual Totals:"; });
        b.Settings.YearEnding = c.yearEnding;
        EXPECT_EQ(blocks, b.FiscalYears().size());
        // The last running totals are the cumulative totals of the last row.
        std::size_t lastRunning = 0;
        // The last Running Totals label is followed by payments, principal and interest, in that
        // order; if no label is printed, lastRunning stays 0.
        for (std::size_t i = 0; i < canvas.items.size(); ++i)
            if (canvas.items[i].text == "Running Totals:")
                lastRunning = i;
        EXPECT_EQ(canvas.items[lastRunning + 1].text,
                  TNumberFormat::us().money(b.Schedule.Rows.back().CumPayments));
        EXPECT_EQ(canvas.items[lastRunning + 2].text,
                  TNumberFormat::us().money(b.Schedule.Rows.back().CumPrincipal));
        EXPECT_EQ(canvas.items[lastRunning + 3].text,
                  TNumberFormat::us().money(b.Schedule.Rows.back().CumInterest));
    }
}

TEST(AmortReport, PrintsTheOptionsTheCalculationApplied) {
    auto b = loan(12);
    // Stored choices the calculation does not read.
    b.Settings.ApplyUSRule = false;
    b.Settings.WeekendAdjustment = 2;
    b.Settings.AccelerationMethod = 1;
    b.Settings.LastDayOfMonth = 1;
    TextCanvas canvas;
    b.PrintReport(canvas);
    auto line = [](const char* label, const char* value) {
        // Each report line is the label padded to 42, a space, and the value padded on the left to
        // 16.
        return padRight(label, 42) + " " + padLeft(value, 16);
    };
    const auto texts = canvas.texts();
    auto has = [&](const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    EXPECT_TRUE(has(line("Apply US Rule:", "Yes")));
    EXPECT_TRUE(has(line("Weekend Adjustment Method:", "No Adjustment")));
    EXPECT_TRUE(has(line("Loan Acceleration Method:", "No Acceleration")));
    EXPECT_TRUE(has(line("Last Day of Month Adjustment:", "Ignore")));
    EXPECT_TRUE(has(line("Last Period Adjusting Method:", "Increase Payment")));
    // "Annual &Rate? (%):" loses its "&" and "?" on the report.
    EXPECT_TRUE(canvas.contains("Annual Rate (%):"));
    EXPECT_FALSE(canvas.contains("Annual Rate? (%):"));

    // The clipboard prints the same rule as True, in its own narrower layout.
    const std::string text = b.ClipboardText();
    EXPECT_NE(text.find("Apply US Rule:                           True"), std::string::npos);
    EXPECT_NE(text.find("Weekend Adjustment Method:      No Adjustment"), std::string::npos);
}

TEST(AmortReport, DetailsOnlyWhenAskedButFooterOnEveryPage) {
    TAccountRecord account;
    account.FIRSTNAME = "Ann";
    account.LASTNAME = "Lee";
    account.CITY = "Salem";
    account.STATE = "OR";
    TbufSimpleAmort b;
    b.SetAccountRecord(&account);
    setLoan(b, 10000, 60, 6, ymd(2004, 1, 1), ymd(2004, 2, 1));
    b.Calculate();
    b.ScheduleRecord().Collateral = "Car";
    b.ScheduleRecord().PropCity = "Bend";
    b.ScheduleRecord().PropState = "OR";
    b.ScheduleRecord().PropZIP = "97701";

    TextCanvas plain;
    b.PrintReport(plain);
    EXPECT_FALSE(plain.contains("Collateral:"));
    EXPECT_FALSE(plain.contains("Salem, OR"));
    // rfind at position 0 is a starts-with test, and pages ends as the highest page number seen.
    int footers = 0, pages = 0;
    for (const auto& i : plain.items) {
        footers += i.text.rfind("Prepared For: Ann Lee", 0) == 0;
        pages = std::max(pages, i.page);
    }
    // The summary, at least two schedule pages, the chart; the schedule
    // pages carry the footer.
    EXPECT_GE(pages, 4);
    // With pages numbered from one, only the summary and the chart page lack the footer.
    EXPECT_EQ(footers, pages - 2);

    // PrintDetails adds the collateral, the property address and the account's city and state.
    b.PrintDetails = true;
    TextCanvas detailed;
    b.PrintReport(detailed);
    EXPECT_TRUE(detailed.contains("Collateral:"));
    EXPECT_TRUE(detailed.contains("Bend, OR 97701")); // city, comma, state, ZIP
    EXPECT_TRUE(detailed.contains("Salem, OR"));
    // An empty state drops the comma after the city.
    b.ScheduleRecord().PropState = "";
    TextCanvas noState;
    b.PrintReport(noState);
    EXPECT_TRUE(noState.contains("Bend 97701"));
    EXPECT_FALSE(noState.contains("Bend,"));
}

TEST(AmortClipboard, FollowsTheTextLayout) {
    auto b = loan(12);
    b.Settings.PointsHow = static_cast<PointsPaid>(2);
    const std::string t = b.ClipboardText();
    // rfind at 0 checks that the text opens with the title and a blank line, with lines ending in
    // CR LF.
    EXPECT_EQ(t.rfind("Basic Amortization Schedule 1\r\n\r\n", 0), 0u);
    // Clipboard labels lose the "&" only.
    EXPECT_NE(t.find(padRight("Annual Rate? (%):", 28) + " " +
                     TNumberFormat::us().number(6, 4, 16) + "\t\t"),
              std::string::npos);
    EXPECT_NE(t.find(padRight("Points Are:", 28) + " " + padLeft("With First", 16)),
              std::string::npos);
    // The schedule columns are tab-separated, each header and value padded within its column.
    EXPECT_NE(t.find("#/Yr \t      Date\t         E) Payment \t"), std::string::npos);
    // One line per row, row 0 first.
    const std::string row0 =
        padRight(b.Schedule.Rows[0].Label, 5) + "\t" + padLeft("09/15/2004", 10) + "\t";
    EXPECT_NE(t.find(row0), std::string::npos);
    EXPECT_NE(t.find("Twice monthly payment days:"), std::string::npos);
    EXPECT_NE(t.find(padRight("Short Period Interest Paid How:", 31)), std::string::npos);
}

TEST(AmortCsv, HeaderThenOneLinePerRowWithPlainAmounts) {
    TbufSimpleAmort b;
    setLoan(b, 1234567, 12, 6, ymd(2004, 1, 1), ymd(2004, 2, 1));
    b.Calculate();
    const std::string csv = b.ScheduleCsv();
    // Row 0 is the starting point: zero amounts and the full balance, written with two decimals
    // and no thousands separators.
    EXPECT_EQ(csv.rfind("row,date,payment,interest,principal,balance\n0,2004-01-01,0.00,0.00,0.00,"
                        "1234567.00\n",
                        0),
              0u);
    // There is one newline per schedule row plus one for the header line.
    EXPECT_EQ(static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')),
              b.Schedule.Rows.size() + 1);
    // 1234567 x 0.005 = 6172.835 of interest in month one, rounded to cents
    EXPECT_NE(csv.find("\n1,2004-02-01,"), std::string::npos);
    EXPECT_NE(csv.find(",6172.84,"), std::string::npos);
}

TEST(AmortReport, EndsWithTheChartPage) {
    auto b = loan(12);
    TextCanvas canvas;
    b.PrintReport(canvas);
    // The last item's page is the last page, so every item on it belongs to the chart page.
    const int lastPage = canvas.items.back().page;
    std::vector<std::string> onLast;
    for (const auto& i : canvas.items)
        if (i.page == lastPage)
            onLast.push_back(i.text);
    auto has = [&](const std::string& t) {
        return std::find(onLast.begin(), onLast.end(), t) != onLast.end();
    };
    EXPECT_TRUE(has("Balance"));
    EXPECT_TRUE(has("Interest and principal paid per fiscal year"));
    // One bar label per fiscal year: 2004, 2005, 2006.
    EXPECT_TRUE(has("2004"));
    EXPECT_TRUE(has("2006"));
    // No Annual Totals block spills onto the chart page.
    EXPECT_FALSE(has("Annual Totals:"));
}
