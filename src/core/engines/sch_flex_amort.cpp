#include "core/engines/sch_flex_amort.h"

#include "core/engines/schedule_exception.h"
#include "core/equations/period_tables.h"
#include "core/equations/tequ_loan.h"
#include "core/equations/tequ_power.h"
#include "core/foundation/float_guard.h"
#include "core/foundation/rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace quorvant {

namespace {

// Appends the digits of 0 <= value <= 99999 to the characters packed in
// `text`, first character in the lowest byte; `length` counts them.
constexpr void packDigits(std::uint64_t& text, int& length, int value) {
    const int n = value < 10 ? 1 : value < 100 ? 2 : value < 1000 ? 3 : value < 10000 ? 4 : 5;
    for (int i = n - 1; i >= 0; --i) {
        if (length + i < 8)
            text |= static_cast<std::uint64_t>('0' + value % 10) << (8 * (length + i));
        value /= 10;
    }
    length += n;
}

// The digits of 0 to 999, packed as packDigits packs them.
constexpr std::array<std::uint32_t, 1000> smallNumberText = [] {
    std::array<std::uint32_t, 1000> text{};
    for (int value = 0; value < 1000; ++value) {
        std::uint64_t packed = 0;
        int length = 0;
        packDigits(packed, length, value);
        text[static_cast<std::size_t>(value)] = static_cast<std::uint32_t>(packed);
    }
    return text;
}();

// A payment row's label, "row/year" with the year padded to two digits, as
// PairText(row, year, '/', '0', true) gives it, written into the row's own
// string. The characters are put together in a register, never in memory
// byte by byte: a string put together so and then copied stalls on reading
// the bytes back.
void setRowLabel(std::string& label, int row, int year) {
    if (row < 0 || row > 99999 || year < 0 || year > 99999) {
        label = TcalcDateMath::PairText(row, year, '/', '0', true);
        return;
    }
    std::uint64_t text = 0;
    int length = 0;
    if (row < 1000 && year < 100) {
        // most rows: the digits looked up
        text = smallNumberText[static_cast<std::size_t>(row)];
        length = row < 10 ? 1 : row < 100 ? 2 : 3;
        text |= std::uint64_t{'/'} << (8 * length++);
        const std::uint64_t yearText =
            year < 10 ? '0' | smallNumberText[static_cast<std::size_t>(year)] << 8
                      : smallNumberText[static_cast<std::size_t>(year)];
        text |= yearText << (8 * length);
        length += 2;
    } else {
        packDigits(text, length, row);
        text |= std::uint64_t{'/'} << (8 * length++);
        if (year < 10)
            text |= std::uint64_t{'0'} << (8 * length++);
        packDigits(text, length, year);
    }
    // eight characters at once into a short string, then cut: no call to
    // fill or copy
    char chars[8];
    std::memcpy(chars, &text, 8);
    label = std::string(chars, 8);
    label.erase(static_cast<std::size_t>(std::min(length, 8)));
}

} // namespace

TschFlexAmort::TschFlexAmort() : DateLimit(DMYtoDate(1, 1, ScheduleYearLimit)) {}

void TschFlexAmort::SetSchedule(const TScheduleInputs& in) {
    if (in.FirstPmtDate < in.OrigDate)
        throw EScheduleException(218);
    // compounding codes grow as compounding gets rarer, as payment codes do
    if (in.USRuleOn && codes::code(in.CompoundFreq) < codes::code(in.PaymentFreq))
        throw EScheduleException(204);
    In = in;
    LoanTerm = in.LoanTerm;
    LoanAmount = in.LoanAmount;
    LoanPayment = in.LoanPayment;
    LoanRate = in.LoanRate;
    PaymentFreq = codes::code(in.PaymentFreq);
    CompoundFreq = codes::code(in.CompoundFreq);
    RateBasisCode = codes::code(in.RateBasisCode);
    PointsHow = in.PointsHow;
    Out.AdvanceStart = In.OrigDate == In.FirstPmtDate;
}

