/*
 * Tests the Chart page of the Basic Amortization Schedule window. The fixture opens the calculator
 * through the launcher, and calculate() enters a fixed loan, presses Calc and shows the chart
 * page, returning its ScheduleChartView. The tests compare the chart's line points, bar sets and
 * axes with the window buffer's rows and year totals, and drive year tabs and wheel and mouse
 * events through the view's viewport. They also cover the "without changes" baseline line and the
 * message shown before any schedule exists. TearDown closes the window and flushes deferred
 * deletions before the launcher goes.
 */
#include "ui/amortization/schedule_chart_view.h"

#include "ui/amortization/amort_simple_window.h"
#include "ui/framework/launcher.h"
#include "ui/framework/shell_fixture.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QDateEdit>
#include <QDateTimeAxis>
#include <QLegend>
#include <QLineSeries>
#include <QTabBar>
#include <QTableView>
#include <QValueAxis>
#include <QWheelEvent>

using namespace quorvant;
using namespace quorvant::test;

namespace {

const QString Amort = "Basic Amortization Schedule";

// The Basic Amortization Schedule window with a calculated loan, shown on
// its Chart page.
class ChartTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        launcher = std::make_unique<TfrmLoanCalcMain>(session());
        // The static_cast relies on this caption opening a TcalcAmortSimple.
        window = static_cast<TcalcAmortSimple*>(launcher->OpenCalculator(Amort));
        ASSERT_TRUE(window);
    }
    void TearDown() override {
        if (window)
            window->close();
        // Runs deletions posted while closing before the launcher they may depend on is destroyed.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        launcher.reset();
        ShellTest::TearDown();
    }
    // 100,000.00 over 360 months at 6 %, originated 03/15/2004, first
    // payment 05/01/2004, fiscal years ending in month `yearEnding`.
    ScheduleChartView* calculate(int yearEnding = 12) {
        // Set in the buffer before Calc, so the year totals and year tabs are built with this
        // fiscal year end.
        window->amortBuffer().Settings.YearEnding = yearEnding;
        edit(window, "oedPV")->setText("100000");
        edit(window, "oedNumPmts")->setText("360");
        edit(window, "oedRate")->setText("6");
        window->findChild<QDateEdit*>("oedOrgDate")->setDate(QDate(2004, 3, 15));
        window->findChild<QDateEdit*>("oedFirstPmtDate")->setDate(QDate(2004, 5, 1));
        press(window, "btnCalc");
        // A real size and a shown window give the chart a plot area, which the wheel and pointer
        // tests map positions into.
        window->resize(1000, 760);
        window->show();
        window->showChartPage();
        QApplication::processEvents();
        return window->findChild<ScheduleChartView*>("pgChart");
    }
    const TbufSimpleAmort& buffer() const { return window->amortBuffer(); }

    std::unique_ptr<TfrmLoanCalcMain> launcher;
    TcalcAmortSimple* window = nullptr;
};

// The balance series stores x as milliseconds since the epoch; the test mains pin TZ to UTC, so
// the conversion back gives the row's calendar date.
QDate dateOfPoint(qreal x) {
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(x)).date();
}

} // namespace

TEST_F(ChartTest, BalanceLineHoldsOnePointPerRowAtItsDate) {
    ScheduleChartView* chart = calculate();
    ASSERT_TRUE(chart);
    QLineSeries* line = chart->balanceSeries();
    ASSERT_TRUE(line);
    ASSERT_EQ(buffer().Schedule.Rows.size(), 361u); // the origination and 360 payments
    ASSERT_EQ(line->count(), 361);
    for (int i = 0; i < line->count(); ++i) {
        const TschFlexRow& row = buffer().Schedule.Rows[static_cast<std::size_t>(i)];
        ASSERT_EQ(dateOfPoint(line->at(i).x()), qdateOf(row.Date)) << "row " << i;
        ASSERT_EQ(line->at(i).y(), row.Balance) << "row " << i;
    }
    // the loan amount at origination, nothing owed after the last payment
    EXPECT_EQ(line->at(0).y(), 100000.0);
    // Point 1 is the first payment, not a month after origination.
    EXPECT_EQ(dateOfPoint(line->at(1).x()), QDate(2004, 5, 1));
    EXPECT_EQ(line->at(360).y(), 0.0);
    // one line, no legend to read
    EXPECT_EQ(chart->baselineSeries(), nullptr);
    EXPECT_FALSE(chart->balanceChart()->legend()->isVisible());
}

