#include "calculators/schedule_value.h"

#include "core/engines/schedule_exception.h"

#include <algorithm>

namespace quorvant {

const TschFlexRow& TScheduleValue::RowAt(int index) const {
    if (index < 0 || index >= static_cast<int>(Rows.size()))
        throw EScheduleException(219);
    return Rows[static_cast<std::size_t>(index)];
}

namespace {

// What the borrower pays with a row: the payment and any extra principal.
Money paidWith(const TschFlexRow& row) {
    const Money payment = MoneyFromFloat(row.Payment);
    return row.ExtraPayment == 0 ? payment : addMoney(payment, MoneyFromFloat(row.ExtraPayment));
}

template <class It> void addRows(TRowSums& sums, It begin, It end) {
    for (auto it = begin; it != end; ++it) {
        sums.payments = addMoney(sums.payments, paidWith(*it));
        sums.interest = addMoney(sums.interest, MoneyFromFloat(it->Interest));
        sums.principal = addMoney(sums.principal, MoneyFromFloat(it->Principal));
    }
}

} // namespace

int FiscalStartMonth(int yearEnding) {
    const int ending = std::clamp(yearEnding, 1, 12);
    return ending == 12 ? 1 : ending + 1;
}

int FiscalYearLabel(Date date, int yearEnding) {
    const int start = FiscalStartMonth(yearEnding);
    const DayMonthYear d = DateToDMY(date);
    return start == 1 || d.month < start ? d.year : d.year + 1;
}

std::vector<TFiscalYear> FiscalYears(const std::vector<TschFlexRow>& rows, int yearEnding) {
    std::vector<TFiscalYear> years;
    if (rows.empty())
        return years;
    const int start = FiscalStartMonth(yearEnding);
    const int first = FiscalYearLabel(rows.front().Date, yearEnding);
    const int last = FiscalYearLabel(rows.back().Date, yearEnding);
    for (int label = first; label <= last; ++label)
        years.push_back({label, start, start == 1 ? label : label - 1});
    return years;
}

TRowSums AllRowSums(const std::vector<TschFlexRow>& rows) {
    TRowSums sums;
    sums.lastRow = static_cast<int>(rows.size()) - 1;
    addRows(sums, rows.begin(), rows.end());
    sums.runningPayments = sums.payments;
    sums.runningInterest = sums.interest;
    sums.runningPrincipal = sums.principal;
    return sums;
}

TRowSums YearRowSums(const std::vector<TschFlexRow>& rows, int startMonth, int year) {
    const Date from = DMYtoDate(1, startMonth, year);
    const Date to = DMYtoDate(1, startMonth, year + 1);
    // Rows are in date order: the year's rows are the one run [from, to).
    auto byDate = [](const TschFlexRow& row, Date d) { return row.Date < d; };
    const auto begin = std::lower_bound(rows.begin(), rows.end(), from, byDate);
    const auto end = std::lower_bound(begin, rows.end(), to, byDate);
    TRowSums sums;
    addRows(sums, begin, end);
    sums.firstRow = static_cast<int>(begin - rows.begin());
    sums.lastRow = static_cast<int>(end - rows.begin()) - 1;
    // Running totals: the cumulative amounts of the last row dated before
    // the year's end.
    if (sums.lastRow >= 0) {
        const TschFlexRow& last = rows[static_cast<std::size_t>(sums.lastRow)];
        sums.runningPayments = MoneyFromFloat(last.CumPayments);
        sums.runningInterest = MoneyFromFloat(last.CumInterest);
        sums.runningPrincipal = MoneyFromFloat(last.CumPrincipal);
    }
    return sums;
}

std::vector<TYearTotals> YearTotals(const std::vector<TschFlexRow>& rows, int yearEnding) {
    std::vector<TYearTotals> totals;
    for (const TFiscalYear& year : FiscalYears(rows, yearEnding)) {
        TYearTotals t;
        static_cast<TRowSums&>(t) = YearRowSums(rows, year.startMonth, year.startYear);
        t.year = year;
        totals.push_back(t);
    }
    return totals;
}

} // namespace quorvant