// The annual rate (fraction) whose periodic rate for this schedule is
// `periodicRate`: the conversion grows with the rate, so halve the interval.
double TschFlexAmort::solveAnnualRate(long double periodicRate) const {
    TequRate rate;
    long double lo = -0.99L, hi = 100.0L;
    for (int i = 0; i < 200; ++i) {
        const long double mid = (lo + hi) / 2;
        (rate.PeriodicRate(PaymentFreq, CompoundFreq, ConvBasis, mid) < periodicRate ? lo : hi) =
            mid;
    }
    return static_cast<double>((lo + hi) / 2);
}

void TschFlexAmort::Calculate() {
    guardedCalculation([this] {
        if (In.OptimizeOn != 0 && In.AmortMethod > AmortizingMethod::Canadian)
            throw EScheduleException(228);
        if ((In.BalloonTerm > 0 || In.BalloonAmount > 0) &&
            In.AmortMethod > AmortizingMethod::Canadian)
            throw EScheduleException(235);
        if (In.AccelerationMethod == 1 && PaymentFreq != 6)
            throw EScheduleException(216);
        if (!IsValidDate(In.OrigDate) || !IsValidDate(In.FirstPmtDate))
            throw EScheduleException(227);
        if (In.FirstPmtDate < In.OrigDate)
            throw EScheduleException(218);
        if (LoanTerm < 0 || LoanTerm > TequLoan::MaxTerm)
            throw EScheduleException(214);
        Today = CurrentDate();
        Optimizing = 0;
        Out.FinalAdjustAmount = 0;

        if (LoanAmount < MoneyScale * 9 / 1000)
            In.PointsPct = 0;
        // the points are money: a whole cent, halves away from zero
        Out.PointsAmount =
            In.PointsPct > 0 ? RoundToCentMoney(In.PointsPct / 100.0L * MoneyToExtended(LoanAmount))
                             : 0;
        DateMath.SetFirstPaymentDate(In.FirstPmtDate);
        ConvBasis = RateBasisCode == 3 ? 2 : (RateBasisCode >= 4 ? 1 : RateBasisCode);
        const long double r = LoanRate > 0 ? OwnRate.PeriodicRate(PaymentFreq, CompoundFreq,
                                                                  ConvBasis, LoanRate / 100.0L)
                                           : LoanRate;

        // The loan equation solves the unknown; its errors reach the caller.
        TequLoan loan;
        Out.Unknown = static_cast<std::uint8_t>(loan.SetInputs(
            {.Term = LoanTerm,
             .Timing = Out.AdvanceStart ? PaymentTiming::Advance : PaymentTiming::Arrears,
             .Amount = LoanAmount,
             .Rate = static_cast<double>(r),
             .Payment = LoanPayment,
             .Method = In.AmortMethod}));
        if (Out.Unknown != luTerm)
            loan.SetTerm(LoanTerm - In.IOPeriods);
        if (PointsHow == PointsPaid::Amortized && Out.Unknown != luAmount && Out.PointsAmount > 0)
            loan.SetAmount(LoanAmount + Out.PointsAmount);
        PaymentSolved = false;
        switch (Out.Unknown) {
        case luAmount:
            LoanAmount = loan.Amount();
            break;
        case luTerm:
            LoanTerm = loan.Term() + In.IOPeriods;
            break;
        case luRate:
            LoanRate = solveAnnualRate(loan.Rate()) * 100.0;
            break;
        default:
            if (std::llabs(LoanPayment) < MoneyScale / 100 || In.ForcePayment != 0) {
                LoanPayment = loan.Payment();
                PaymentSolved = true;
            }
        }
        Out.FinanceCharge =
            In.AmortMethod == AmortizingMethod::NoInterest ? 0 : loan.TotalInterest();

        Rebuild();
        Out.EndBalance = M(FinalBalance());
        if (In.OptimizeOn != 0 && Rows.size() > 2 && PaymentSolved)
            OptimizePayment();
        Out.ChangeRows.assign(In.Changes.List.size(), 0);
        if (!In.Changes.empty())
            ApplyChanges();
        AdjustFinalPayment();
    });
}

void TschFlexAmort::Rebuild() {
    rateMemo_.valid = false;
    StartSchedule();
    AddFirstPayment();
    if (LoanTerm > 1 && FinalBalance() > 0)
        BuildRows();
}

void TschFlexAmort::InitRow(TschFlexRow& row) const {
    row = TschFlexRow{};
    InitRowFields(row);
}

