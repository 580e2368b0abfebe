#include "calculators/buf_loan.h"

#include "core/engines/simple_schedule_factory.h"

#include "calculators/printer_font.h"
#include "calculators/record_persistence.h"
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
// The record of the Loan window that calculated last in this run.
const TLoanRecord* latestLoan = nullptr;

constexpr int monthlyIndex = 5;    // payment periods: "Monthly"
constexpr int semiannualIndex = 9; // compounding periods: "Semiannually"
} // namespace

TbufLoan::TbufLoan() {
    ResetRecord();
    ResetDefaultsRecord();
}

TbufLoan::~TbufLoan() {
    ReleaseLatestOfKind();
}

bool TbufLoan::HasLatestOfKind() const {
    return latestLoan != nullptr;
}
void TbufLoan::CopyInputsFromLatest() {
    if (latestLoan && latestLoan != &Record)
        CopyInputs(*latestLoan, Record);
}
void TbufLoan::BecomeLatestOfKind() {
    latestLoan = &Record;
}
void TbufLoan::ReleaseLatestOfKind() {
    if (latestLoan == &Record)
        latestLoan = nullptr;
}

void TbufLoan::ResetRecord() {
    auto& r = Record;
    for (std::size_t i = 0; i < r.captions.size(); ++i)
        r.captions[i] = TLoanRecord::DefaultCaptions[i];
    r.PV = 0;
    r.NumPmts = 0;
    r.Rate = 0;
    r.Pmt = 0;
    r.PYR = TChoice(PaymentPeriodCaptions, 5);
    r.CmpPYR = TChoice(CompoundingCaptions, 6);
    r.PmtMthd = TChoice(PaymentMethodCaptions, 0);
    r.AmortMthd = TChoice(AmortizingMethodCaptions, 0);
    r.Interest = 0;
}

