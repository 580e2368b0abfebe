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
    {.labelName = "lPV",
     .controlName = "oedPV",
     .kind = FieldKind::Money,
     .helpTopic = 6,
     .caption = rowCaption<R, R::lPV>,
     .value = &R::PV,
     .asteriskName = "lAsteriskPV",
     .solvedAs = buAmount,
     .option = "amount",
     .json = "amount",
     .jsonRank = 1},
    {.labelName = "lRate",
     .controlName = "oedRate",
     .kind = FieldKind::Rate,
     .helpTopic = 81,
     .caption = rowCaption<R, R::lRate>,
     .value = &R::Rate,
     .asteriskName = "lAsteriskRate",
     .solvedAs = buRate,
     .mask = "##.####",
     .option = "rate",
     .json = "rate",
     .jsonRank = 2},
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
    {.labelName = "lPmt",
     .controlName = "oedPmt",
     .kind = FieldKind::Money,
     .helpTopic = 271,
     .caption = rowCaption<R, R::lPmt>,
     .value = &R::Pmt,
     .asteriskName = "lAsteriskPmt",
     .solvedAs = buPayment,
     .option = "payment",
     .json = "payment",
     .jsonRank = 4},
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
    {.labelName = "lInterest",
     .controlName = "oedInterest",
     .kind = FieldKind::Result,
     .helpTopic = 0,
     .caption = rowCaption<R, R::lInterest>,
     .value = &R::Interest,
     .persisted = false,
     .copied = false,
     .json = "total_interest",
     .jsonRank = 6},
};

// The Local Defaults of the Options page.
const TFieldDef<D> ballPmtDefaultFields[] = {
    {.labelName = "lDefaultPmtMthd",
     .controlName = "cbxDefaultPmtMthd",
     .kind = FieldKind::List,
     .helpTopic = 17,
     .caption = rowCaption<D, 0>,
     .value = &D::PmtMthd,
     .list = PaymentMethodCaptions,
     .global = GlobalValue::PaymentMethod,
     .option = "timing"},
    {.labelName = "lDefaultCmpPYR",
     .controlName = "cbxDefaultCmpPYR",
     .kind = FieldKind::List,
     .helpTopic = 13,
     .caption = rowCaption<D, 1>,
     .value = &D::CmpPYR,
     .list = CompoundingCaptions,
     .listDefault = 6,
     .global = GlobalValue::Compounding,
     .option = "compounding"},
    {.labelName = "lDefaultPYR",
     .controlName = "cbxDefaultPYR",
     .kind = FieldKind::List,
     .helpTopic = 127,
     .caption = rowCaption<D, 2>,
     .value = &D::PYR,
     .list = PaymentPeriodCaptions,
     .listDefault = 5,
     .global = GlobalValue::PaymentPeriod,
     .option = "payment-period"},
    {.labelName = "lDefaultRate",
     .controlName = "oedDefaultRate",
     .kind = FieldKind::Rate,
     .helpTopic = 271,
     .caption = rowCaption<D, 3>,
     .value = &D::Rate,
     .mask = "##.####",
     .global = GlobalValue::AnnualRate,
     .option = "rate"},
};

const TbufBalloonPmt::Description ballPmtDescription{.kindCaption = TbufBalloonPmt::KindCaption,
                                                     .helpTopic = TbufBalloonPmt::HelpTopic,
                                                     .fields = ballPmtFields,
                                                     .defaults = ballPmtDefaultFields,
                                                     .command = "balloon",
                                                     .solvedRank = 7};

} // namespace

const TbufBalloonPmt::Description& TbufBalloonPmt::Fields() {
    return ballPmtDescription;
}

TbufBalloonPmt::TbufBalloonPmt() : TDescribedBuffer(ballPmtDescription) {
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
                                   .PmtFreq = codes::paymentFrequencyFromIndex(result.PYR.index),
                                   .CompFreq = codes::compoundingFromIndex(result.CmpPYR.index),
                                   .Timing = result.PmtMthd.index});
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