void TschFlexAmort::InitRowFields(TschFlexRow& row) const {
    row.DueDate = row.PenaltyDate = Today;
    row.DueDateCalc = row.PenaltyDateCalc = true;
    row.PaymentCalc = row.PaymentTrans = row.PrincipalCalc = row.InterestTrans = true;
    row.Payment = D(LoanPayment);
    row.DaysInPeriod = static_cast<std::int16_t>(DaysPerPeriod(PaymentFreq));
    row.PeriodFraction = 1.0;
    row.RatePct = row.AccrualRatePct = LoanRate;
    row.RowPmtFreq = PaymentFreq;
    row.RowCompFreq = CompoundFreq;
    row.TransType = 1;
}

int TschFlexAmort::YearOf(Date date) const {
    return DateToDMY(date).year;
}

int TschFlexAmort::RegularDays() const {
    return DaysPerPeriod(PaymentFreq);
}

void TschFlexAmort::CheckDate(Date date) const {
    if (date == BadDate || date > DateLimit)
        throw EScheduleException(221);
}

bool TschFlexAmort::NextRow(const TschFlexRow& prev, TschFlexRow& row) {
    row.RowNo = row.PmtNo = static_cast<std::int16_t>(prev.RowNo + 1);
    row.Balance = prev.Balance;
    row.Date = Dates.Next(row.RowNo - 2, prev.Date);
    if (row.Date == BadDate || row.Date > DateLimit)
        return false;
    if (LoanYears.start() != In.FirstPmtDate)
        LoanYears = YearsSince(In.FirstPmtDate);
    row.LoanYear = static_cast<std::int16_t>(LoanYears.yearsTo(row.Date) + 1);
    setRowLabel(row.Label, row.RowNo, row.LoanYear);
    row.DaysInPeriod =
        static_cast<std::int16_t>(RateBasisCode >= 3 ? row.Date - prev.Date : RegularDays());
    return true;
}

TschFlexRow& TschFlexAmort::AppendNewPaymentRow() {
    // the storage is reserved from the term: the row before stays in place
    if (Rows.size() == Rows.capacity())
        Rows.reserve(2 * Rows.size() + 2);
    TschFlexRow& row = Rows.emplace_back(freshRow_); // new: only the fields a fresh row sets
    if (!NextRow(Rows[Rows.size() - 2], row)) {
        Rows.pop_back();
        throw EScheduleException(221);
    }
    return row;
}

Money TschFlexAmort::AccrueInterest(TschFlexRow& prev, const TschFlexRow& row) {
    // every accrual below sets the growth calculator's fields; where none
    // happens they are cleared
    auto none = [this] {
        FutureValue.PV = FutureValue.FV = FutureValue.Interest = 0;
        return Money{0};
    };
    if (prev.AccrualRatePct == 0)
        return none();
    // only the calendar-year basis reads the year
    const int year = RateBasisCode == 5 ? YearOf(row.Date) : 0;
    const Money balance = balanceMemo_.of(prev.Balance);
    const long double pv = MoneyToExtended(balance);
    const bool simple = CompoundFreq == CompSimple;
    if (CompoundFreq >= 1 && CompoundFreq <= CompSimple) {
        // the rates change only with the accrual rate (and, on the calendar
        // basis, the year): most rows reuse those of the row before
        RateMemo& memo = rateMemo_;
        if (!memo.valid || memo.ratePct != prev.AccrualRatePct || memo.year != year) {
            const long double annual = prev.AccrualRatePct / 100.0L;
            memo.rate =
                OwnRate.PeriodicRateOnDate(PaymentFreq, CompoundFreq, year, RateBasisCode, annual);
            memo.daily = static_cast<double>(
                TequRate::ConvertRate(1, CompPerYear(CompoundFreq), annual) / OwnRate.DaysInYear);
            memo.ratePct = prev.AccrualRatePct;
            memo.year = year;
            memo.valid = true;
        }
        const long double rate = memo.rate;
        prev.PeriodRate = static_cast<double>(rate);
        prev.DailyRate = memo.daily;
        if (RateBasisCode <= 2) {
            // FVLumpSumFractional's growth, with the interest taken from the
            // cents it rounds to (GrowthToCents); the calculator itself where
            // that does not apply
            const double r = static_cast<double>(rate);
            const long double periods = row.PeriodFraction;
            if (!(std::fabs(pv) < 0.0001L || r == 0 || periods == 0)) {
                const long double base = 1.0L + r;
                const long double fv =
                    simple ? pv * (periods * r + 1.0L)
                           : pv * (periods == 1 ? base : TequPower::Power(base, periods));
                CentGrowth growth;
                if (GrowthToCents(balance, fv, growth)) {
                    FutureValue.PV = pv;
                    FutureValue.FV = growth.rounded;
                    FutureValue.Interest = growth.rounded - pv;
                    return growth.interest;
                }
            }
            FutureValue.FVLumpSumFractional(simple, pv, periods, r);
        } else if (RateBasisCode <= 5)
            FutureValue.FVLumpSum(row.DaysInPeriod, simple, pv, static_cast<double>(rate));
        else
            return none();
    } else {
        // continuous: the time is the row's share of a period, or its days
        const bool byDays = RateBasisCode >= 3;
        long double time = TequRate::YearFractionOnDate(byDays ? row.DaysInPeriod : 1, PaymentFreq,
                                                        year, RateBasisCode);
        if (!byDays)
            time *= row.PeriodFraction;
        FutureValue.FVContinuous(pv, prev.AccrualRatePct / 100.0L, static_cast<double>(time));
    }
    return MoneyFromFloat(checkedFinite(FutureValue.Interest));
}

