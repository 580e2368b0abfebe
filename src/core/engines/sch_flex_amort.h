#pragma once

#include "core/engines/flex_row.h"
#include "core/engines/payment_dates.h"
#include "core/engines/sch_base_amort.h"
#include "core/engines/schedule_codes.h"
#include "core/equations/date_math.h"
#include "core/foundation/dates.h"
#include "core/foundation/money.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace quorvant {

// What a dated schedule gives besides its rows. Money is in money values.
struct TScheduleResults {
    // The loan as solved: the unknown worked out, the others as given.
    int LoanTerm = 0;
    Money LoanAmount = 0;
    Money LoanPayment = 0;
    double LoanRate = 0;       // annual percent
    std::uint8_t Unknown = 0;  // 1 amount, 2 term, 3 rate, 4 payment
    bool AdvanceStart = false; // the first payment is due at origination
    Money PointsAmount = 0;
    // The first period.
    std::uint8_t FirstPeriodKind = 1; // 0 short, 1 regular, 2 long or irregular
    int WholePeriods = 0;
    int OddDays = 0;
    double OddFraction = 0;
    Money OddInterest = 0;
    Money OddInterestDue = 0;
    Money FirstPayment = 0;
    // The totals and the last payment.
    Money FinanceCharge = 0;
    Money EndBalance = 0; // the balance left before the last payment was settled
    Money FinalAdjustAmount = 0;
    Money FinalPayment = 0;
    Money TotalPayments = 0;
    Money TotalPrincipal = 0;
    Money LastInterest = 0;
    Money LastPrincipal = 0;
    Money LastPayment = 0;
    int LastRowNo = 0;
    Date LastPmtDate = 0;
    int LastLoanYear = 0;
    int DaysToLast = 0; // from origination
    // For each change, the number of the first row it was applied with; 0
    // for a change that falls after the payoff.
    std::vector<int> ChangeRows;
};

// The flexible amortization engines: a dated schedule opened by an
// origination row, with short or long first periods, points and odd-days
// interest, interest accrued by period fractions or actual days, the payment
// solved by the loan equation and optionally optimised, and the last payment
// settled. Money inputs and results are money values; rows hold currency
// units as exact multiples of 1/10000.
class TschFlexAmort : public TschBaseAmort<TschFlexRow> {
public:
    TschFlexAmort();

    // Raises 218 when the first payment is before origination, 204 when
    // USRuleOn and compounding is more frequent than payment; then stores.
    virtual void SetSchedule(const TScheduleInputs& in);

    // Builds the schedule; afterwards the rows and the result fields are
    // final. Errors of the payment solve reach the caller; a floating fault
    // ends the calculation with EMathError.
    void Calculate() override;

    void CopyRows(RowList* dest) const override;
    void CopyRow(const TschFlexRow& source, TschFlexRow* dest) const override;
    void AdjustFinalPayment() override;
    double FinalBalance() const override;
    int FinalPeriod() const override;
    double InterestAt(int i) const override;
    double PaymentAt(int i) const override;
    double PrincipalAt(int i) const override;
    double CumInterestAt(int i) const override;
    double CumPaymentsAt(int i) const override;
    double CumPrincipalAt(int i) const override;

    // Replaces the rows with copies of `source` (229 when null).
    virtual void LoadRows(const RowList* source);

    // The results of the last Calculate.
    TScheduleResults Results() const;

protected:
    // The loan under calculation: the inputs as SetSchedule stores them,
    // codes for the equations' tables; Calculate replaces the unknown with
    // its solution.
    int LoanTerm = 0;
    Money LoanAmount = 0;
    Money LoanPayment = 0; // 0: solve
    double LoanRate = 0;   // annual percent
    std::uint8_t PaymentFreq = 6;
    std::uint8_t CompoundFreq = 6;
    std::uint8_t RateBasisCode = 0;
    PointsPaid PointsHow = PointsPaid::WithOrigination;
    // The results as they are worked out; Results() adds the loan as solved.
    TScheduleResults Out;

    // The origination row (row 0).
    virtual void StartSchedule();
    // Payment 1.
    virtual void AddFirstPayment();

    void InitRow(TschFlexRow& row) const;
    // InitRow's settings without clearing the row first (for a new row).
    void InitRowFields(TschFlexRow& row) const;
    // Interest of `row` on prev's balance, rounded to cents; writes prev's
    // period and daily rates.
    Money AccrueInterest(TschFlexRow& prev, const TschFlexRow& row);
    // AccrueInterest under the US rule, then the payment's shortfall and
    // the unpaid interest; sets row.Interest and returns it as money.
    Money ChargeInterest(TschFlexRow& prev, TschFlexRow& row);
    // Steps `row` one payment on from prev. False when its date lies past DateLimit.
    bool NextRow(const TschFlexRow& prev, TschFlexRow& row);
    void OptimizePayment();