void TbufLoan::ResetDefaultsRecord() {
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

void TbufLoan::LoadGlobalDefaults() {
    const GlobalDefaults& g = ProgramSettings().Globals();
    Record.AmortMthd.index = g.AmortizingMethod;
    Record.PmtMthd.index = g.PaymentMethod;
    Record.CmpPYR.index = g.CompoundingPeriod;
    Record.PYR.index = g.PaymentPeriod;
    Record.Rate = g.AnnualRate;
}

void TbufLoan::ReadLastCalculation() {
    TStRegIniEx& store = ProgramSettings();
    store.SetCurrentKey(KindKey(KindCaption));
    auto& r = Record;
    const auto& c = r.captions;
    r.PV = readMoney(store, c[TLoanRecord::lPV], r.PV);
    r.NumPmts = readCount(store, c[TLoanRecord::lNumPmts], r.NumPmts);
    r.Rate = readRate(store, c[TLoanRecord::lRate], r.Rate);
    r.Pmt = readMoney(store, c[TLoanRecord::lPmt], r.Pmt);
    readChoice(store, c[TLoanRecord::lPYR], r.PYR);
    readChoice(store, c[TLoanRecord::lCmpPYR], r.CmpPYR);
    readChoice(store, c[TLoanRecord::lPmtMthd], r.PmtMthd);
    readChoice(store, c[TLoanRecord::lAmortMthd], r.AmortMthd);
}

void TbufLoan::WriteLastCalculation() const {
    TStRegIniEx& store = ProgramSettings();
    store.SetCurrentKey(KindKey(KindCaption));
    const auto& r = Record;
    const auto& c = r.captions;
    store.WriteFloat(c[TLoanRecord::lPV], r.PV);
    store.WriteInteger(c[TLoanRecord::lNumPmts], r.NumPmts);
    store.WriteFloat(c[TLoanRecord::lRate], r.Rate);
    store.WriteFloat(c[TLoanRecord::lPmt], r.Pmt);
    store.WriteInteger(c[TLoanRecord::lPYR], r.PYR.index);
    store.WriteInteger(c[TLoanRecord::lCmpPYR], r.CmpPYR.index);
    store.WriteInteger(c[TLoanRecord::lPmtMthd], r.PmtMthd.index);
    store.WriteInteger(c[TLoanRecord::lAmortMthd], r.AmortMthd.index);
    store.Flush();
}

void TbufLoan::ReadDefaults() {
    TStRegIniEx& store = ProgramSettings();
    store.SetCurrentKey(KindKey(KindCaption));
    auto& d = DefaultsRecord;
    const std::string p = "Default";
    d.Rate = readRate(store, p + d.captions[4], d.Rate);
    readChoice(store, p + d.captions[3], d.PYR);
    readChoice(store, p + d.captions[2], d.CmpPYR);
    readChoice(store, p + d.captions[1], d.PmtMthd);
    readChoice(store, p + d.captions[0], d.AmortMthd);
    readStartChoice(store, d.Start);
}

void TbufLoan::WriteDefaults() const {
    TStRegIniEx& store = ProgramSettings();
    store.SetCurrentKey(KindKey(KindCaption));
    const auto& d = DefaultsRecord;
    const std::string p = "Default";
    store.WriteFloat(p + d.captions[4], d.Rate);
    store.WriteInteger(p + d.captions[3], d.PYR.index);
    store.WriteInteger(p + d.captions[2], d.CmpPYR.index);
    store.WriteInteger(p + d.captions[1], d.PmtMthd.index);
    store.WriteInteger(p + d.captions[0], d.AmortMthd.index);
    writeStartChoice(store, d.Start);
    store.Flush();
}

void TbufLoan::LoadLocalDefaults() {
    Record.AmortMthd.index = DefaultsRecord.AmortMthd.index;
    Record.PmtMthd.index = DefaultsRecord.PmtMthd.index;
    Record.CmpPYR.index = DefaultsRecord.CmpPYR.index;
    Record.PYR.index = DefaultsRecord.PYR.index;
    Record.Rate = DefaultsRecord.Rate;
}

void TbufLoan::CopyInputs(const TLoanRecord& source, TLoanRecord& target) {
    target.PV = source.PV;
    target.NumPmts = source.NumPmts;
    target.Rate = source.Rate;
    target.Pmt = source.Pmt;
    target.PYR.index = source.PYR.index;
    target.CmpPYR.index = source.CmpPYR.index;
    target.PmtMthd.index = source.PmtMthd.index;
    target.AmortMthd.index = source.AmortMthd.index;
    target.Interest = source.Interest;
}

void TbufLoan::Calculate() {
    // The results land in the record only when every step succeeded; the
    // captions and item lists never change, so only the values are kept aside.
    const TLoanRecord& in = Record;
    struct {
        double PV, Pmt, Interest;
        std::int16_t NumPmts;
        float Rate;
        int PYR, CmpPYR;
    } out{in.PV, in.Pmt, in.Interest, in.NumPmts, in.Rate, in.PYR.index, in.CmpPYR.index};
    if (codes::amortizingMethodFromIndex(in.AmortMthd.index) == AmortizingMethod::Canadian) {
        // the Canadian method: monthly payments compounded semiannually, as
        // the schedule and the Remaining Balance calculator have it
        out.PYR = monthlyIndex;
        out.CmpPYR = semiannualIndex;
    }
    try {
        // one floating guard for the conversions and the loan equation
        guardedCalculation([&] {
            const int freq = out.PYR + 1;
            const int comp = out.CmpPYR == CompSimple ? freq : out.CmpPYR;
            const long double annualRate = RateFromFloat(in.Rate) / 100.0L;
            const long double r = rateConverter_.PeriodicRate(freq, comp, rateBasis_, annualRate);
            SetInputs({.Term = in.NumPmts,
                       .Timing = in.PmtMthd.index,
                       .Amount = MoneyFromFloat(in.PV),
                       .Rate = static_cast<double>(r),
                       .Payment = MoneyFromFloat(in.Pmt),
                       .Method = codes::amortizingMethodFromIndex(in.AmortMthd.index)});
            TequLoan::CalculateUnguarded();
            out.PV = MoneyToFloat(Amount());
            out.NumPmts = static_cast<std::int16_t>(Term());
            if (Unknown() == luRate) {
                const int p = PeriodsPerYear(freq);
                const int c = CompPerYear(comp);
                const long double rate = Rate();
                const long double annual = c > 0 ? TequRate::ConvertRateBack(p, c, rate * p) * 100
                                                 : TequRate::ConvertRateBack(p, c, rate) * 100 * p;
                out.Rate = static_cast<float>(checkedFinite(annual));
            }
            out.Pmt = MoneyToFloat(Payment());
            out.Interest = MoneyToFloat(
                settledInterest(freq, comp, out.Rate, in.PmtMthd.index, in.AmortMthd.index));
        });
    } catch (...) {
        Invalidate();
        throw;
    }
    Record.PV = out.PV;
    Record.Pmt = out.Pmt;
    Record.Interest = out.Interest;
    Record.NumPmts = out.NumPmts;
    Record.Rate = out.Rate;
    Record.PYR.index = out.PYR;
    Record.CmpPYR.index = out.CmpPYR;
}

Money TbufLoan::settledInterest(int freq, int comp, float rate, int timing, int method) {
    // The interest of the loan is that of its schedule, the last payment
    // settling what is left: the figure the schedule, Remaining Balance and
    // Accelerated Payment show for the same loan.
    if (codes::amortizingMethodFromIndex(method) == AmortizingMethod::NoInterest)
        return 0;
    auto& schedule = schedules_[static_cast<std::size_t>(method)];
    if (!schedule)
        schedule = CreateSimpleSchedule(method);
    schedule->SetLoan({.Term = static_cast<std::uint16_t>(Term()),
                       .PmtFreq = codes::paymentFrequencyFromCode(freq),
                       .Amount = MoneyToFloat(Amount()),
                       .Payment = MoneyToFloat(Payment()),
                       .AnnualRate = static_cast<float>(RateFromFloat(rate) / 100.0L),
                       .CompFreq = codes::compoundingFromCode(comp),
                       .Method = codes::amortizingMethodFromIndex(method),
                       .Timing = static_cast<std::uint8_t>(timing),
                       .RateBasisCode = codes::rateBasisFromCode(rateBasis_)});
    return schedule->SettledInterest();
}

std::string TbufLoan::ClipboardText() const {
    const auto& r = Record;
    auto caption = [&](int row) {
        return StripChar('&', r.captions[static_cast<std::size_t>(row)]);
    };
    std::string text = title_ + "\r\n\r\n";
    auto line = [&](int row, const std::string& value) {
        text += labelValueLine(caption(row), value) + "\r\n";
    };
    line(TLoanRecord::lPV, formatMoney(r.PV, 2, 16));
    line(TLoanRecord::lNumPmts, formatInteger(r.NumPmts, 16));
    line(TLoanRecord::lRate, formatNumber(r.Rate, 2, 16));
    line(TLoanRecord::lPmt, formatMoney(r.Pmt, 2, 16));
    line(TLoanRecord::lPYR, padLeft(r.PYR.text(), 16));
    line(TLoanRecord::lCmpPYR, padLeft(r.CmpPYR.text(), 16));
    line(TLoanRecord::lPmtMthd, padLeft(r.PmtMthd.text(), 16));
    line(TLoanRecord::lAmortMthd, padLeft(r.AmortMthd.text(), 16));
    text +=
        labelValueLine(r.captions[TLoanRecord::lInterest], formatMoney(r.Interest, 2, 16)) + "\r\n";
    return text;
}

void TbufLoan::CopyToClipboard() const {
    putOnClipboard(ClipboardText());
}

void TbufLoan::PrintReport(TReportCanvas& canvas) const {
    const auto& r = Record;
    const TReportFont font = reportFont();
    beginLabelValueReport(canvas, title_, font.name, font.size);
    auto label = [&](int row) {
        return padRight(StripChar('&', r.captions[static_cast<std::size_t>(row)]), 24);
    };
    printLabelValue(canvas, label(TLoanRecord::lPV), formatMoney(r.PV, 2, 16));
    printLabelValue(canvas, label(TLoanRecord::lNumPmts), formatInteger(r.NumPmts, 16));
    printLabelValue(canvas, label(TLoanRecord::lRate), formatNumber(r.Rate, 4, 16));
    printLabelValue(canvas, label(TLoanRecord::lPmt), formatMoney(r.Pmt, 2, 16));
    printLabelValue(canvas, label(TLoanRecord::lPYR), r.PYR.text());
    printLabelValue(canvas, label(TLoanRecord::lCmpPYR), r.CmpPYR.text());
    printLabelValue(canvas, label(TLoanRecord::lPmtMthd), r.PmtMthd.text());
    printLabelValue(canvas, label(TLoanRecord::lAmortMthd), r.AmortMthd.text());
    printLabelValue(canvas, padRight(r.captions[TLoanRecord::lInterest], 24),
                    formatMoney(r.Interest, 2, 16));
}

} // namespace quorvant
