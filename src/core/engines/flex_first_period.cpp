// The opening of a flexible schedule: the origination row and payment 1.
#include "core/engines/sch_flex_amort.h"

#include "core/engines/payment_dates.h"
#include "core/engines/schedule_exception.h"
#include "core/equations/period_tables.h"
#include "core/equations/tequ_loan.h"

namespace quorvant {

void TschFlexAmort::AnalyseFirstPeriod(TschFlexRow& row0) {
    double periods = DateMath.PeriodsBetween(In.OrigDate, In.FirstPmtDate, PaymentFreq);
    int whole = DateMath.WholePeriods;
    int odd = DateMath.OddDays;
    int extra = DateMath.ExtraDays;
    if (PaymentFreq >= 6 && PaymentFreq <= 10) {
        // Month-based payments: whole periods counted back from the first
        // payment on its own day, as the payment dates step; the calendar
        // difference would drift for days 29 to 31 (and give 30 January to
        // 28 February a negative odd period).
        const PeriodSpan span = MonthlyPeriodsBetween(In.OrigDate, In.FirstPmtDate, PaymentFreq);
        periods = span.periods;
        whole = span.whole;
        odd = span.oddDays;
        extra = span.extraDays;
    }
    row0.PeriodFraction = periods;
    constexpr std::uint8_t daily = 1;
    if (PaymentFreq == daily) {
        // every day is a whole period: payment 1 accrues the days to it
        Out.FirstPeriodKind = 1;
        Out.WholePeriods = whole;
        Out.OddDays = 0;
        Out.OddFraction = 0;
        row0.DaysInPeriod = static_cast<std::int16_t>(In.FirstPmtDate - In.OrigDate);
        return;
    }
    if (whole <= 1 && odd == 0) {
        Out.FirstPeriodKind = 1;
        Out.OddDays = 0;
        Out.OddFraction = 0;
        Out.WholePeriods = whole;
        if (whole == 1) {
            row0.PeriodFraction = 1.0;
            row0.DaysInPeriod = static_cast<std::int16_t>(
                RateBasisCode >= 3 ? In.FirstPmtDate - In.OrigDate : RegularDays());
        } else {
            // due at origination
            row0.PeriodFraction = 0;
            row0.DaysInPeriod = 0;
        }
    } else if (whole == 0 && odd > 0) {
        Out.FirstPeriodKind = 0;
        Out.OddDays = odd;
        Out.WholePeriods = 0;
        Out.OddFraction = periods;
        row0.DaysInPeriod = static_cast<std::int16_t>(odd);
    } else {
        Out.FirstPeriodKind = 2;
        Out.OddDays = odd;
        Out.WholePeriods = whole;
        Out.OddFraction = periods - whole;
        row0.DaysInPeriod = static_cast<std::int16_t>(
            RateBasisCode >= 3 ? PreviousPaymentDate(DateMath, PaymentFreq, In.FirstPmtDate,
                                                     In.WeekendAdjustment, In.TwiceMonthlyDays) -
                                     In.OrigDate
                               : extra);
        row0.PeriodFraction -= 1;
    }
}

void TschFlexAmort::StartSchedule() {
    Rows.clear(); // keeps its storage for the next calculation
    if (LoanTerm > 0)
        Rows.reserve(static_cast<std::size_t>(LoanTerm) + 2);
    CheckDate(In.FirstPmtDate);
    Dates = PaymentDates(In.FirstPmtDate, PaymentFreq, In.WeekendAdjustment, In.TwiceMonthlyDays,
                         In.LastDayOfMonth == 1 && TcalcDateMath::IsMonthEnd(In.FirstPmtDate));
    TschFlexRow row0;
    InitRow(row0);
    AnalyseFirstPeriod(row0);
    row0.Date = In.OrigDate;
    row0.LoanYear = 1;
    row0.RowNo = row0.PmtNo = 0;
    row0.Label = "Init/1";
    row0.Advance = D(LoanAmount);

    // A charge financed at origination is a charge the row makes and nothing
    // paid: its interest, a principal of minus the charge, and the balance
    // up by it, so that payment = interest + principal holds on every row
    // and the totals of the columns add up.
    Money balance = LoanAmount, interest = 0, principal = 0, financed = 0;
    if (Out.PointsAmount > 0) {
        if (PointsHow == PointsPaid::WithOrigination) {
            interest = Out.PointsAmount;
        } else if (PointsHow == PointsPaid::Amortized) {
            balance += Out.PointsAmount;
            interest += Out.PointsAmount;
            principal -= Out.PointsAmount;
            financed += Out.PointsAmount;
        }
    }
    Out.OddInterest = Out.OddInterestDue = 0;
    if (Out.FirstPeriodKind == 2 && In.OddInterestHow != 0 && row0.AccrualRatePct != 0) {
        const long double rate =
            OwnRate.PeriodicRate(PaymentFreq, CompoundFreq, 0, row0.AccrualRatePct / 100.0L);
        FutureValue.FVLumpSumFractional(false, MoneyToExtended(balance), row0.PeriodFraction,
                                        static_cast<double>(rate));
        Out.OddInterest = Out.OddInterestDue = MoneyFromFloat(FutureValue.Interest);
    }
    if (In.OddInterestHow == 1) {
        interest += Out.OddInterest;
        Out.OddInterestDue = 0;
    } else if (In.OddInterestHow == 3) {
        interest += Out.OddInterest;
        principal -= Out.OddInterest;
        financed += Out.OddInterest;
        balance += Out.OddInterest;
        Out.OddInterestDue = 0;
        if (Optimizing == 0 && PaymentSolved && Out.OddInterest != 0) {
            // the payment is solved again for the balance with the odd interest in it
            TequLoan loan;
            loan.SetInputs(
                {.Term = LoanTerm,
                 .Timing = Out.AdvanceStart ? PaymentTiming::Advance : PaymentTiming::Arrears,
                 .Amount = balance,
                 .Rate = static_cast<double>(OwnRate.PeriodicRateOnDate(
                     PaymentFreq, CompoundFreq, YearOf(row0.Date), ConvBasis, LoanRate / 100.0L)),
                 .Payment = 0,
                 .Method = In.AmortMethod});
            loan.SetTerm(LoanTerm - In.IOPeriods);
            LoanPayment = loan.Payment();
        }
    }
    row0.Balance = D(balance);
    row0.Principal = D(principal);
    row0.Interest = D(interest);
    row0.Payment = D(interest - financed);
    row0.CumPayments = row0.Payment;
    row0.CumPrincipal = row0.Principal;
    row0.CumInterest = row0.Interest;
    Rows.push_back(std::move(row0));
}

int TschFlexAmort::FullFirstPeriodDays() const {
    if (RateBasisCode < 3)
        return RegularDays();
    return In.FirstPmtDate - PreviousPaymentDate(DateMath, PaymentFreq, In.FirstPmtDate,
                                                 In.WeekendAdjustment, In.TwiceMonthlyDays);
}

void TschFlexAmort::SetFirstPeriodLength(TschFlexRow& row0, TschFlexRow& row1) {
    if (Out.FirstPeriodKind == 2) {
        // the odd part was charged at origination: a full period remains
        row1.PeriodFraction = 1.0;
        row1.DaysInPeriod = static_cast<std::int16_t>(
            RateBasisCode >= 3 ? In.FirstPmtDate - In.OrigDate - row0.DaysInPeriod : RegularDays());
        return;
    }
    row1.PeriodFraction = row0.PeriodFraction;
    row1.DaysInPeriod = row0.DaysInPeriod;
    row0.PeriodFraction = 0;
    row0.DaysInPeriod = 0;
}

namespace {

void dateFirstPayment(TschFlexRow& row1, Date firstPmtDate) {
    row1.Date = firstPmtDate;
    row1.RowNo = row1.PmtNo = 1;
    row1.LoanYear = 1;
    row1.Label = TcalcDateMath::PairText(1, 1, '/', '0', true);
}

} // namespace

void TschFlexAmort::AddFirstPayment() {
    TschFlexRow& row0 = Rows.front();
    TschFlexRow row1;
    InitRow(row1);
    dateFirstPayment(row1, In.FirstPmtDate);
    const Money points = PointsHow == PointsPaid::WithFirst ? Out.PointsAmount : 0;
    Money payment = LoanPayment + points;

    // A short first period: the interest of a full period, to lower payment 1 by
    // the part not incurred.
    Money full = 0;
    const bool shortPeriod = Out.FirstPeriodKind == 0 && In.ShortPeriodHow != 0;
    if (shortPeriod) {
        row1.PeriodFraction = 1.0;
        row1.DaysInPeriod = static_cast<std::int16_t>(FullFirstPeriodDays());
        full = AccrueInterest(row0, row1);
    }
    SetFirstPeriodLength(row0, row1);
    const Money accrued = AccrueUSRule(row0, row1);
    Money interest = accrued + points;
    if (In.OddInterestHow == 2 && Out.OddInterestDue > 0) {
        interest += Out.OddInterestDue;
        payment += Out.OddInterestDue;
    }
    if (In.IOPeriods >= 1)
        payment = interest;
    if (shortPeriod && In.ShortPeriodHow == 1)
        payment -= full - accrued;
    row1.UnpaidInterest = row0.UnpaidInterest;
    if (payment < interest) {
        row1.Shortfall = D(interest - payment);
        row1.UnpaidInterest = D(M(row0.UnpaidInterest) + interest - payment);
    }
    Out.FirstPayment = payment;
    AppendPaymentRow(row1, row0, payment, interest);
}

// Payment 1 of the methods whose payment is not level: the period length as
// for level payments, interest accrued on the opening balance plus what is
// charged with payment 1. Returns the row, not yet appended, and its interest.
Money TschFlexAmort::FirstPeriodInterest(TschFlexRow& row1) {
    TschFlexRow& row0 = Rows.front();
    InitRow(row1);
    dateFirstPayment(row1, In.FirstPmtDate);
    SetFirstPeriodLength(row0, row1);
    return AccrueInterest(row0, row1);
}

Money TschFlexAmort::ChargedWithFirstPayment() const {
    Money charged = PointsHow == PointsPaid::WithFirst ? Out.PointsAmount : 0;
    if (In.OddInterestHow == 2 && Out.OddInterestDue > 0)
        charged += Out.OddInterestDue;
    return charged;
}

} // namespace quorvant
