#include "core/engines/sch_simple_base_amort.h"

#include "core/engines/payment_dates.h"
#include "core/engines/schedule_exception.h"
#include "core/equations/period_tables.h"
#include "core/equations/tequ_power.h"
#include "core/equations/tequ_pv.h"
#include "core/foundation/finance_exception.h"
#include "core/foundation/float_guard.h"
#include "core/foundation/rounding.h"
#include "core/foundation/typed_rate.h"

#include <cmath>
#include <cstdlib>

namespace quorvant {

void TschSimpleBaseAmort::CopyRows(RowList* dest) const {
    if (dest == nullptr)
        throw EScheduleException(220);
    if (dest == &Rows)
        return;
    *dest = Rows;
}

void TschSimpleBaseAmort::CopyRow(const TschSimpleRow& source, TschSimpleRow* dest) const {
    if (dest == nullptr)
        throw EScheduleException(219);
    *dest = source;
}

void TschSimpleBaseAmort::SetLoan(const TSimpleLoanInputs& in) {
    // Payment codes grow as payments get rarer; compounding codes likewise.
    if (in.USRule && codes::code(in.PmtFreq) > codes::code(in.CompFreq))
        throw EScheduleException(204);
    Term = in.Term;
    PmtFreq = codes::code(in.PmtFreq);
    Amount = in.Amount;
    Payment = in.Payment;
    AnnualRate = in.AnnualRate;
    shownRatePct_ = in.ShownRatePct;
    CompFreq = codes::code(in.CompFreq);
    Method = in.Method;
    Timing = codes::code(in.Timing);
    RateBasis = codes::code(in.RateBasisCode);
    OddInterestMode = in.OddInterestMode;
    FinalAdjust = in.FinalAdjust;
    USRule = in.USRule;
    OddInterest = in.OddInterest;
}

long double TschSimpleBaseAmort::annualFraction() const {
    // the rate the float stands for (0.0321, not 0.032100000...), or the
    // rate shown, whose places a float fraction would round a second time
    return shownRatePct_ >= 0 ? shownRatePct_ / 100.0L : RateFractionFromFloat(AnnualRate);
}

void TschSimpleBaseAmort::refreshRates() {
    const long double annual = annualFraction();
    periodRate_ = RateConverter.PeriodicRate(PmtFreq, CompFreq, RateBasis, annual);
    dailyRate_ = RateConverter.PeriodicRate(1, CompFreq, RateBasis, annual);
}

namespace {

// A running total as a row's field holds it (record money read back). Below
// 2^50 units the value, its record money and the money read back from that
// are one and the same.
Money asHeld(Money value) {
    constexpr Money exactLimit = Money{1} << 50;
    return value < exactLimit && value > -exactLimit ? value : MoneyFromFloat(MoneyToFloat(value));
}

} // namespace

void TschSimpleBaseAmort::ClearRows() {
    Rows.clear();
    Rows.reserve(static_cast<std::size_t>(Term) + 1);
    periodsPerYear_ = PeriodsPerYear(PmtFreq);
    cumPayments_ = cumPrincipal_ = cumInterest_ = 0;
    accrualReady_ = growthPending_ = false;
}

void TschSimpleBaseAmort::prepareAccrual() {
    // Over one period the growth calculator's lump sum grows a balance by
    // 1 + rate, simple or compound alike, and its continuous growth by
    // e^(rate x time); at a zero rate or time nothing grows. Both leave a
    // balance below their cut-off as it is.
    if (CompFreq >= 1 && CompFreq <= CompSimple) {
        const double rate = static_cast<double>(periodRate_);
        growth_ = 1.0L + static_cast<long double>(rate);
        growthFloor_ = 0.01L;
    } else {
        const long double rate = annualFraction();
        const double time = static_cast<double>(TequRate::YearFraction(1, PmtFreq, RateBasis));
        growth_ = time == 0 || rate == 0 ? 1.0L : std::exp(rate * static_cast<long double>(time));
        growthFloor_ = 0.0001L;
    }
    growthDouble_ = static_cast<double>(growth_);
    accrualReady_ = true;
}

Money TschSimpleBaseAmort::AccrueInterest(Money openingBalance) {
    // The growth calculator's fields are those its own operations leave
    // (cleared where nothing accrues); the rows' interest is worked out
    // directly, and the fields only for the last accrual (FinishRows).
    growthPending_ = false;
    if (AnnualRate == 0) {
        FutureValue.PV = FutureValue.FV = FutureValue.Interest = 0;
        return 0;
    }
    if (!accrualReady_)
        prepareAccrual();
    // The quick path: a positive balance of whole cents below 2^40 cents.
    // Its grown value in cents, worked in double precision, lies within
    // 1e-4 of a cent of the exact one, so when its fraction is further than
    // 1e-3 from a half the cents it rounds to are those of the steps below;
    // nearer a half they decide.
    constexpr Money quickLimit = Money{1} << 46;
    if (openingBalance > 0 && openingBalance < quickLimit && openingBalance % 100 == 0) {
        const double grown =
            static_cast<double>(openingBalance / (MoneyScale / 100)) * growthDouble_;
        const double whole = std::floor(grown);
        const double fraction = grown - whole;
        // a rate so high that the grown balance passes 2^40 cents takes the
        // steps below, which raise the overflow when it is one
        if (grown < 1099511627776.0 && std::fabs(fraction - 0.5) > 1e-3) {
            const long double pv = MoneyToExtended(openingBalance);
            pendingPV_ = pv;
            pendingFV_ = pv * growth_;
            growthPending_ = true;
            const auto cents = static_cast<Money>(whole) + (fraction > 0.5 ? 1 : 0);
            return cents * (MoneyScale / 100) - openingBalance;
        }
    }
    const long double pv = MoneyToExtended(openingBalance);
    const long double fv = std::fabs(pv) < growthFloor_ ? pv : pv * growth_;
    // Below this magnitude the future value and the balance lie within far
    // less than half a money unit of a whole number of cents and of the
    // balance's money value: the interest in money units is then the cents
    // less the balance, without the round trip through the floating values.
    constexpr long double exactLimit = 1099511627776.0L; // 2^40
    if (std::fabs(fv) < exactLimit && std::fabs(pv) < exactLimit) {
        pendingPV_ = pv;
        pendingFV_ = fv;
        growthPending_ = true;
        return RoundToCentMoney(fv) - openingBalance;
    }
    setGrowth(pv, fv);
    return MoneyFromFloat(checkedFinite(FutureValue.Interest));
}

Money TschSimpleBaseAmort::QuickLevelPeriods(std::int32_t& period, Money& balance, Money payment) {
    constexpr Money cent = MoneyScale / 100;
    if (AnnualRate == 0 || payment <= 0 || payment % cent != 0 || balance % cent != 0)
        return 0;
    if (!accrualReady_)
        prepareAccrual();
    // Cents as whole numbers and the period's rate as a fraction of 2^64:
    // the interest b x rate + 1/2 is one 64 x 64 multiplication, whose high
    // word is the rounded cents and whose low word tells how near the
    // product lies to a half. For a balance below 2^39 cents the product is
    // within 2^-24 of a cent of the exact b x (growth - 1), so a product
    // further than 1e-3 of a cent from a half rounds to the cents
    // AccrueInterest gives; nearer a half the exact steps decide. The loop
    // waits on the multiplication and two additions a period.
    const long double rate = growth_ - 1.0L; // exact: growth_ lies in [1, 2)
    if (!(rate > 0 && rate < 1))
        return 0;
    using Wide = unsigned __int128;
    constexpr std::int64_t limit = std::int64_t{1} << 39;
    constexpr long double scale = 18446744073709551616.0L; // 2^64
    constexpr std::uint64_t half = std::uint64_t{1} << 63;
    constexpr std::uint64_t nearHalf = 18446744073709552ULL; // 1e-3 x 2^64
    const auto fraction = static_cast<std::uint64_t>(rate * scale);
    const std::int64_t paid = payment / cent;
    std::int64_t b = balance / cent;
    std::int64_t interest = 0;
    std::int32_t k = period;
    while (k < Term && b > 0 && b < limit) {
        const Wide product = static_cast<Wide>(static_cast<std::uint64_t>(b)) * fraction + half;
        // the fraction of b x rate + 1/2 near 0 or 1: b x rate near a half
        if (static_cast<std::uint64_t>(product) + nearHalf < 2 * nearHalf)
            break;
        const auto cents = static_cast<std::int64_t>(product >> 64);
        interest += cents;
        b += cents - paid;
        ++k;
    }
    if (k == period)
        return 0;
    period = k;
    balance = b * cent;
    // the growth calculator's fields are left for an accrual that sets them
    growthPending_ = false;
    return interest * cent;
}

void TschSimpleBaseAmort::setGrowth(long double pv, long double fv) {
    FutureValue.PV = pv;
    FutureValue.FV = RoundAtDigit(2, fv);
    FutureValue.Interest = FutureValue.FV - pv;
}

void TschSimpleBaseAmort::FinishRows() {
    if (growthPending_)
        setGrowth(pendingPV_, pendingFV_);
    growthPending_ = false;
    LastYear = Rows.back().Year;
}

Money TschSimpleBaseAmort::AppendRow(std::int32_t period, Money opening, Money payment,
                                     Money interest) {
    const Money balance = subMoney(addMoney(opening, interest), payment);
    const Money principal = subMoney(payment, interest);
    cumPayments_ = addMoney(payment, asHeld(cumPayments_));
    cumPrincipal_ = addMoney(principal, asHeld(cumPrincipal_));
    cumInterest_ = addMoney(interest, asHeld(cumInterest_));
    // every field written once (a cleared row filled in would write it twice)
    Rows.push_back(TschSimpleRow{
        .Year = static_cast<std::int16_t>(period / periodsPerYear_),
        .Period = period,
        .Payment = MoneyToFloat(payment),
        .AmountAdvanced = period == 1 ? Amount : 0,
        .Principal = MoneyToFloat(principal),
        .Interest = MoneyToFloat(interest),
        .Balance = MoneyToFloat(balance),
        .AnnualRate = AnnualRate,
        .PeriodRate = periodRate_,
        .RateCopy = dailyRate_,
        .CumPayments = MoneyToFloat(cumPayments_),
        .CumPrincipal = MoneyToFloat(cumPrincipal_),
        .CumInterest = MoneyToFloat(cumInterest_),
    });
    return balance;
}

Money TschSimpleBaseAmort::SettledInterest() {
    return guardedCalculation([this] {
        refreshRates();
        accrualReady_ = growthPending_ = false;
        return SumInterest();
    });
}

void TschSimpleBaseAmort::Calculate() {
    guardedCalculation([this] {
        refreshRates();
        BuildRows();
        Balloon = FinalBalance();
        AdjustFinalPayment();
    });
}

void TschSimpleBaseAmort::AdjustFinalPayment() {
    if (Rows.empty())
        throw EScheduleException(214);
    TschSimpleRow& last = Rows.back();
    PeriodsUsed = last.Period;
    if (FinalAdjust == 0)
        return;
    const Money x = MoneyFromFloat(last.Balance);
    if (std::llabs(x) < MoneyScale / 100)
        return;
    auto add = [](double& field, Money amount) {
        field = MoneyToFloat(MoneyFromFloat(field) + amount);
    };
    if (x > 0 && FinalAdjust == 2 && x <= MoneyFromFloat(last.Interest)) {
        // keep the payment: the residue is principal the interest paid for
        add(last.Interest, -x);
        add(last.Principal, x);
        add(last.CumInterest, -x);
        add(last.CumPrincipal, x);
    } else {
        // raise the last payment by what is still owed, or lower it by the overpayment
        add(last.Payment, x);
        add(last.Principal, x);
        add(last.CumPayments, x);
        add(last.CumPrincipal, x);
    }
    last.Balance = 0;
}

double TschSimpleBaseAmort::FinalBalance() const {
    if (Rows.empty())
        throw EScheduleException(214);
    return Rows.back().Balance;
}

int TschSimpleBaseAmort::FinalPeriod() const {
    if (Rows.empty())
        throw EScheduleException(214);
    return Rows.back().Period;
}

const TschSimpleRow& TschSimpleBaseAmort::rowAt(int i, int error) const {
    if (i < 0 || i > LastIndex())
        throw EScheduleException(error);
    return Rows[static_cast<std::size_t>(i)];
}

double TschSimpleBaseAmort::BalanceAt(int i) const {
    return rowAt(i, 201).Balance;
}
double TschSimpleBaseAmort::InterestAt(int i) const {
    return rowAt(i, 201).Interest;
}
double TschSimpleBaseAmort::PaymentAt(int i) const {
    return rowAt(i, 214).Payment;
}
double TschSimpleBaseAmort::PrincipalAt(int i) const {
    return rowAt(i, 214).Principal;
}
double TschSimpleBaseAmort::CumInterestAt(int i) const {
    return rowAt(i, 201).CumInterest;
}
double TschSimpleBaseAmort::CumPaymentsAt(int i) const {
    return rowAt(i, 201).CumPayments;
}
double TschSimpleBaseAmort::CumPrincipalAt(int i) const {
    return rowAt(i, 201).CumPrincipal;
}

double TschSimpleBaseAmort::PVOfInterest(int i) {
    rowAt(i, 201);
    if (DiscountRate < 0.01)
        throw EFinanceException(407);
    return guardedCalculation([&] {
        const long double annual = DiscountRate / 100.0L;
        const Date today = CurrentDate();
        PaymentDates dates(today, PmtFreq, 0, 0, false);
        Date date = today;
        long double sum = 0;
        for (int k = 1; k <= i + 1; ++k) {
            date = dates.Next(k - 1, date);
            const int year = date == BadDate ? DateToDMY(today).year : DateToDMY(date).year;
            const long double amount = RoundToDecimals(4, InterestAt(k - 1));
            if (CompFreq == CompContinuous) {
                sum += TequPV::PVContinuous(
                    amount, annual,
                    static_cast<double>(TequRate::YearFraction(k, PmtFreq, RateBasis)));
            } else {
                const long double r =
                    RateConverter.PeriodicRateOnDate(PmtFreq, CompFreq, year, RateBasis, annual);
                sum += TequPV::PVLumpSum(k, CompFreq == CompSimple, amount, static_cast<double>(r));
            }
        }
        return static_cast<double>(RoundToDecimals(4, static_cast<double>(sum)));
    });
}

} // namespace quorvant
