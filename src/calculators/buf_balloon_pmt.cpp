#include "calculators/buf_balloon_pmt.h"

#include "calculators/printer_font.h"
#include "calculators/record_persistence.h"
#include "core/foundation/float_guard.h"
#include "core/foundation/text_forms.h"
#include "core/foundation/text_helpers.h"
#include "core/foundation/typed_rate.h"
#include "reports/clipboard.h"
#include "reports/label_value_frame.h"
#include "storage/settings_store.h"

namespace quorvant {

namespace {
// The record of the Balloon Payment window that calculated last in this run.
const TBallPmtRecord* latestBallPmt = nullptr;
} // namespace

TbufBalloonPmt::TbufBalloonPmt() {
    ResetRecord();
    ResetDefaultsRecord();
}

TbufBalloonPmt::~TbufBalloonPmt() {
    ReleaseLatestOfKind();
}

bool TbufBalloonPmt::HasLatestOfKind() const {
    return latestBallPmt != nullptr;
}
void TbufBalloonPmt::CopyInputsFromLatest() {
    if (latestBallPmt && latestBallPmt != &Record)
        CopyInputs(*latestBallPmt, Record);
}
void TbufBalloonPmt::BecomeLatestOfKind() {
    latestBallPmt = &Record;
}
void TbufBalloonPmt::ReleaseLatestOfKind() {
    if (latestBallPmt == &Record)
        latestBallPmt = nullptr;
}

void TbufBalloonPmt::ResetRecord() {
    auto& r = Record;
    for (std::size_t i = 0; i < r.captions.size(); ++i)
        r.captions[i] = TBallPmtRecord::DefaultCaptions[i];
    r.PV = 0;
    r.Rate = 0;
    r.PeriodDue = 0;
    r.Pmt = 0;
    r.FV = 0;
    r.PYR = TChoice(PaymentPeriodCaptions, 5);
    r.CmpPYR = TChoice(CompoundingCaptions, 6);
    r.PmtMthd = TChoice(PaymentMethodCaptions, 0);
    r.Interest = 0;
}

void TbufBalloonPmt::ResetDefaultsRecord() {
    auto& d = DefaultsRecord;
    d.Start.reset();
    for (std::size_t i = 0; i < d.captions.size(); ++i)
        d.captions[i] = TBallPmtDefaults::DefaultCaptions[i];
    d.PmtMthd = TChoice(PaymentMethodCaptions, 0);
    d.CmpPYR = TChoice(CompoundingCaptions, 6);
    d.PYR = TChoice(PaymentPeriodCaptions, 5);
    d.Rate = 0;
}

void TbufBalloonPmt::LoadGlobalDefaults() {
    const GlobalDefaults& g = ProgramSettings().Globals();
    Record.PmtMthd.index = g.PaymentMethod;
    Record.CmpPYR.index = g.CompoundingPeriod;
    Record.PYR.index = g.PaymentPeriod;
    Record.Rate = g.AnnualRate;
}

void TbufBalloonPmt::LoadLocalDefaults() {
    Record.PmtMthd.index = DefaultsRecord.PmtMthd.index;
    Record.CmpPYR.index = DefaultsRecord.CmpPYR.index;
    Record.PYR.index = DefaultsRecord.PYR.index;
    Record.Rate = DefaultsRecord.Rate;
}

void TbufBalloonPmt::CopyInputs(const TBallPmtRecord& source, TBallPmtRecord& target) {
    target.PV = source.PV;
    target.Rate = source.Rate;
    target.PeriodDue = source.PeriodDue;
    target.Pmt = source.Pmt;
    target.FV = source.FV;
    target.PYR.index = source.PYR.index;
    target.CmpPYR.index = source.CmpPYR.index;
    target.PmtMthd.index = source.PmtMthd.index;
}

void TbufBalloonPmt::ReadLastCalculation() {
    TStRegIniEx& store = ProgramSettings();
    store.SetCurrentKey(KindKey(KindCaption));
    auto& r = Record;
    const auto& c = r.captions;
    using R = TBallPmtRecord;
    r.PV = readMoney(store, c[R::lPV], r.PV);
    r.Rate = readRate(store, c[R::lRate], r.Rate);
    r.PeriodDue = readCount(store, c[R::lPeriodDue], r.PeriodDue);
    readChoice(store, c[R::lPYR], r.PYR);
    readChoice(store, c[R::lCmpPYR], r.CmpPYR);
    readChoice(store, c[R::lPmtMthd], r.PmtMthd);
    r.Pmt = readMoney(store, c[R::lPmt], r.Pmt);
    r.FV = readMoney(store, c[R::lFV], r.FV);
}

void TbufBalloonPmt::WriteLastCalculation() const {
    TStRegIniEx& store = ProgramSettings();
    store.SetCurrentKey(KindKey(KindCaption));
    const auto& r = Record;
    const auto& c = r.captions;
    using R = TBallPmtRecord;
    store.WriteFloat(c[R::lPV], r.PV);
    store.WriteFloat(c[R::lRate], r.Rate);
    store.WriteInteger(c[R::lPeriodDue], r.PeriodDue);
    store.WriteInteger(c[R::lPYR], r.PYR.index);
    store.WriteInteger(c[R::lCmpPYR], r.CmpPYR.index);
    store.WriteInteger(c[R::lPmtMthd], r.PmtMthd.index);
    store.WriteFloat(c[R::lPmt], r.Pmt);
    store.WriteFloat(c[R::lFV], r.FV);
    store.Flush();
}

void TbufBalloonPmt::ReadDefaults() {
    TStRegIniEx& store = ProgramSettings();
    store.SetCurrentKey(KindKey(KindCaption));
    auto& d = DefaultsRecord;
    const std::string p = "Default";
    d.Rate = readRate(store, p + d.captions[3], d.Rate);
    readChoice(store, p + d.captions[2], d.PYR);
    readChoice(store, p + d.captions[1], d.CmpPYR);
    readChoice(store, p + d.captions[0], d.PmtMthd);
    readStartChoice(store, d.Start);
}

void TbufBalloonPmt::WriteDefaults() const {
    TStRegIniEx& store = ProgramSettings();
    store.SetCurrentKey(KindKey(KindCaption));
    const auto& d = DefaultsRecord;
    const std::string p = "Default";
    store.WriteFloat(p + d.captions[3], d.Rate);
    store.WriteInteger(p + d.captions[2], d.PYR.index);
    store.WriteInteger(p + d.captions[1], d.CmpPYR.index);
    store.WriteInteger(p + d.captions[0], d.PmtMthd.index);
    writeStartChoice(store, d.Start);
    store.Flush();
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

std::string TbufBalloonPmt::ClipboardText() const {
    const auto& r = Record;
    using R = TBallPmtRecord;
    auto caption = [&](int row) {
        return StripChar('&', r.captions[static_cast<std::size_t>(row)]);
    };
    std::string text = title_ + "\r\n\r\n";
    auto line = [&](int row, const std::string& value) {
        text += labelValueLine(caption(row), value) + "\r\n";
    };
    line(R::lPV, formatMoney(r.PV, 2, 16));
    line(R::lRate, formatNumber(r.Rate, 2, 16));
    text += padRight(caption(R::lPeriodDue), 28) + " " + formatInteger(r.PeriodDue, 12) + "\r\n";
    line(R::lPmt, formatMoney(r.Pmt, 2, 16));
    line(R::lFV, formatMoney(r.FV, 2, 16));
    line(R::lPYR, padLeft(r.PYR.text(), 16));
    line(R::lCmpPYR, padLeft(r.CmpPYR.text(), 16));
    line(R::lPmtMthd, padLeft(r.PmtMthd.text(), 16));
    line(R::lInterest, formatMoney(r.Interest, 2, 16));
    return text;
}

void TbufBalloonPmt::CopyToClipboard() const {
    putOnClipboard(ClipboardText());
}

void TbufBalloonPmt::PrintReport(TReportCanvas& canvas) const {
    const auto& r = Record;
    using R = TBallPmtRecord;
    const TReportFont font = reportFont();
    beginLabelValueReport(canvas, title_, font.name, font.size);
    auto label = [&](int row, int width = 24) {
        return padRight(StripChar('&', r.captions[static_cast<std::size_t>(row)]), width);
    };
    printLabelValue(canvas, label(R::lPV), formatMoney(r.PV, 2, 16));
    printLabelValue(canvas, label(R::lRate), formatNumber(r.Rate, 4, 16));
    printLabelValue(canvas, label(R::lPeriodDue, 28), formatInteger(r.PeriodDue, 12));
    printLabelValue(canvas, label(R::lPmt), formatMoney(r.Pmt, 2, 16));
    printLabelValue(canvas, label(R::lFV), formatMoney(r.FV, 2, 16));
    printLabelValue(canvas, label(R::lPYR), r.PYR.text());
    printLabelValue(canvas, label(R::lCmpPYR), r.CmpPYR.text());
    printLabelValue(canvas, label(R::lPmtMthd), r.PmtMthd.text());
    printLabelValue(canvas, label(R::lInterest), formatMoney(r.Interest, 2, 16));
}

} // namespace quorvant