Money TschFlexAmort::AccrueUSRule(TschFlexRow& prev, const TschFlexRow& row) {
    if (In.USRuleOn == 0 || std::fabs(prev.UnpaidInterest) < 0.0001)
        return AccrueInterest(prev, row);
    // interest never accrues on unpaid interest
    const double balance = prev.Balance;
    prev.Balance = D(M(balance) - M(prev.UnpaidInterest));
    const Money interest = AccrueInterest(prev, row);
    prev.Balance = balance;
    return interest;
}

Money TschFlexAmort::ChargeInterest(TschFlexRow& prev, TschFlexRow& row) {
    const Money interest = AccrueUSRule(prev, row);
    row.Interest = D(interest);
    if (In.IOPeriods >= row.PmtNo)
        row.Payment = row.Interest;
    const Money unpaid = M(prev.UnpaidInterest);
    const Money d = paymentMemo_.of(row.Payment) + M(row.ExtraPayment) - interest;
    if (d < 0) {
        row.Shortfall = D(-d);
        row.UnpaidInterest = D(unpaid - d);
    } else if (d > 0 && unpaid > 0) {
        // the payment's excess pays the unpaid interest down
        const Money paid = d < unpaid ? d : unpaid;
        row.Shortfall = D(-paid);
        row.UnpaidInterest = D(unpaid - paid);
    } else {
        row.UnpaidInterest = d == 0 ? D(unpaid) : 0;
    }
    return interest;
}

void TschFlexAmort::AppendPaymentRow(TschFlexRow& row, const TschFlexRow& prev, Money payment,
                                     Money interest) {
    FillPaymentRow(row, prev, payment, interest);
    // a row BuildWith made in the list is there already
    if (Rows.empty() || &row != &Rows.back())
        Rows.push_back(std::move(row)); // prev may move with the list: not used after this
}

void TschFlexAmort::FillPaymentRow(TschFlexRow& row, const TschFlexRow& prev, Money payment,
                                   Money interest) {
    row.Payment = paymentMemo_.amountOf(payment);
    row.Interest = D(interest);
    row.Principal = D(payment - interest);
    // Sums that pass the range of money (a loan far beyond any real one) wrap
    // round, as the buffer's check of the totals expects, without undefined
    // behaviour.
    auto add = [](Money a, Money b) {
        return static_cast<Money>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
    };
    row.Balance = balanceMemo_.put(add(balanceMemo_.of(prev.Balance), interest - payment));
    row.CumPayments = cumPaymentsMemo_.put(add(cumPaymentsMemo_.of(prev.CumPayments), payment));
    row.CumPrincipal =
        cumPrincipalMemo_.put(add(cumPrincipalMemo_.of(prev.CumPrincipal), payment - interest));
    row.CumInterest = cumInterestMemo_.put(add(cumInterestMemo_.of(prev.CumInterest), interest));
    row.CumExtraPayments =
        cumExtraMemo_.put(add(cumExtraMemo_.of(prev.CumExtraPayments), M(row.ExtraPayment)));
}

