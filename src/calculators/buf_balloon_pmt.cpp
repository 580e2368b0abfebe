#include "calculators/buf_balloon_pmt.h"

#include "calculators/common_fields.h"

#include "core/foundation/float_guard.h"
#include "core/foundation/typed_rate.h"

namespace quorvant {

namespace {

using R = TBallPmtRecord;
using D = TBallPmtDefaults;

// The Calculator page, in transfer order. The due period and the rate keep
// their own masks whatever the locale.
const TFieldDef<R> ballPmtFields[] = {
    solvedAs(amountField(&R::PV, rowCaption<R, R::lPV>, 1), "lAsteriskPV", buAmount),
    solvedAs(masked(rateField(&R::Rate, rowCaption<R, R::lRate>, 81, 2), "##.####"),
             "lAsteriskRate", buRate),
    solvedAs(
        withForms(masked(inputField<R>({"lPeriodDue", "oedPeriodDue", "due-period", "due_period"},
                                       FieldKind::Count, 88, rowCaption<R, R::lPeriodDue>,
                                       &R::PeriodDue, 3),
                         "ii,iii"),
                  {.width = 12, .labelWidth = 28}, {.width = 12, .labelWidth = 28}),
        "lAsteriskPeriodDue", buDuePeriod),
    solvedAs(paymentField(&R::Pmt, rowCaption<R, R::lPmt>, 271, 4), "lAsteriskPmt", buPayment),
    solvedAs(inputField<R>({"lFV", "oedFV", "balloon", "balloon"}, FieldKind::Money, 86,
                           rowCaption<R, R::lFV>, &R::FV, 5),
             "lAsteriskFV", buBalloon),
    paymentPeriodField(&R::PYR, rowCaption<R, R::lPYR>, 8),
    compoundingField(&R::CmpPYR, rowCaption<R, R::lCmpPYR>, 9),
    timingField(&R::PmtMthd, rowCaption<R, R::lPmtMthd>, 10),
    // a new window of the kind takes the inputs, not this result
    notCopied(resultField("lInterest", "oedInterest", &R::Interest, rowCaption<R, R::lInterest>,
                          "total_interest", 6)),
};

// The Local Defaults of the Options page.
const TFieldDef<D> ballPmtDefaultFields[] = {
    defaultOf(timingField(&D::PmtMthd, rowCaption<D, 0>, 0), "lDefaultPmtMthd", "cbxDefaultPmtMthd",
              GlobalValue::PaymentMethod),
    defaultOf(compoundingField(&D::CmpPYR, rowCaption<D, 1>, 0), "lDefaultCmpPYR",
              "cbxDefaultCmpPYR", GlobalValue::Compounding),
    defaultOf(paymentPeriodField(&D::PYR, rowCaption<D, 2>, 0), "lDefaultPYR", "cbxDefaultPYR",
              GlobalValue::PaymentPeriod),
    defaultOf(masked(rateField(&D::Rate, rowCaption<D, 3>, 271, 0), "##.####"), "lDefaultRate",
              "oedDefaultRate", GlobalValue::AnnualRate),
};

const TbufBalloonPmt::Description ballPmtDescription{
    .kindCaption = TbufBalloonPmt::KindCaption,
    .helpTopic = TbufBalloonPmt::HelpTopic,
    .fields = ballPmtFields,
    .defaults = ballPmtDefaultFields,
    .windowName = "calcBallPmt",
    .note = TBallPmtRecord::DefaultCaptions[TBallPmtRecord::lHelpText],
    .unmarkOnEdit = true,
    .command = "balloon",
    .solvedRank = 7};

} // namespace

const TbufBalloonPmt::Description& TbufBalloonPmt::Fields() {
    return ballPmtDescription;
}

void TbufBalloonPmt::Calculate() {
    TBallPmtRecord result = Record;
    // the unknown is kept before the equation solves, as the window marks it
    solved_ = equation_.SetInputs({.Term = 0,
                                   .DuePeriod = result.PeriodDue,
                                   .Amount = MoneyFromFloat(result.PV),
                                   .AnnualRate = static_cast<double>(RateFromFloat(result.Rate)),
                                   .Payment = MoneyFromFloat(result.Pmt),
                                   .BalloonAmount = MoneyFromFloat(result.FV),
                                   .PmtFreq = result.PYR,
                                   .CompFreq = result.CmpPYR,
                                   .Timing = result.PmtMthd});
    equation_.Calculate();
    guardedCalculation([&] {
        result.PV = MoneyToFloat(equation_.Amount());
        result.Rate = static_cast<float>(checkedFinite(equation_.AnnualRate()));
        result.PeriodDue = static_cast<std::int16_t>(equation_.DuePeriod());
        result.Pmt = MoneyToFloat(equation_.Payment());
        result.FV = MoneyToFloat(equation_.BalloonAmount());
        result.Interest = MoneyToFloat(equation_.TotalInterest());
    });
    Record = result;
}

} // namespace quorvant
