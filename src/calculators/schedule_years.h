#pragma once

#include "core/engines/flex_row.h"
#include "core/foundation/dates.h"
#include "core/foundation/money.h"

#include <vector>

namespace quorvant {

// One fiscal year: it ends in month YearEnding of `label` and spans
// [day 1 of startMonth of startYear, the same day a year later).
struct TFiscalYear {
    int label = 0;
    int startMonth = 1;
    int startYear = 0;
};

// The sums of a run of a schedule's rows [firstRow, lastRow] (none when
// lastRow < firstRow) and the running totals at its last row: what the
// window's totals show for a year tab or for the whole schedule. The
// payments include extra principal.
struct TRowSums {
    int firstRow = 0;
    int lastRow = -1;
    Money payments = 0, interest = 0, principal = 0;
    Money runningPayments = 0, runningInterest = 0, runningPrincipal = 0;
};

// One fiscal year with its sums.
struct TYearTotals : TRowSums {
    TFiscalYear year;
};

// The schedule's fiscal years, for a year ending in month `yearEnding`
// (1 to 12; other values are taken as the nearest).
//
// The month a fiscal year starts in: the month after yearEnding (1 after 12).
int FiscalStartMonth(int yearEnding);
// The year in which the fiscal year holding `date` ends.
int FiscalYearLabel(Date date, int yearEnding);
// The fiscal years from the first row to the last; none without rows.
std::vector<TFiscalYear> FiscalYears(const std::vector<TschFlexRow>& rows, int yearEnding);

// Every row: the sums are the running totals.
TRowSums AllRowSums(const std::vector<TschFlexRow>& rows);
// The fiscal year starting on day 1 of `startMonth` of `year`: every row
// dated in [that day, the same day a year later) and nothing else. The rows
// are in date order.
TRowSums YearRowSums(const std::vector<TschFlexRow>& rows, int startMonth, int year);
// YearRowSums over every fiscal year, in order.
std::vector<TYearTotals> YearTotals(const std::vector<TschFlexRow>& rows, int yearEnding);

} // namespace quorvant
