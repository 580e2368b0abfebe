#pragma once

#include "core/engines/flex_row.h"
#include "core/foundation/dates.h"
#include "core/foundation/money.h"

#include <vector>

namespace quorvant {

// Results of the last calculation (money values stay money).
struct TAmortResults {
    double SolvedPayment = 0;
    int LastLoanYear = 0;
    int LastRowNo = 0;
    Date LastPmtDate = 0;
    Money FinalPayment = 0;
    Money TotalPayments = 0;
    Money TotalPrincipal = 0;
    Money FinanceCharge = 0;
    Money FirstPayment = 0;
    Money LoanPayment = 0;
    Money OddInterest = 0;
    int OddDays = 0;
    int WholePeriods = 0;
    double OddFraction = 0;
    int DaysToLast = 0;
    Money PointsAmount = 0;
    Money FinalAdjustAmount = 0;
    bool AdvanceStart = false;
    int DaysToFirst = 0;
    // With schedule changes: for each change, the number of the row it was
    // first applied with (0: after the payoff, not applied), and the
    // schedule without the changes.
    std::vector<int> ChangeRows;
    int BaselineRowNo = 0;
    Date BaselinePayoff = 0;
    Money BaselineInterest = 0;
    Money BaselinePayments = 0;
};

// A calculated schedule: its dated rows and its results and, when the loan
// has schedule changes, the same schedule without them to compare with.
// What is shown of it (years, sums, texts) is worked out from it.
struct TScheduleValue {
    using RowList = std::vector<TschFlexRow>;

    TAmortResults Results;
    RowList Rows;
    // The schedule without the changes, when there are changes; else empty.
    RowList BaselineRows;

    bool HasSchedule() const { return !Rows.empty(); }
    // The schedule carries changes (its comparison is in Results).
    bool HasChanges() const { return !Results.ChangeRows.empty(); }
    // The interest of the schedule without changes less that with them.
    Money InterestSaved() const { return Results.BaselineInterest - Results.FinanceCharge; }
    // Raises schedule error 219 past the last row.
    const TschFlexRow& RowAt(int index) const;
    void Clear() {
        Rows.clear();
        BaselineRows.clear();
    }
};

// What is worked out from a schedule's rows: its fiscal years and the sums
// of a year or of every row.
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