void TschFlexAmort::AdjustFinalPayment() {
    if (Rows.empty())
        throw EScheduleException(214);
    TschFlexRow& last = Rows.back();
    Out.EndBalance = M(last.Balance);
    if (Rows.size() >= 2) {
        const TschFlexRow& prev = Rows[Rows.size() - 2];
        last.PeriodRate = prev.PeriodRate;
        last.DailyRate = prev.DailyRate;
    }
    const Money x = M(last.Balance);
    auto add = [](double& field, Money amount) { field = D(M(field) + amount); };
    if (In.FinalAdjustMode != 0 && std::llabs(x) >= MoneyScale / 100) {
        if (x > 0 && In.FinalAdjustMode == 2 && x <= M(last.Interest)) {
            add(last.Interest, -x);
            add(last.Principal, x);
            add(last.CumInterest, -x);
            add(last.CumPrincipal, x);
            Out.FinalAdjustAmount = -x;
        } else {
            add(last.Payment, x);
            add(last.Principal, x);
            add(last.CumPayments, x);
            add(last.CumPrincipal, x);
            Out.FinalAdjustAmount = x;
        }
        last.Balance = 0;
    }
    Out.LastRowNo = last.RowNo;
    Out.LastPmtDate = last.Date;
    Out.LastLoanYear = last.LoanYear;
    Out.FinalPayment = M(last.Payment);
    Out.TotalPayments = M(last.CumPayments);
    Out.TotalPrincipal = M(last.CumPrincipal);
    Out.FinanceCharge = M(last.CumInterest);
    Out.LastInterest = M(last.Interest);
    Out.LastPrincipal = M(last.Principal);
    Out.LastPayment = M(last.Payment);
    Out.DaysToLast = Out.LastPmtDate - In.OrigDate;
}

TScheduleResults TschFlexAmort::Results() const {
    TScheduleResults r = Out;
    r.LoanTerm = LoanTerm;
    r.LoanAmount = LoanAmount;
    r.LoanPayment = LoanPayment;
    r.LoanRate = LoanRate;
    return r;
}

void TschFlexAmort::CopyRows(RowList* dest) const {
    if (dest == nullptr)
        throw EScheduleException(220);
    if (dest == &Rows)
        return;
    *dest = Rows;
}

void TschFlexAmort::CopyRow(const TschFlexRow& source, TschFlexRow* dest) const {
    if (dest == nullptr)
        throw EScheduleException(219);
    *dest = source;
}

void TschFlexAmort::LoadRows(const RowList* source) {
    if (source == nullptr)
        throw EScheduleException(229);
    if (source != &Rows)
        Rows = *source;
}

double TschFlexAmort::FinalBalance() const {
    if (Rows.empty())
        throw EScheduleException(214);
    return Rows.back().Balance;
}

int TschFlexAmort::FinalPeriod() const {
    if (Rows.empty())
        throw EScheduleException(214);
    return Rows.back().RowNo;
}

const TschFlexRow& TschFlexAmort::rowAt(int i) const {
    if (i < 0 || i > LastIndex())
        throw EScheduleException(214);
    return Rows[static_cast<std::size_t>(i)];
}

double TschFlexAmort::InterestAt(int i) const {
    return rowAt(i).Interest;
}
double TschFlexAmort::PaymentAt(int i) const {
    return rowAt(i).Payment;
}
double TschFlexAmort::PrincipalAt(int i) const {
    return rowAt(i).Principal;
}

namespace {
const TschFlexRow& inSync(const TschFlexRow& row, int i) {
    if (row.RowNo != i)
        throw EScheduleException(225);
    return row;
}
} // namespace

double TschFlexAmort::CumInterestAt(int i) const {
    return inSync(rowAt(i), i).CumInterest;
}
double TschFlexAmort::CumPaymentsAt(int i) const {
    return inSync(rowAt(i), i).CumPayments;
}
double TschFlexAmort::CumPrincipalAt(int i) const {
    return inSync(rowAt(i), i).CumPrincipal;
}

} // namespace quorvant
