#include "calculators/buf_remaining_balance.h"

#include "calculators/printer_font.h"
#include "calculators/record_persistence.h"
#include "core/engines/schedule_exception.h"
#include "core/engines/simple_schedule_factory.h"
#include "core/equations/period_tables.h"
#include "core/foundation/float_guard.h"
#include "core/foundation/text_forms.h"
#include "core/foundation/text_helpers.h"
#include "core/foundation/typed_rate.h"
#include "reports/clipboard.h"
#include "reports/label_value_frame.h"
#include "storage/settings_store.h"

namespace quorvant {

namespace {
// The record of the Remaining Balance window that calculated last in this run.
const TRemBalRecord* latestRemBal = nullptr;

constexpr int monthlyIndex = 5;    // payment periods: "Monthly"
constexpr int semiannualIndex = 9; // compounding periods: "Semiannually"
} // namespace

TbufRemainingBalance::TbufRemainingBalance() {
    ResetRecord();
    ResetDefaultsRecord();
}

TbufRemainingBalance::~TbufRemainingBalance() {
    ReleaseLatestOfKind();
}

bool TbufRemainingBalance::HasLatestOfKind() const {
    return latestRemBal != nullptr;
}
void TbufRemainingBalance::CopyInputsFromLatest() {
    if (latestRemBal && latestRemBal != &Record)
        CopyInputs(*latestRemBal, Record);
}
void TbufRemainingBalance::BecomeLatestOfKind() {
    latestRemBal = &Record;
}
void TbufRemainingBalance::ReleaseLatestOfKind() {
    if (latestRemBal == &Record)
        latestRemBal = nullptr;
}

void TbufRemainingBalance::ResetRecord() {
    auto& r = Record;
    for (std::size_t i = 0; i < r.captions.size(); ++i)
        r.captions[i] = TRemBalRecord::DefaultCaptions[i];
    // a result: the payment's caption without its question mark
    r.captions[TRemBalRecord::lPmt] = StripChar('?', r.captions[TRemBalRecord::lPmt]);
    r.PV = 0;
    r.NumPmts = 0;
    r.Rate = 0;
    r.PYR = TChoice(PaymentPeriodCaptions, 5);
    r.CmpPYR = TChoice(CompoundingCaptions, 6);
    r.PmtMthd = TChoice(PaymentMethodCaptions, 0);
    r.AmortMthd = TChoice(AmortizingMethodCaptions, 0);
    r.BalAfter = 0;
    r.FV = 0;
    r.Pmt = 0;
}

void TbufRemainingBalance::ResetDefaultsRecord() {
    auto& d = DefaultsRecord;
    for (std::size_t i = 0; i < d.captions.size(); ++i)
        d.captions[i] = TLoanDefaults::DefaultCaptions[i];
    d.AmortMthd = TChoice(AmortizingMethodCaptions, 0);
    d.PmtMthd = TChoice(PaymentMethodCaptions, 0);
    d.CmpPYR = TChoice(CompoundingCaptions, 6);
    d.PYR = TChoice(PaymentPeriodCaptions, 5);
    d.Rate = 0;
    d.Start.reset();
}

void TbufRemainingBalance::LoadGlobalDefaults() {
    const GlobalDefaults& g = ProgramSettings().Globals();
    Record.AmortMthd.index = g.AmortizingMethod;
    Record.PmtMthd.index = g.PaymentMethod;
    Record.CmpPYR.index = g.CompoundingPeriod;
    Record.PYR.index = g.PaymentPeriod;
    Record.Rate = g.AnnualRate;
}

void TbufRemainingBalance::LoadLocalDefaults() {
    Record.AmortMthd.index = DefaultsRecord.AmortMthd.index;
    Record.PmtMthd.index = DefaultsRecord.PmtMthd.index;
    Record.CmpPYR.index = DefaultsRecord.CmpPYR.index;
    Record.PYR.index = DefaultsRecord.PYR.index;
    Record.Rate = DefaultsRecord.Rate;
}

void TbufRemainingBalance::CopyInputs(const TRemBalRecord& source, TRemBalRecord& target) {
    target.PV = source.PV;
    target.NumPmts = source.NumPmts;
    target.Rate = source.Rate;
    target.PYR.index = source.PYR.index;
    target.CmpPYR.index = source.CmpPYR.index;
    target.PmtMthd.index = source.PmtMthd.index;
    target.AmortMthd.index = source.AmortMthd.index;
    target.BalAfter = source.BalAfter;
    target.FV = source.FV;
    target.Pmt = source.Pmt;
}

void TbufRemainingBalance::ReadLastCalculation() {
    TStRegIniEx& store = ProgramSettings();
    store.SetCurrentKey(KindKey(KindCaption));
    auto& r = Record;
    const auto& c = r.captions;
    using R = TRemBalRecord;
    r.PV = readMoney(store, c[R::lPV], r.PV);
    r.NumPmts = readCount(store, c[R::lNumPmts], r.NumPmts);
    r.Rate = readRate(store, c[R::lRate], r.Rate);
    r.BalAfter = readCount(store, c[R::lBalAfter], r.BalAfter);
    readChoice(store, c[R::lPYR], r.PYR);
    readChoice(store, c[R::lCmpPYR], r.CmpPYR);
    readChoice(store, c[R::lPmtMthd], r.PmtMthd);
    readChoice(store, c[R::lAmortMthd], r.AmortMthd);
}

void TbufRemainingBalance::WriteLastCalculation() const {
    TStRegIniEx& store = ProgramSettings();
    store.SetCurrentKey(KindKey(KindCaption));
    const auto& r = Record;
    const auto& c = r.captions;
    using R = TRemBalRecord;
    store.WriteFloat(c[R::lPV], r.PV);
    store.WriteInteger(c[R::lNumPmts], r.NumPmts);
    store.WriteFloat(c[R::lRate], r.Rate);
    store.WriteInteger(c[R::lBalAfter], r.BalAfter);
    store.WriteInteger(c[R::lPYR], r.PYR.index);
    store.WriteInteger(c[R::lCmpPYR], r.CmpPYR.index);
    store.WriteInteger(c[R::lPmtMthd], r.PmtMthd.index);
    store.WriteInteger(c[R::lAmortMthd], r.AmortMthd.index);
    store.Flush();
}

void TbufRemainingBalance::ReadDefaults() {
    TStRegIniEx& store = ProgramSettings();
    store.SetCurrentKey(KindKey(KindCaption));
    readMethodDefaults(store, DefaultsRecord);
}

void TbufRemainingBalance::WriteDefaults() const {
    TStRegIniEx& store = ProgramSettings();
    store.SetCurrentKey(KindKey(KindCaption));
    writeMethodDefaults(store, DefaultsRecord);
    store.Flush();
}

void TbufRemainingBalance::Calculate() {
    auto& r = Record;
    // 215 for "No Interest" and any other method without a simple engine
    const std::unique_ptr<TschSimpleBaseAmort> schedule = CreateSimpleSchedule(r.AmortMthd.index);
    int freq = r.PYR.index + 1;
    int comp = r.CmpPYR.index;
    if (codes::amortizingMethodFromIndex(r.AmortMthd.index) == AmortizingMethod::Canadian) {
        // the Canadian method: monthly payments compounded semiannually
        r.PYR.index = monthlyIndex;
        freq = monthlyIndex + 1;
        r.CmpPYR.index = semiannualIndex;
        comp = semiannualIndex;
    }
    const int n = r.NumPmts;
    const int k = r.BalAfter;
    guardedCalculation([&] {
        const long double rate =
            rateConverter_.PeriodicRate(freq, comp, rateBasis_, RateFromFloat(r.Rate) / 100.0L);
        // the payment is always the unknown: a zero amount, term or rate is 708
        loan_.SetInputs({.Term = n,
                         .Timing = r.PmtMthd.index,
                         .Amount = MoneyFromFloat(r.PV),
                         .Rate = static_cast<double>(rate),
                         .Payment = 0,
                         .Method = codes::amortizingMethodFromIndex(r.AmortMthd.index)});
        loan_.Calculate();
        r.Pmt = MoneyToFloat(loan_.Payment());
        schedule->SetLoan({.Term = static_cast<std::uint16_t>(n),
                           .PmtFreq = codes::paymentFrequencyFromCode(freq),
                           .Amount = r.PV,
                           .Payment = r.Pmt,
                           .AnnualRate = static_cast<float>(RateFromFloat(r.Rate) / 100.0L),
                           .CompFreq = codes::compoundingFromCode(comp),
                           .Method = codes::amortizingMethodFromIndex(r.AmortMthd.index),
                           .Timing = static_cast<std::uint8_t>(r.PmtMthd.index),
                           .RateBasisCode = codes::rateBasisFromCode(rateBasis_)});
        schedule->Calculate();
        if (k < 1 || k > n)
            throw EScheduleException(201);
        // a loan its payments pay off before the term owes nothing after that
        r.FV = k - 1 > schedule->LastIndex() ? 0.0 : schedule->BalanceAt(k - 1);
    });
}

std::string TbufRemainingBalance::ClipboardText() const {
    const auto& r = Record;
    using R = TRemBalRecord;
    auto caption = [&](int row) {
        return StripChar('&', r.captions[static_cast<std::size_t>(row)]);
    };
    std::string text = title_ + "\r\n\r\n";
    auto line = [&](const std::string& label, const std::string& value) {
        text += labelValueLine(label, value) + "\r\n";
    };
    line(caption(R::lPV), formatMoney(r.PV, 2, 16));
    line(caption(R::lNumPmts), formatInteger(r.NumPmts, 16));
    line(caption(R::lRate), formatNumber(r.Rate, 2, 16));
    text += padRight(caption(R::lBalAfter), 28) + " " + formatInteger(r.BalAfter, 12) + "\r\n";
    line(caption(R::lPYR), padLeft(r.PYR.text(), 16));
    line(caption(R::lCmpPYR), padLeft(r.CmpPYR.text(), 16));
    line(caption(R::lPmtMthd), padLeft(r.PmtMthd.text(), 16));
    line(caption(R::lAmortMthd), padLeft(r.AmortMthd.text(), 16));
    line(r.captions[R::lFV], formatMoney(r.FV, 2, 16));
    line(caption(R::lPmt), formatMoney(r.Pmt, 2, 16));
    return text;
}

void TbufRemainingBalance::CopyToClipboard() const {
    putOnClipboard(ClipboardText());
}

void TbufRemainingBalance::PrintReport(TReportCanvas& canvas) const {
    const auto& r = Record;
    using R = TRemBalRecord;
    const TReportFont font = reportFont();
    beginLabelValueReport(canvas, title_, font.name, font.size);
    auto label = [&](int row, int width = 24) {
        return padRight(StripChar('&', r.captions[static_cast<std::size_t>(row)]), width);
    };
    printLabelValue(canvas, label(R::lPV), formatMoney(r.PV, 2, 16));
    printLabelValue(canvas, label(R::lNumPmts), formatInteger(r.NumPmts, 16));
    printLabelValue(canvas, label(R::lRate), formatNumber(r.Rate, 4, 16));
    printLabelValue(canvas, label(R::lBalAfter, 28), formatInteger(r.BalAfter, 12));
    printLabelValue(canvas, label(R::lPYR), r.PYR.text());
    printLabelValue(canvas, label(R::lCmpPYR), r.CmpPYR.text());
    printLabelValue(canvas, label(R::lPmtMthd), r.PmtMthd.text());
    printLabelValue(canvas, label(R::lAmortMthd), r.AmortMthd.text());
    printLabelValue(canvas, padRight(r.captions[R::lFV], 24), formatMoney(r.FV, 2, 16));
    printLabelValue(canvas, label(R::lPmt), formatMoney(r.Pmt, 2, 16));
}

} // namespace quorvant