TEST_F(ChartTest, YearBarsAreTheFiscalYearsSums) {
    ScheduleChartView* chart = calculate(6);
    ASSERT_TRUE(chart);
    // the grid shows fiscal year "10" while the bars are built again
    window->years()->setCurrentIndex(7);
    const int gridRows = window->grid()->model()->rowCount();
    const QString yearPaid = window->totalText(0, 0);
    window->amortBuffer().Schedule.BaselineRows = buffer().Schedule.Rows; // a change of schedule
    chart->refresh();
    EXPECT_EQ(window->grid()->model()->rowCount(), gridRows);
    EXPECT_EQ(window->totalText(0, 0), yearPaid);

    const std::vector<TYearTotals> totals = window->amortBuffer().YearTotals();
    window->years()->setCurrentIndex(0);
    // Origination in March 2004 falls in the year ending June 2004, and the last payment, April
    // 2034, in the year ending June 2034: 2004 to 2034 inclusive is 31.
    ASSERT_EQ(totals.size(), 31u); // the years ending June 2004 to June 2034
    ASSERT_EQ(chart->interestSet()->count(), 31);
    ASSERT_EQ(chart->principalSet()->count(), 31);
    ASSERT_EQ(chart->yearAxis()->count(), 31);
    double interest = 0, principal = 0;
    for (int i = 0; i < 31; ++i) {
        const TYearTotals& t = totals[static_cast<std::size_t>(i)];
        // Exact equality holds because the bars take MoneyToFloat of these same totals.
        EXPECT_EQ(chart->interestSet()->at(i), MoneyToFloat(t.interest)) << i;
        EXPECT_EQ(chart->principalSet()->at(i), MoneyToFloat(t.principal)) << i;
        EXPECT_EQ(chart->yearAxis()->at(i), QString::number(t.year.label)) << i;
        interest += chart->interestSet()->at(i);
        principal += chart->principalSet()->at(i);
    }
    EXPECT_EQ(chart->yearAxis()->at(0), "2004");
    // every cent of the loan is repaid; the interest is the payments less it
    EXPECT_NEAR(principal, 100000.0, 0.005);
    EXPECT_NEAR(interest, MoneyToFloat(buffer().Schedule.Results.TotalPayments) - 100000.0, 0.005);
}