    // The origination row's period analysis (StartSchedule).
    void AnalyseFirstPeriod(TschFlexRow& row0);
    // Period length of payment 1 as for level payments: takes row 0's
    // fraction and days for a regular or short period, a full period after
    // a long one.
    void SetFirstPeriodLength(TschFlexRow& row0, TschFlexRow& row1);
    // The frame of every payment row: cumulative fields, principal from
    // payment and interest, balance.
    void FillPaymentRow(TschFlexRow& row, const TschFlexRow& prev, Money payment, Money interest);
    // FillPaymentRow, then append (a row already last in the list stays).
    void AppendPaymentRow(TschFlexRow& row, const TschFlexRow& prev, Money payment, Money interest);
    // Appends rows until RowNo reaches LoanTerm or the balance is paid: each
    // new row, dated one period after the last, is made in the list and
    // handed to `fill` with the row before it, to finish with FillPaymentRow.
    // Raises 221 for a row dated past DateLimit.
    template <class Fill> void BuildWith(Fill fill);
    void Rebuild();
    // Appends a new payment row dated one period after the last row; raises
    // 221 past DateLimit. The row starts as a copy of freshRow_.
    TschFlexRow& AppendNewPaymentRow();
    void CheckDate(Date date) const;
    int YearOf(Date date) const;
    int RegularDays() const;

    // Zero, as most of a row's amounts are, needs no conversion.
    static Money M(double amount) { return amount == 0 ? 0 : MoneyFromFloat(amount); }
    static double D(Money value) { return MoneyToFloat(value); }
    // Below 2^51 units M(D(value)) is value: D is within a relative 2^-53
    // of value / 10000, so the amount scaled back lies within a quarter unit
    // of value.
    static bool RoundTrips(Money value) {
        constexpr Money exact = Money{1} << 51;
        return value < exact && value > -exact;
    }
    // M(D(value)) without the conversion; `amount` is D(value).
    static Money MD(Money value, double amount) { return RoundTrips(value) ? value : M(amount); }
    // The last amount D gave for a money value that round-trips, and that
    // value: M of an equal amount is the value, without the conversion.
    struct MoneyMemo {
        double amount = std::numeric_limits<double>::quiet_NaN();
        Money value = 0;
        Money of(double a) const { return a == amount ? value : M(a); }
        // D(v), without the division for the value kept
        double amountOf(Money v) const { return v == value && amount == amount ? amount : D(v); }
        double put(Money v) {
            if (v == value && amount == amount)
                return amount; // a running total that did not move
            const double a = D(v);
            if (RoundTrips(v)) {
                amount = a;
                value = v;
            }
            return a;
        }
    };
    // The payment of the rows BuildWith appends (freshRow_'s).
    MoneyMemo paymentMemo_;

    // Interest of `row` on prev's balance less its unpaid interest when the
    // US rule is on.
    Money AccrueUSRule(TschFlexRow& prev, const TschFlexRow& row);
    // Payment 1 of the methods whose payment is not level: dates row1, gives it
    // the period length of level payments and returns the interest accrued.
    Money FirstPeriodInterest(TschFlexRow& row1);
    // Points and odd-days interest charged with payment 1.
    Money ChargedWithFirstPayment() const;
    // Days of a full period ending on the first payment date.
    int FullFirstPeriodDays() const;
    // The principal of each payment of a fixed-principal schedule; 0 for
    // the other methods.
    virtual Money RegularPrincipal() const { return 0; }

private:
    // The inputs as SetSchedule stores them.
    TScheduleInputs In;

    // Working fields.
    std::uint8_t ConvBasis = 0;
    std::uint16_t Optimizing = 0;
    Date DateLimit = 0; // 1 January 2079
    TcalcDateMath DateMath;
    TequRate OwnRate;
    PaymentDates Dates{0, 6, 0, 0, false};
    YearsSince LoanYears{0}; // from FirstPmtDate
    Date Today = 0;
    // The payment was the unknown and was solved (not given).
    bool PaymentSolved = false;

    // Rebuilds the rows of the plain schedule from payment 1 on with the
    // changes (Calculate, before the last payment is settled).
    void ApplyChanges();

    // The periodic and daily rates of the last accrual rate and year.
    struct RateMemo {
        bool valid = false;
        double ratePct = 0;
        int year = 0;
        long double rate = 0;
        double daily = 0;
    } rateMemo_;
    // A row as InitRow leaves it, for the rows BuildWith appends; made again
    // at the start of each BuildWith, for the payment of the time.
    TschFlexRow freshRow_;
    // The balance and running totals FillPaymentRow wrote last, for the
    // next row to read back.
    MoneyMemo balanceMemo_, cumPaymentsMemo_, cumPrincipalMemo_, cumInterestMemo_, cumExtraMemo_;
    // The payment search's second set of rows, kept with its storage from
    // one calculation to the next.
    std::vector<TschFlexRow> spareRows_;

    const TschFlexRow& rowAt(int i) const;
    double solveAnnualRate(long double periodicRate) const;
};

template <class Fill> void TschFlexAmort::BuildWith(Fill fill) {
    InitRow(freshRow_);
    paymentMemo_.put(LoanPayment);
    while (!Rows.empty() && Rows.back().RowNo < LoanTerm && Rows.back().Balance > 0) {
        TschFlexRow& row = AppendNewPaymentRow();
        try {
            fill(Rows[Rows.size() - 2], row);
        } catch (...) {
            Rows.pop_back(); // a row is in the list only when complete
            throw;
        }
    }
    if (!Rows.empty())
        Out.LastLoanYear = Rows.back().LoanYear;
}

} // namespace quorvant
