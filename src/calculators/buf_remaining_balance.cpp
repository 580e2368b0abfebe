/*
 * Solves the Remaining Balance calculator's loan. A table lists the Calculator page's fields in
 * transfer order, and a second list gives the order of those fields in the texts; the description
 * joins both to the shared method defaults, the help topic and the window and command names.
 * Calculate first solves the level payment with the loan equation. It then builds a simple
 * amortization schedule with that payment and reads from it the balance left after payment
 * BalAfter.
 */
#include "calculators/buf_remaining_balance.h"

#include "calculators/common_fields.h"
#include "calculators/method_defaults.h"
#include "core/engines/schedule_exception.h"
#include "core/engines/simple_schedule_factory.h"
#include "core/equations/period_tables.h"
#include "core/foundation/float_guard.h"
#include "core/foundation/text_helpers.h"
#include "core/foundation/typed_rate.h"

namespace quorvant {

namespace {

using R = TRemBalRecord;

// The Calculator page, in transfer order.
const TFieldDef<R> remBalFields[] = {
    amountField(&R::PV, rowCaption<R, R::lPV>, 3),
    periodsField(&R::NumPmts, rowCaption<R, R::lNumPmts>, 4),
    rateField(&R::Rate, rowCaption<R, R::lRate>, 9, 5),
    paymentPeriodField(&R::PYR, rowCaption<R, R::lPYR>, 7),
    compoundingField(&R::CmpPYR, rowCaption<R, R::lCmpPYR>, 8),
    timingField(&R::PmtMthd, rowCaption<R, R::lPmtMthd>, 9),
    amortMethodField(&R::AmortMthd, rowCaption<R, R::lAmortMthd>, 10),
    withForms(inputField<R>({"lBalAfter", "oedBalAfter", "after", "after"}, FieldKind::Count, 34,
                            rowCaption<R, R::lBalAfter>, &R::BalAfter, 6),
              {.width = 12, .labelWidth = 28}, {.width = 12, .labelWidth = 28}),
    resultField("lFV", "oedFV", &R::FV, rowCaption<R, R::lFV>, "remaining_balance", 1),
    resultField("lPmt", "oedPmt", &R::Pmt, rowCaption<R, R::lPmt>, "payment", 2),
};
// the texts give the balance's payment number right after the rate
constexpr int remBalTextOrder[] = {0, 1, 2, 7, 3, 4, 5, 6, 8, 9};

// Fields() returns this one static description, so every buffer of this kind shares its tables.
const TbufRemainingBalance::Description remBalDescription{
    .kindCaption = TbufRemainingBalance::KindCaption,
    .helpTopic = TbufRemainingBalance::HelpTopic,
    .fields = remBalFields,
    .defaults = MethodDefaultFields<81>,
    .textOrder = remBalTextOrder,
    .windowName = "calcRemBal",
    .command = "remaining"};

} // namespace

const TbufRemainingBalance::Description& TbufRemainingBalance::Fields() {
    return remBalDescription;
}

void TbufRemainingBalance::ResetRecord() {
    TDescribedBuffer::ResetRecord();
    // Turns "Per&iodic Payment?:" into "Per&iodic Payment:" after the described reset has put the
    // default captions back.
    Record.captions[TRemBalRecord::lPmt] = StripChar('?', Record.captions[TRemBalRecord::lPmt]);
}

void TbufRemainingBalance::Calculate() {
    auto& r = Record;
    // 215 for "No Interest" and any other method without a simple engine
    const std::unique_ptr<TschSimpleBaseAmort> schedule = CreateSimpleSchedule(r.AmortMthd);
    // The override is written into Record itself, so the window shows Monthly and Semiannually
    // afterwards, even if a later step of the calculation fails.
    if (r.AmortMthd == AmortizingMethod::Canadian) {
        // the Canadian method: monthly payments compounded semiannually
        r.PYR = PaymentFrequency::Monthly;
        r.CmpPYR = Compounding::Semiannually;
    }
    const int freq = codes::code(r.PYR);
    const int comp = codes::code(r.CmpPYR);
    const int n = r.NumPmts;
    const int k = r.BalAfter;
    guardedCalculation([&] {
        // The rate is read from r.Rate as an annual percent and divided by 100, so 6.5 becomes
        // 0.065. The converter then turns it into the rate of one payment period for freq payments
        // and comp compoundings a year, under the fixed rate basis.
        const long double rate =
            rateConverter_.PeriodicRate(freq, comp, rateBasis_, RateFromFloat(r.Rate) / 100.0L);
        // the payment is always the unknown: a zero amount, term or rate is 708
        loan_.SetInputs({.Term = n,
                         .Timing = r.PmtMthd,
                         .Amount = MoneyFromFloat(r.PV),
                         .Rate = static_cast<double>(rate),
                         .Payment = 0,
                         .Method = r.AmortMthd});
        loan_.Calculate();
        // The payment is stored before the schedule runs, so the schedule is built on exactly the
        // rounded value the window shows.
        r.Pmt = MoneyToFloat(loan_.Payment());
        // The schedule takes the annual rate, not the periodic one, together with both
        // frequencies, and makes its own conversion.
        schedule->SetLoan({.Term = static_cast<std::uint16_t>(n),
                           .PmtFreq = r.PYR,
                           .Amount = r.PV,
                           .Payment = r.Pmt,
                           .AnnualRate = static_cast<float>(RateFromFloat(r.Rate) / 100.0L),
                           .CompFreq = r.CmpPYR,
                           .Method = r.AmortMthd,
                           .Timing = r.PmtMthd,
                           .RateBasisCode = codes::rateBasisFromCode(rateBasis_)});
        schedule->Calculate();
        // The payment number is checked only after the payment is stored. With n = 360, a k of 0
        // or of 361 raises 201, and the new payment is kept.
        if (k < 1 || k > n)
            throw EScheduleException(201);
        // a loan its payments pay off before the term owes nothing after that
        r.FV = k - 1 > schedule->LastIndex() ? 0.0 : schedule->BalanceAt(k - 1);
    });
}

} // namespace quorvant
