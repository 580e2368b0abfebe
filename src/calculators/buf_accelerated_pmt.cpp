#include "calculators/buf_accelerated_pmt.h"

#include "calculators/printer_font.h"
#include "calculators/record_persistence.h"
#include "core/equations/loan_exception.h"
#include "core/equations/period_tables.h"
#include "core/equations/tequ_rate.h"
#include "core/foundation/float_guard.h"
#include "core/foundation/rounding.h"
#include "core/foundation/text_forms.h"
#include "core/foundation/text_helpers.h"
#include "core/foundation/typed_rate.h"
#include "reports/clipboard.h"
#include "reports/label_value_frame.h"
#include "storage/settings_store.h"

namespace quorvant {

namespace {
// The record of the Accelerated Payment window that calculated last in this run.
const TAccPmtRecord* latestAccPmt = nullptr;
} // namespace

TbufAcceleratedPmt::TbufAcceleratedPmt() {
    ResetRecord();
    ResetDefaultsRecord();
}

TbufAcceleratedPmt::~TbufAcceleratedPmt() {
    ReleaseLatestOfKind();
}

bool TbufAcceleratedPmt::HasLatestOfKind() const {
    return latestAccPmt != nullptr;
}
void TbufAcceleratedPmt::CopyInputsFromLatest() {
    if (latestAccPmt && latestAccPmt != &Record)
        CopyInputs(*latestAccPmt, Record);
}
void TbufAcceleratedPmt::BecomeLatestOfKind() {
    latestAccPmt = &Record;
}
void TbufAcceleratedPmt::ReleaseLatestOfKind() {
    if (latestAccPmt == &Record)
        latestAccPmt = nullptr;
}

void TbufAcceleratedPmt::ResetRecord() {
    auto& r = Record;
    for (std::size_t i = 0; i < r.captions.size(); ++i)
        r.captions[i] = TAccPmtRecord::DefaultCaptions[i];
    r.IntSaved = 0;
    r.NewNumPmts = 0;
    r.AmortMthd = TChoice(AmortizingMethodCaptions, 0);
    r.PmtMthd = TChoice(PaymentMethodCaptions, 0);
    r.CmpPYR = TChoice(CompoundingCaptions, 6);
    r.PYR = TChoice(PaymentPeriodCaptions, 5);
    r.ExtraPd = 0;
    r.IncAfter = 0;
    r.Rate = 0;
    r.NumPmts = 0;
    r.PV = 0;
}

void TbufAcceleratedPmt::ResetDefaultsRecord() {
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

void TbufAcceleratedPmt::LoadGlobalDefaults() {
    const GlobalDefaults& g = ProgramSettings().Globals();
    Record.AmortMthd.index = g.AmortizingMethod;
    Record.PmtMthd.index = g.PaymentMethod;
    Record.CmpPYR.index = g.CompoundingPeriod;
    Record.PYR.index = g.PaymentPeriod;
    Record.Rate = g.AnnualRate;
}

void TbufAcceleratedPmt::LoadLocalDefaults() {
    Record.AmortMthd.index = DefaultsRecord.AmortMthd.index;
    Record.PmtMthd.index = DefaultsRecord.PmtMthd.index;
    Record.CmpPYR.index = DefaultsRecord.CmpPYR.index;
    Record.PYR.index = DefaultsRecord.PYR.index;
    Record.Rate = DefaultsRecord.Rate;
}

void TbufAcceleratedPmt::CopyInputs(const TAccPmtRecord& source, TAccPmtRecord& target) {
    target.IntSaved = source.IntSaved;
    target.NewNumPmts = source.NewNumPmts;
    target.AmortMthd.index = source.AmortMthd.index;
    target.PmtMthd.index = source.PmtMthd.index;
    target.CmpPYR.index = source.CmpPYR.index;
    target.PYR.index = source.PYR.index;
    target.ExtraPd = source.ExtraPd;
    target.IncAfter = source.IncAfter;
    target.Rate = source.Rate;
    target.NumPmts = source.NumPmts;
    target.PV = source.PV;
}

void TbufAcceleratedPmt::ReadLastCalculation() {
    TStRegIniEx& store = ProgramSettings();
    store.SetCurrentKey(KindKey(KindCaption));
    auto& r = Record;
    const auto& c = r.captions;
    using R = TAccPmtRecord;
    r.PV = readMoney(store, c[R::lPV], r.PV);
    r.NumPmts = readCount(store, c[R::lNumPmts], r.NumPmts);
    r.Rate = readRate(store, c[R::lRate], r.Rate);
    r.IncAfter = readCount(store, c[R::lIncAfter], r.IncAfter);
    r.ExtraPd = readMoney(store, c[R::lExtraPd], r.ExtraPd);
    readChoice(store, c[R::lPYR], r.PYR);
    readChoice(store, c[R::lCmpPYR], r.CmpPYR);
    readChoice(store, c[R::lPmtMthd], r.PmtMthd);
    readChoice(store, c[R::lAmortMthd], r.AmortMthd);
}

void TbufAcceleratedPmt::WriteLastCalculation() const {
    TStRegIniEx& store = ProgramSettings();
    store.SetCurrentKey(KindKey(KindCaption));
    const auto& r = Record;
    const auto& c = r.captions;
    using R = TAccPmtRecord;
    store.WriteFloat(c[R::lPV], r.PV);
    store.WriteInteger(c[R::lNumPmts], r.NumPmts);
    store.WriteFloat(c[R::lRate], r.Rate);
    store.WriteInteger(c[R::lIncAfter], r.IncAfter);
    store.WriteFloat(c[R::lExtraPd], r.ExtraPd);
    store.WriteInteger(c[R::lPYR], r.PYR.index);
    store.WriteInteger(c[R::lCmpPYR], r.CmpPYR.index);
    store.WriteInteger(c[R::lPmtMthd], r.PmtMthd.index);
    store.WriteInteger(c[R::lAmortMthd], r.AmortMthd.index);
    store.Flush();
}

void TbufAcceleratedPmt::ReadDefaults() {
    TStRegIniEx& store = ProgramSettings();
    store.SetCurrentKey(KindKey(KindCaption));
    readMethodDefaults(store, DefaultsRecord);
}

void TbufAcceleratedPmt::WriteDefaults() const {
    TStRegIniEx& store = ProgramSettings();
    store.SetCurrentKey(KindKey(KindCaption));
    writeMethodDefaults(store, DefaultsRecord);
    store.Flush();
}

void TbufAcceleratedPmt::Calculate() {
    const auto& r = Record;
    if (r.CmpPYR.index == CompContinuous || r.CmpPYR.index == CompSimple)
        throw ELoanException(710);
    std::int16_t periods = 0;
    double saved = 0;
    guardedCalculation([&] {
        const int freq = r.PYR.index + 1;
        const Money amount = MoneyFromFloat(r.PV);
        const AmortizingMethod method =
            equation_.SetInputs({.Term = r.NumPmts,
                                 .StartPeriod = r.IncAfter,
                                 .Method = codes::amortizingMethodFromIndex(r.AmortMthd.index),
                                 .Timing = r.PmtMthd.index,
                                 .CompFreq = codes::compoundingFromIndex(r.CmpPYR.index),
                                 .PmtFreq = codes::paymentFrequencyFromIndex(r.PYR.index),
                                 .Extra = MoneyFromFloat(r.ExtraPd),
                                 .AnnualRate = static_cast<double>(RateFromFloat(r.Rate)),
                                 .Amount = amount});
        equation_.Calculate();
        // A level payment that does not exceed one period's interest never
        // reduces the balance: the regular loan is never paid off.
        if (method == AmortizingMethod::Normal || method == AmortizingMethod::Canadian) {
            TequRate rates;
            const long double i = rates.PeriodicRate(freq, r.CmpPYR.index, equation_.Basis(),
                                                     RateFromFloat(r.Rate) / 100.0L);
            const long double payment = MoneyToExtended(equation_.RegularPayment());
            // in advance the first payment is made before any interest
            const long double owed = MoneyToExtended(amount) - (r.PmtMthd.index != 0 ? payment : 0);
            const long double interest = RoundAtDigit(MoneyDecimals, i * owed);
            if (payment <= interest)
                throw ELoanException(702);
        }
        periods = static_cast<std::int16_t>(equation_.PeriodsToPayOff());
        saved = MoneyToFloat(equation_.InterestSaved());
    });
    Record.NewNumPmts = periods;
    Record.IntSaved = saved;
}

std::string TbufAcceleratedPmt::ClipboardText() const {
    const auto& r = Record;
    using R = TAccPmtRecord;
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
    line(caption(R::lIncAfter), formatInteger(r.IncAfter, 9));
    line(caption(R::lExtraPd), formatMoney(r.ExtraPd, 2, 16));
    line(caption(R::lPYR), padLeft(r.PYR.text(), 16));
    line(caption(R::lCmpPYR), padLeft(r.CmpPYR.text(), 16));
    line(caption(R::lPmtMthd), padLeft(r.PmtMthd.text(), 16));
    line(caption(R::lAmortMthd), padLeft(r.AmortMthd.text(), 16));
    line(r.captions[R::lNewNumPmts], formatInteger(r.NewNumPmts, 16));
    line(r.captions[R::lIntSaved], formatMoney(r.IntSaved, 2, 16));
    return text;
}

void TbufAcceleratedPmt::CopyToClipboard() const {
    putOnClipboard(ClipboardText());
}

void TbufAcceleratedPmt::PrintReport(TReportCanvas& canvas) const {
    const auto& r = Record;
    using R = TAccPmtRecord;
    const TReportFont font = reportFont();
    beginLabelValueReport(canvas, title_, font.name, font.size);
    auto label = [&](int row) {
        return padRight(StripChar('&', r.captions[static_cast<std::size_t>(row)]), 24);
    };
    printLabelValue(canvas, label(R::lPV), formatMoney(r.PV, 2, 16));
    printLabelValue(canvas, label(R::lNumPmts), formatInteger(r.NumPmts, 16));
    printLabelValue(canvas, label(R::lRate), formatNumber(r.Rate, 4, 16));
    printLabelValue(canvas, label(R::lIncAfter), formatInteger(r.IncAfter, 16));
    printLabelValue(canvas, label(R::lExtraPd), formatMoney(r.ExtraPd, 2, 16));
    printLabelValue(canvas, label(R::lPYR), r.PYR.text());
    printLabelValue(canvas, label(R::lCmpPYR), r.CmpPYR.text());
    printLabelValue(canvas, label(R::lPmtMthd), r.PmtMthd.text());
    printLabelValue(canvas, label(R::lAmortMthd), r.AmortMthd.text());
    printLabelValue(canvas, label(R::lNewNumPmts), formatInteger(r.NewNumPmts, 16));
    printLabelValue(canvas, label(R::lIntSaved), formatMoney(r.IntSaved, 2, 16));
}

} // namespace quorvant
