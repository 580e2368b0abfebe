#pragma once

#include "core/engines/sch_base_amort.h"
#include "core/engines/schedule_codes.h"
#include "core/engines/simple_row.h"
#include "core/foundation/money.h"

#include <cstdint>

namespace quorvant {

// The simple amortization engines: a loan whose amount, payment, rate and
// term are known, laid out period by period. Interest is a whole number of
// cents; balances are carried as exact money values so that the schedule
// settles to the cent.
class TschSimpleBaseAmort : public TschBaseAmort<TschSimpleRow> {
public:
    void CopyRows(RowList* dest) const override;
    void CopyRow(const TschSimpleRow& source, TschSimpleRow* dest) const override;

    // Settles the residue of the last row as FinalAdjust says.
    void AdjustFinalPayment() override;
    double FinalBalance() const override;
    int FinalPeriod() const override;
    // BuildRows, then Balloon := FinalBalance, then AdjustFinalPayment. A
    // floating fault ends the calculation with EMathError.
    void Calculate() override;

    double InterestAt(int i) const override;
    double PaymentAt(int i) const override;
    double PrincipalAt(int i) const override;
    double CumInterestAt(int i) const override;
    double CumPaymentsAt(int i) const override;
    double CumPrincipalAt(int i) const override;

    // Validates (204 when USRule is set and compounding is more frequent than
    // payment) and then stores every parameter.
    virtual void SetLoan(const TSimpleLoanInputs& in);

    double BalanceAt(int i) const;
    // The interest of the loan's settled schedule: the sum of the periods'
    // interest BuildRows charges (what CumInterestAt(LastIndex()) gives after
    // Calculate with the last payment adjusted), worked out without the rows.
    // Leaves the rows as they were.
    Money SettledInterest();
    // Present value, at DiscountRate (annual percent), of the interest of
    // periods 1..i + 1. Raises 201 for a bad index, EFinanceException 407
    // when DiscountRate is below 0.01.
    double PVOfInterest(int i);

protected:
    // The sum of the interest of the periods BuildRows makes, period by
    // period as it charges them, without the rows.
    virtual Money SumInterest() = 0;
    // The interest of one period on `openingBalance`, left in the growth
    // calculator and returned as money. Only after ClearRows.
    Money AccrueInterest(Money openingBalance);
    // Runs the periods of a level payment on from `period` (as the loop of
    // SumInterest does: while Continues, the next period accrues and pays)
    // for as long as balance and payment are whole cents well inside double
    // precision and no period's interest lies near a half cent; leaves
    // `period` and `balance` where it stopped and returns the interest of
    // the periods it ran. The caller goes on with AccrueInterest from there.
    Money QuickLevelPeriods(std::int32_t& period, Money& balance, Money payment);
    // Makes the next row in place at the end of the list (storage reserved
    // from the term): balance = opening + interest - payment, principal =
    // payment - interest, cumulative fields, the engine's rates. Returns the
    // new balance.
    Money AppendRow(std::int32_t period, Money opening, Money payment, Money interest);
    // The loop test of every engine: stop at Term, else go on while the
    // balance is positive.
    bool Continues(std::int32_t period, Money balance) const {
        return period < Term && balance > 0;
    }
    // Ends BuildRows: the growth calculator's fields of the last accrual,
    // and LastYear.
    void FinishRows();
    // Empties the rows, keeping their storage, sized for the term, and
    // starts the running totals of a new schedule.
    void ClearRows();

private:
    const TschSimpleRow& rowAt(int i, int error) const;
    void refreshRates();
    // The annual rate interest is charged at, as a fraction: the rate shown
    // when the calculator gave one, else the decimal AnnualRate stands for.
    long double annualFraction() const;
    // The growth of one period, worked out at the schedule's first accrual.
    void prepareAccrual();
    void setGrowth(long double pv, long double fv);

    long double shownRatePct_ = -1;
    long double periodRate_ = 0;
    long double dailyRate_ = 0;
    // One period's growth factor, and the magnitude below which a balance
    // does not grow (the growth calculator's own cut-off).
    long double growth_ = 1;
    double growthDouble_ = 1; // growth_ in double precision, for the quick path
    long double growthFloor_ = 0;
    bool accrualReady_ = false;
    // the last accrual, when its fields are still to be set
    long double pendingPV_ = 0;
    long double pendingFV_ = 0;
    bool growthPending_ = false;
    int periodsPerYear_ = 1;
    // The running totals of the rows so far, as the last row holds them.
    Money cumPayments_ = 0;
    Money cumPrincipal_ = 0;
    Money cumInterest_ = 0;
};

} // namespace quorvant