TEST_F(ChartTest, YearTabShowsThatFiscalYear) {
    ScheduleChartView* chart = calculate(6);
    ASSERT_TRUE(chart);
    struct Case {
        int tab;
        QDate from, to;
    };
    // fiscal years ending in June: tab "05" runs from 07/01/2004 to 07/01/2005
    const Case cases[] = {
        {1, QDate(2003, 7, 1), QDate(2004, 7, 1)},
        {2, QDate(2004, 7, 1), QDate(2005, 7, 1)},
        {31, QDate(2033, 7, 1), QDate(2034, 7, 1)},
        {0, QDate(2004, 3, 15), QDate(2034, 4, 1)}, // All: origination to last payment
    };
    // Tab 1 is the year ending June 2004, so it spans 07/01/2003 to 07/01/2004. Tab 0 (All) spans
    // origination to the 360th payment, May 2004 plus 359 months, that is 04/01/2034.
    for (const Case& c : cases) {
        window->years()->setCurrentIndex(c.tab);
        EXPECT_EQ(chart->dateAxis()->min().date(), c.from) << "tab " << c.tab;
        EXPECT_EQ(chart->dateAxis()->max().date(), c.to) << "tab " << c.tab;
        // the year's balances are within the value axis
        auto* values = qobject_cast<QValueAxis*>(
            chart->balanceChart()->axes(Qt::Vertical, chart->balanceSeries()).value(0));
        ASSERT_TRUE(values);
        for (const QPointF& p : chart->balanceSeries()->points()) {
            const QDate d = dateOfPoint(p.x());
            // Only points dated in [from, to) must fit the value axis; points outside the shown
            // year may fall beyond it.
            if (d >= c.from && d < c.to) {
                EXPECT_GE(p.y(), values->min()) << d.toString().toStdString();
                EXPECT_LE(p.y(), values->max()) << d.toString().toStdString();
            }
        }
    }
    // a zoom with the wheel, then a double-click goes back to the year
    window->years()->setCurrentIndex(2);
    ZoomChartView* view = chart->balanceView();
    const QPoint middle = view->viewport()->rect().center();
    // An angle delta of 120 is one notch up, zooming in about the middle, so both ends must move
    // inside the year.
    QWheelEvent wheel(middle, view->viewport()->mapToGlobal(middle), {}, {0, 120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    EXPECT_GT(chart->dateAxis()->min().date(), QDate(2004, 7, 1));
    EXPECT_LT(chart->dateAxis()->max().date(), QDate(2005, 7, 1));
    // The double-click must restore exactly the range the year tab set.
    QMouseEvent twice(QEvent::MouseButtonDblClick, middle, view->viewport()->mapToGlobal(middle),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &twice);
    EXPECT_EQ(chart->dateAxis()->min().date(), QDate(2004, 7, 1));
    EXPECT_EQ(chart->dateAxis()->max().date(), QDate(2005, 7, 1));
}

TEST_F(ChartTest, PointerReadsTheNearestRowAsTheGridShowsIt) {
    ScheduleChartView* chart = calculate();
    ASSERT_TRUE(chart);
    // row 2, the payment of 06/01/2004, in the grid's own texts
    QAbstractItemModel* grid = window->grid()->model();
    auto cell = [&](int row, int column) { return grid->index(row, column).data().toString(); };
    // The pointer text takes the date from column 1 and #/YR from column 0, and lists interest
    // (column 4) before principal (column 3).
    const QString expected =
        QString("%1 (#/YR %2)\nPayment: %3\nInterest: %4\nPrincipal: %5\n"
                "Balance: %6")
            .arg(cell(2, 1), cell(2, 0), cell(2, 2), cell(2, 4), cell(2, 3), cell(2, 5));
    EXPECT_EQ(chart->rowText(2), expected);
    // 100000 at 0.5 % a month over 360 months: 599.55 (closed form)
    EXPECT_TRUE(expected.startsWith("06/01/2004")) << expected.toStdString();
    // 100000 × 0.005 / (1 − 1.005^−360) = 599.55.
    EXPECT_TRUE(expected.contains("\nPayment: 599.55\n")) << expected.toStdString();

    // the pointer a little after row 8's date reads row 8
    window->years()->setCurrentIndex(1); // 2004: rows 0 to 8
    const TschFlexRow& row = buffer().Schedule.Rows[8];
    // Three days after row 8's date, 12/01/2004, is still nearer row 8 than row 9, dated
    // 01/01/2005.
    const QDateTime when = qdateOf(row.Date).startOfDay().addDays(3);
    QChart* c = chart->balanceChart();
    // Value to chart position, then to scene, then through the view to viewport coordinates, where
    // the mouse event must be sent.
    const QPointF inChart = c->mapToPosition(
        QPointF(static_cast<qreal>(when.toMSecsSinceEpoch()), row.Balance), chart->balanceSeries());
    ZoomChartView* view = chart->balanceView();
    const QPoint at = view->mapFromScene(c->mapToScene(inChart));
    QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    EXPECT_EQ(chart->shownRow(), 8);
    EXPECT_EQ(chart->shownText(), chart->rowText(8));
    // out of the plot: nothing is read
    QMouseEvent away(QEvent::MouseMove, QPoint(1, 1), view->viewport()->mapToGlobal(QPoint(1, 1)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &away);
    EXPECT_EQ(chart->shownRow(), -1);
    EXPECT_TRUE(chart->shownText().isEmpty());
    // past the last row there is none
    EXPECT_TRUE(chart->rowText(361).isEmpty());
}

TEST_F(ChartTest, ScheduleWithoutChangesIsDrawnOnlyWhenThereIsOne) {
    ScheduleChartView* chart = calculate();
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->baselineSeries(), nullptr);
    // a schedule without the changes: the same loan without its last year
    TbufSimpleAmort::RowList baseline = buffer().Schedule.Rows;
    // 349 rows are the origination and 348 payments. Adding 1000 to every balance keeps this line
    // distinct from the schedule's.
    baseline.resize(349);
    for (TschFlexRow& r : baseline)
        r.Balance += 1000;
    window->amortBuffer().Schedule.BaselineRows = baseline;
    chart->refresh();
    QLineSeries* without = chart->baselineSeries();
    ASSERT_TRUE(without);
    EXPECT_EQ(without->name(), "Without changes");
    ASSERT_EQ(without->count(), 349);
    EXPECT_EQ(without->at(100).y(), baseline[100].Balance);
    EXPECT_EQ(chart->balanceSeries()->count(), 361);
    // The legend is shown only while there are two lines to tell apart.
    EXPECT_TRUE(chart->balanceChart()->legend()->isVisible());
    // the changes taken back
    window->amortBuffer().Schedule.BaselineRows.clear();
    chart->refresh();
    EXPECT_EQ(chart->baselineSeries(), nullptr);
    EXPECT_FALSE(chart->balanceChart()->legend()->isVisible());
}

TEST_F(ChartTest, PageWithoutScheduleAsksForCalc) {
    // No Calc yet, so the page should show its message instead of the chart view.
    window->resize(1000, 760);
    window->show();
    window->showChartPage();
    auto* chart = window->findChild<ScheduleChartView*>("pgChart");
    ASSERT_TRUE(chart);
    EXPECT_TRUE(chart->findChild<QWidget*>("lChartEmpty")->isVisible());
    EXPECT_FALSE(chart->balanceView()->isVisible());
    // a new schedule replaces the message; a reset brings it back
    calculate();
    EXPECT_FALSE(chart->findChild<QWidget*>("lChartEmpty")->isVisible());
    EXPECT_TRUE(chart->balanceView()->isVisible());
    // Reset clears the schedule; processEvents lets the page react before the message is checked.
    press(window, "btnReset");
    QApplication::processEvents();
    EXPECT_TRUE(chart->findChild<QWidget*>("lChartEmpty")->isVisible());
}
