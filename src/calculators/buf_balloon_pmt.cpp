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
    {.labelName = "lPeriodDue",
     .controlName = "oedPeriodDue",
     .kind = FieldKind::Count,
     .helpTopic = 88,
     .caption = rowCaption<R, R::lPeriodDue>,
     .value = &R::PeriodDue,
     .asteriskName = "lAsteriskPeriodDue",
     .solvedAs = buDuePeriod,
     .mask = "ii,iii",
     .clipboard = {.width = 12, .labelWidth = 28},
     .report = {.width = 12, .labelWidth = 28},
     .option = "due-period",
     .json = "due_period",
     .jsonRank = 3},
    solvedAs(paymentField(&R::Pmt, rowCaption<R, R::lPmt>, 271, 4), "lAsteriskPmt", buPayment),
    {.labelName = "lFV",
     .controlName = "oedFV",
     .kind = FieldKind::Money,
     .helpTopic = 86,
     .caption = rowCaption<R, R::lFV>,
     .value = &R::FV,
     .asteriskName = "lAsteriskFV",
     .solvedAs = buBalloon,
     .option = "balloon",
     .json = "balloon",
     .jsonRank = 5},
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

TbufBalloonPmt::TbufBalloonPmt(TSession* session) : TDescribedBuffer(ballPmtDescription, session) {
    ResetRecord();
    ResetDefaultsRecord();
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
