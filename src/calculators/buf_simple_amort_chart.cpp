/*
 * Draws the report's chart page in inch coordinates: the title, a balance line against the dates,
 * and stacked yearly bars of interest and principal. When the schedule has baseline rows, the
 * balance without the changes is drawn thinner on the same axes. Both plots share drawValueAxis
 * for their frame, inner gridlines and money labels, each scaled to the round maximum from
 * roundMaximum. Every piece of text is placed after a SetLinePosition that sets its vertical
 * position.
 */
#include "calculators/buf_simple_amort.h"

#include "calculators/printer_font.h"
#include "core/foundation/date_text.h"
#include "core/foundation/text_forms.h"

#include <algorithm>
#include <cmath>

namespace quorvant {

namespace {

// A value axis from 0 to a round maximum: 1, 2, 2.5 or 5 times a power of ten.
double roundMaximum(double value) {
    // Zero or a negative value gives 1, so the plots never divide by a zero maximum.
    if (value <= 0)
        return 1;
    // This is the power of ten at or below the value. Example: 183,000 gives 100,000, and the loop
    // returns 200,000; 230,000 returns 250,000.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (value <= step * power)
            return step * power;
    return 10 * power;
}

// A plot area on the page, in inches.
struct Box {
    double left, top, right, bottom;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

// Four intervals, so five labels run from 0 to the maximum.
constexpr int Gridlines = 4;

// The frame, the value gridlines and their money labels of a plot.
void drawValueAxis(TReportCanvas& canvas, const TNumberFormat& format, const Box& box,
                   double maximum) {
    for (int i = 0; i <= Gridlines; ++i) {
        // i = 0 is the bottom edge. With a height of 3.2, i = 1 lies 0.8 above it.
        const double y = box.bottom - box.height() * i / Gridlines;
        // Only the inner lines are drawn here; the left and bottom edges follow as the frame, and
        // no top edge is drawn.
        if (i > 0 && i < Gridlines)
            canvas.DrawLine(box.left, y, box.right, y, 0.25);
        canvas.SetLinePosition(y + 0.04);
        // Each label is right-aligned 0.08 inch left of the frame, level with its gridline.
        canvas.PrintRight(format.money(maximum * i / Gridlines, 0), box.left - 0.08);
    }
    canvas.DrawLine(box.left, box.top, box.left, box.bottom);
    canvas.DrawLine(box.left, box.bottom, box.right, box.bottom);
}

} // namespace

void TbufSimpleAmort::PrintChart(TReportCanvas& canvas) const {
    const TReportFont font = reportFont(Session());
    canvas.SetFont(font.name, font.size);
    canvas.SetLinePosition(1.0);
    canvas.Bold(true);
    canvas.PrintCenter(title_, 4.25);
    canvas.Bold(false);
    // An empty schedule still gets its title but no plots; this also guards the front() and back()
    // calls below.
    if (Schedule.Rows.empty())
        return;
    canvas.SetFont(font.name, 8);

    // The balance over the life of the loan, against the dates.
    const Box balanceBox{1.5, 1.9, 7.75, 5.1};
    canvas.SetLinePosition(1.65);
    canvas.Bold(true);
    canvas.PrintCenter("Balance", 4.6);
    canvas.Bold(false);
    // With changes, the balance without them is drawn too, thin, on the
    // same axes.
    const bool baseline = !Schedule.BaselineRows.empty();
    // The highest balance is taken over both row lists, so both lines fit the same axis.
    double highest = 0;
    for (const auto& row : Schedule.Rows)
        highest = std::max(highest, row.Balance);
    for (const auto& row : Schedule.BaselineRows)
        highest = std::max(highest, row.Balance);
    const double balanceMax = roundMaximum(highest);
    drawValueAxis(canvas, Session().Format(), balanceBox, balanceMax);
    const Date first = Schedule.Rows.front().Date;
    const Date last = baseline
                          ? std::max(Schedule.Rows.back().Date, Schedule.BaselineRows.back().Date)
                          : Schedule.Rows.back().Date;
    // Keeps the span at least 1, so xOf does not divide by zero when all rows share one date.
    const double span = std::max(1, last - first);
    auto xOf = [&](Date d) { return balanceBox.left + balanceBox.width() * (d - first) / span; };
    auto yOf = [&](double v) {
        // The clamp keeps values below 0 or above the maximum inside the box.
        return balanceBox.bottom - balanceBox.height() * std::clamp(v / balanceMax, 0.0, 1.0);
    };
    auto drawBalance = [&](const RowList& rows, double width) {
        // At most about 500 segments, whatever the number of rows.
        const std::size_t step = std::max<std::size_t>(1, rows.size() / 500);
        std::size_t previous = 0;
        // The bound rows.size() + step lets the last index clamp to the final row, so the line
        // always ends at the payoff. The break stops the loop there.
        for (std::size_t i = step; i < rows.size() + step; i += step) {
            const std::size_t at = std::min(i, rows.size() - 1);
            canvas.DrawLine(xOf(rows[previous].Date), yOf(rows[previous].Balance),
                            xOf(rows[at].Date), yOf(rows[at].Balance), width);
            previous = at;
            if (at == rows.size() - 1)
                break;
        }
    };
    // The baseline is drawn first so the with-changes line lies over it.
    if (baseline)
        drawBalance(Schedule.BaselineRows, 0.5);
    drawBalance(Schedule.Rows, 1.25);
    if (baseline) {
        // The legend's sample lines use the same widths as the plotted lines: 1.25 for with
        // changes and 0.5 for without.
        canvas.SetLinePosition(balanceBox.top + 0.05);
        canvas.DrawLine(5.2, balanceBox.top + 0.0, 5.5, balanceBox.top + 0.0, 1.25);
        canvas.PrintLeft("With changes", 5.6);
        canvas.SetLinePosition(balanceBox.top + 0.22);
        canvas.DrawLine(5.2, balanceBox.top + 0.17, 5.5, balanceBox.top + 0.17, 0.5);
        canvas.PrintLeft("Without changes", 5.6);
    }
    // Date ticks: the first of January of every few years.
    const int firstYear = DateToDMY(first).year, lastYear = DateToDMY(last).year;
    const int years = lastYear - firstYear + 1;
    // Example: a loan spanning 31 calendar years gets a tick every 5 years.
    const int every = years <= 8 ? 1 : years <= 16 ? 2 : years <= 40 ? 5 : 10;
    canvas.SetLinePosition(balanceBox.bottom + 0.2);
    // The first year is skipped, and only years divisible by `every` get a tick.
    for (int y = firstYear + 1; y <= lastYear; ++y) {
        if (y % every != 0)
            continue;
        const double x = xOf(DMYtoDate(1, 1, y));
        canvas.DrawLine(x, balanceBox.bottom, x, balanceBox.bottom + 0.06);
        canvas.PrintCenter(std::to_string(y), x);
    }

    // Interest and principal per fiscal year, stacked.
    const Box yearBox{1.5, 6.0, 7.75, 9.3};
    canvas.SetLinePosition(5.75);
    canvas.Bold(true);
    canvas.PrintCenter("Interest and principal paid per fiscal year", 4.6);
    canvas.Bold(false);
    // Each entry holds a fiscal year label and its interest and principal sums.
    std::vector<std::pair<int, std::pair<double, double>>> sums; // year, interest, principal
    for (const auto& row : Schedule.Rows) {
        const int label = FiscalYearLabel(row.Date);
        // A new entry starts whenever the label differs from the last, so rows group by year only
        // as they run in date order.
        if (sums.empty() || sums.back().first != label)
            sums.push_back({label, {0, 0}});
        sums.back().second.first += row.Interest;
        sums.back().second.second += row.Principal;
    }
    double tallest = 0;
    for (const auto& s : sums)
        tallest = std::max(tallest, s.second.first + s.second.second);
    const double yearMax = roundMaximum(tallest);
    drawValueAxis(canvas, Session().Format(), yearBox, yearMax);
    // Each year gets an equal slot. Its bar is 70% of the slot wide, with 15% left before it.
    const double slot = yearBox.width() / static_cast<double>(sums.size());
    // Example: 30 fiscal years label only years divisible by 5.
    const int labelEvery = sums.size() <= 12 ? 1 : sums.size() <= 24 ? 2 : 5;
    canvas.SetLinePosition(yearBox.bottom + 0.2);
    for (std::size_t i = 0; i < sums.size(); ++i) {
        const double x = yearBox.left + slot * (static_cast<double>(i) + 0.15);
        const double w = slot * 0.7;
        const double interest = sums[i].second.first, principal = sums[i].second.second;
        // Negative sums draw no bar.
        const double hi = yearBox.height() * std::max(0.0, interest) / yearMax;
        const double hp = yearBox.height() * std::max(0.0, principal) / yearMax;
        // Principal is drawn at the bottom and interest stacked above it, in the same shades as
        // the legend (200 and 90).
        if (hp > 0)
            canvas.FillRect(x, yearBox.bottom - hp, w, hp, 200);
        if (hi > 0)
            canvas.FillRect(x, yearBox.bottom - hp - hi, w, hi, 90);
        if (sums[i].first % labelEvery == 0 || sums.size() <= 12)
            canvas.PrintCenter(std::to_string(sums[i].first), x + w / 2);
    }
    // Legend.
    canvas.SetLinePosition(9.95);
    canvas.FillRect(2.6, 9.83, 0.25, 0.14, 90);
    canvas.PrintLeft("Interest", 2.95);
    canvas.FillRect(4.6, 9.83, 0.25, 0.14, 200);
    canvas.PrintLeft("Principal", 4.95);
    // Restores the report font for the pages that follow.
    canvas.SetFont(font.name, font.size);
}

} // namespace quorvant
