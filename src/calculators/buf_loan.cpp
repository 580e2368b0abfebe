/*
 * Solves the Loan calculator's record with the loan equation it inherits. Calculate first copies
 * the record's values into a local staging copy. It converts the annual percent rate into a
 * periodic rate for the payment and compounding periods and lets the equation solve the field left
 * at zero. A solved periodic rate is turned back into an annual percent, and the term's interest
 * comes from an amortization schedule of the solved loan. All of this runs inside one floating
 * guard, and the record is written only after the guard returns.
 */
#include "calculators/buf_loan.h"

#include "calculators/common_fields.h"

#include "core/engines/simple_schedule_factory.h"

#include "calculators/method_defaults.h"
#include "core/equations/period_tables.h"
#include "core/foundation/float_guard.h"
#include "core/foundation/typed_rate.h"

namespace quorvant {

namespace {

using R = TLoanRecord;

// The Calculator page, in transfer order.
const TFieldDef<R> loanFields[] = {
    solvedAs(amountField(&R::PV, rowCaption<R, R::lPV>, 1), "lAsteriskPV", luAmount),
    solvedAs(periodsField(&R::NumPmts, rowCaption<R, R::lNumPmts>, 2), "lAsteriskNumPmts", luTerm),
    solvedAs(rateField(&R::Rate, rowCaption<R, R::lRate>, 9, 3), "lAsteriskRate", luRate),
    solvedAs(paymentField(&R::Pmt, rowCaption<R, R::lPmt>, 4, 4), "lAsteriskPmt", luPayment),
    paymentPeriodField(&R::PYR, rowCaption<R, R::lPYR>, 7),
    compoundingField(&R::CmpPYR, rowCaption<R, R::lCmpPYR>, 8),
    timingField(&R::PmtMthd, rowCaption<R, R::lPmtMthd>, 9),
    amortMethodField(&R::AmortMthd, rowCaption<R, R::lAmortMthd>, 10),
    resultField("lInterest", "oedInterest", &R::Interest, rowCaption<R, R::lInterest>,
                "total_interest", 5),
};

// The note tells the user that a zero marks the unknown: the one main field that Calculate solves
// for.
const TbufLoan::Description loanDescription{.kindCaption = TbufLoan::KindCaption,
                                            .helpTopic = TbufLoan::HelpTopic,
                                            .fields = loanFields,
                                            .defaults = MethodDefaultFields<9>,
                                            .windowName = "calcLoan",
                                            .note = "Enter a Zero '0'  for Unknown Value",
                                            .command = "loan",
                                            .solvedRank = 6};

} // namespace

const TbufLoan::Description& TbufLoan::Fields() {
    return loanDescription;
}

void TbufLoan::Calculate() {
    // The results land in the record only when every step succeeded; the
    // captions and item lists never change, so only the values are kept aside.
    const TLoanRecord& in = Record;
    // Only the fields that Calculate may change are staged; the timing and the amortizing method
    // are read straight from the record.
    struct {
        double PV, Pmt, Interest;
        std::int16_t NumPmts;
        float Rate;
        PaymentFrequency PYR;
        Compounding CmpPYR;
    } out{in.PV, in.Pmt, in.Interest, in.NumPmts, in.Rate, in.PYR, in.CmpPYR};
    // Both overrides are also written back on success, so after a Canadian calculation the record
    // itself shows Monthly and Semiannually, whatever was picked.
    if (in.AmortMthd == AmortizingMethod::Canadian) {
        // the Canadian method: monthly payments compounded semiannually, as
        // the schedule and the Remaining Balance calculator have it
        out.PYR = PaymentFrequency::Monthly;
        out.CmpPYR = Compounding::Semiannually;
    }
    try {
        // one floating guard for the conversions and the loan equation
        guardedCalculation([&] {
            const int freq = codes::code(out.PYR);
            // Simple compounding takes the payment frequency's own code, so the periodic rate is
            // worked out as if compounding happened once per payment.
            const int comp = out.CmpPYR == Compounding::Simple ? freq : codes::code(out.CmpPYR);
            const long double annualRate = RateFromFloat(in.Rate) / 100.0L;
            const long double r = rateConverter_.PeriodicRate(freq, comp, rateBasis_, annualRate);
            SetInputs({.Term = in.NumPmts,
                       .Timing = in.PmtMthd,
                       .Amount = MoneyFromFloat(in.PV),
                       .Rate = static_cast<double>(r),
                       .Payment = MoneyFromFloat(in.Pmt),
                       .Method = in.AmortMthd});
            TequLoan::CalculateUnguarded();
            out.PV = MoneyToFloat(Amount());
            out.NumPmts = static_cast<std::int16_t>(Term());
            // The record's rate is replaced only when the rate was the unknown; otherwise out.Rate
            // keeps the typed rate.
            if (Unknown() == luRate) {
                const int p = PeriodsPerYear(freq);
                const int c = CompPerYear(comp);
                const long double rate = Rate();
                // With compounding periods in the year, the periodic rate times p is the nominal
                // annual rate handed to ConvertRateBack; for example, 0.005 a month times 12 gives
                // 0.06. With none, the periodic rate itself is converted and the result is scaled
                // by p. Either way the figure becomes a percent.
                const long double annual = c > 0 ? TequRate::ConvertRateBack(p, c, rate * p) * 100
                                                 : TequRate::ConvertRateBack(p, c, rate) * 100 * p;
                out.Rate = static_cast<float>(checkedFinite(annual));
            }
            out.Pmt = MoneyToFloat(Payment());
            // The interest uses out.Rate, the solved or typed annual rate, so the schedule runs on
            // the rate the record will show.
            out.Interest =
                MoneyToFloat(settledInterest(freq, comp, out.Rate, in.PmtMthd, in.AmortMthd));
        });
    } catch (...) {
        // The record is still untouched here, because the staged values are copied into it only
        // below.
        Invalidate();
        throw;
    }
    Record.PV = out.PV;
    Record.Pmt = out.Pmt;
    Record.Interest = out.Interest;
    Record.NumPmts = out.NumPmts;
    Record.Rate = out.Rate;
    Record.PYR = out.PYR;
    Record.CmpPYR = out.CmpPYR;
}

// A no-interest loan returns 0 without building a schedule. Otherwise the schedule kept for the
// method is loaded with the solved loan and asked for its settled interest.
Money TbufLoan::settledInterest(int freq, int comp, float rate, PaymentTiming timing,
                                AmortizingMethod method) {
    // The interest of the loan is that of its schedule, the last payment
    // settling what is left: the figure the schedule, Remaining Balance and
    // Accelerated Payment show for the same loan.
    if (method == AmortizingMethod::NoInterest)
        return 0;
    auto& schedule = schedules_[codes::code(method)];
    // The schedule is made on the first use of this method and kept for later calls.
    if (!schedule)
        schedule = CreateSimpleSchedule(method);
    // Every field of the loan is set on each call, and the amount and payment are the equation's
    // solved values, not the typed ones.
    schedule->SetLoan({.Term = static_cast<std::uint16_t>(Term()),
                       .PmtFreq = codes::paymentFrequencyFromCode(freq),
                       .Amount = MoneyToFloat(Amount()),
                       .Payment = MoneyToFloat(Payment()),
                       .AnnualRate = static_cast<float>(RateFromFloat(rate) / 100.0L),
                       .ShownRatePct = RateFromFloat(rate),
                       .CompFreq = codes::compoundingFromCode(comp),
                       .Method = method,
                       .Timing = timing,
                       .RateBasisCode = codes::rateBasisFromCode(rateBasis_)});
    return schedule->SettledInterest();
}

} // namespace quorvant
