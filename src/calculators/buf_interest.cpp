#include "calculators/buf_interest.h"

#include "calculators/date_picture.h"
#include "calculators/printer_font.h"
#include "calculators/record_persistence.h"
#include "calculators/weekday_name.h"
#include "core/equations/period_tables.h"
#include "core/foundation/finance_exception.h"
#include "core/foundation/float_guard.h"
#include "core/foundation/money.h"
#include "core/foundation/rounding.h"
#include "core/foundation/text_forms.h"
#include "core/foundation/text_helpers.h"
#include "core/foundation/typed_rate.h"
#include "reports/clipboard.h"
#include "reports/label_value_frame.h"
#include "storage/settings_store.h"

#include <limits>

namespace quorvant {

namespace {
// The record of the Compound/Simple Interest window that calculated last in this run.
const TInterestRecord* latestInterest = nullptr;

// Entries 3 and 4 of the rate-basis captions: "Actual/360", "Actual/365".
const std::array<std::string_view, 2> rateBasisItems{RateBasisCaptions[TbufInterest::Actual360],
                                                     RateBasisCaptions[TbufInterest::Actual365]};

TChoice rateBasisChoice(std::int32_t selected) {
    return TChoice(rateBasisItems, selected);
}

// A date moved by a number of days; BadDate beyond the calendar.
Date addDays(Date date, long long days) {
    if (!IsValidDate(date))
        return BadDate;
    const long long result = static_cast<long long>(date) + days;
    return result >= MinDate && result <= MaxDate ? static_cast<Date>(result) : BadDate;
}
} // namespace

TbufInterest::TbufInterest() {
    ResetRecord();
    ResetDefaultsRecord();
}

TbufInterest::~TbufInterest() {
    ReleaseLatestOfKind();
}

bool TbufInterest::HasLatestOfKind() const {
    return latestInterest != nullptr;
}
void TbufInterest::CopyInputsFromLatest() {
    if (latestInterest && latestInterest != &Record)
        CopyInputs(*latestInterest, Record);
}
void TbufInterest::BecomeLatestOfKind() {
    latestInterest = &Record;
}
void TbufInterest::ReleaseLatestOfKind() {
    if (latestInterest == &Record)
        latestInterest = nullptr;
}

std::string TbufInterest::DateText(Date date) const {
    return dateToText(date, DatePicture);
}

void TbufInterest::RefreshDayNames() {
    Record.StartDay = weekdayName(Record.StartDate);
    Record.EndDay = weekdayName(Record.EndDate);
}

Date TbufInterest::SetEndFromDays() {
    const Date end = addDays(Record.StartDate, Record.NumDays);
    if (end != BadDate)
        Record.EndDate = end;
    return end;
}

Date TbufInterest::SetStartFromDays() {
    const Date start = addDays(Record.EndDate, Record.NumDays);
    if (start != BadDate)
        Record.StartDate = start;
    return start;
}

std::int32_t TbufInterest::SetDaysFromDates() {
    if (IsValidDate(Record.StartDate) && IsValidDate(Record.EndDate))
        Record.NumDays = Record.EndDate - Record.StartDate;
    return Record.NumDays;
}

void TbufInterest::ResetRecord() {
    auto& r = Record;
    for (std::size_t i = 0; i < r.captions.size(); ++i)
        r.captions[i] = TInterestRecord::DefaultCaptions[i];
    r.PV = 0;
    r.NumDays = 0;
    r.Rate = 0;
    r.StartDate = CurrentDate();
    r.EndDate = r.StartDate;
    RefreshDayNames();
    r.CmpPYR = TChoice(CompoundingCaptions, 6);
    r.RateBasis = rateBasisChoice(0);
    r.Interest = 0;
    r.FV = 0;
    r.APY = 0;
    r.DailyRate = 0;
}

void TbufInterest::ResetDefaultsRecord() {
    auto& d = DefaultsRecord;
    for (std::size_t i = 0; i < d.captions.size(); ++i)
        d.captions[i] = TInterestDefaults::DefaultCaptions[i];
    d.CmpPYR = TChoice(CompoundingCaptions, 6);
    d.RateBasis = rateBasisChoice(0);
    d.Rate = 0;
    d.Start.reset();
}

void TbufInterest::LoadGlobalDefaults() {
    const GlobalDefaults& g = ProgramSettings().Globals();
    Record.CmpPYR.index = g.CompoundingPeriod;
    Record.RateBasis.index = g.RateBasis == Actual365 ? 1 : 0;
    Record.Rate = g.AnnualRate;
}

void TbufInterest::LoadLocalDefaults() {
    Record.CmpPYR.index = DefaultsRecord.CmpPYR.index;
    Record.RateBasis.index = DefaultsRecord.RateBasis.index;
    Record.Rate = DefaultsRecord.Rate;
}

void TbufInterest::CopyInputs(const TInterestRecord& source, TInterestRecord& target) {
    target.PV = source.PV;
    target.NumDays = source.NumDays;
    target.Rate = source.Rate;
    target.StartDay = source.StartDay;
    target.StartDate = source.StartDate;
    target.EndDay = source.EndDay;
    target.EndDate = source.EndDate;
    target.CmpPYR.index = source.CmpPYR.index;
    target.RateBasis.index = source.RateBasis.index;
    target.Interest = source.Interest;
    target.FV = source.FV;
    target.APY = source.APY;
    target.DailyRate = source.DailyRate;
}

void TbufInterest::ReadLastCalculation() {
    TStRegIniEx& store = ProgramSettings();
    store.SetCurrentKey(KindKey(KindCaption));
    auto& r = Record;
    const auto& c = r.captions;
    using R = TInterestRecord;
    r.PV = readMoney(store, c[R::lPV], r.PV);
    r.NumDays = store.ReadInteger(c[R::lNumDays], r.NumDays);
    r.Rate = readRate(store, c[R::lRate], r.Rate);
    r.StartDay = store.ReadString("Start Day", r.StartDay).substr(0, R::DayNameLength);
    const Date start = store.ReadInteger(c[R::lStartDate], r.StartDate);
    r.EndDay = store.ReadString("End Day", r.EndDay).substr(0, R::DayNameLength);
    const Date end = store.ReadInteger(c[R::lEndDate], r.EndDate);
    // a stored date outside the calendar keeps the current one
    if (IsValidDate(start))
        r.StartDate = start;
    if (IsValidDate(end))
        r.EndDate = end;
    readChoice(store, c[R::lCmpPYR], r.CmpPYR);
    readChoice(store, c[R::lRateBasis], r.RateBasis);
}

void TbufInterest::WriteLastCalculation() const {
    TStRegIniEx& store = ProgramSettings();
    store.SetCurrentKey(KindKey(KindCaption));
    const auto& r = Record;
    const auto& c = r.captions;
    using R = TInterestRecord;
    store.WriteFloat(c[R::lPV], r.PV);
    store.WriteInteger(c[R::lNumDays], r.NumDays);
    store.WriteFloat(c[R::lRate], r.Rate);
    store.WriteString("Start Day", r.StartDay);
    store.WriteInteger(c[R::lStartDate], r.StartDate);
    store.WriteString("End Day", r.EndDay);
    store.WriteInteger(c[R::lEndDate], r.EndDate);
    store.WriteInteger(c[R::lCmpPYR], r.CmpPYR.index);
    store.WriteInteger(c[R::lRateBasis], r.RateBasis.index);
    store.Flush();
}

void TbufInterest::ReadDefaults() {
    TStRegIniEx& store = ProgramSettings();
    store.SetCurrentKey(KindKey(KindCaption));
    auto& d = DefaultsRecord;
    const std::string p = "Default";
    d.Rate = readRate(store, p + d.captions[2], d.Rate);
    readChoice(store, p + d.captions[0], d.CmpPYR);
    readChoice(store, p + d.captions[1], d.RateBasis);
    readStartChoice(store, d.Start);
}

void TbufInterest::WriteDefaults() const {
    TStRegIniEx& store = ProgramSettings();
    store.SetCurrentKey(KindKey(KindCaption));
    const auto& d = DefaultsRecord;
    const std::string p = "Default";
    store.WriteFloat(p + d.captions[2], d.Rate);
    store.WriteInteger(p + d.captions[0], d.CmpPYR.index);
    store.WriteInteger(p + d.captions[1], d.RateBasis.index);
    writeStartChoice(store, d.Start);
    store.Flush();
}

void TbufInterest::Calculate() {
    TInterestRecord result = Record;
    // The yield divides by the amount and by the days: both are checked first.
    if (!(result.PV > 0))
        throw EFinanceException(405);
    if (result.NumDays == 0)
        throw EFinanceException(404);
    guardedCalculation([&] {
        const long double a0 = result.PV;
        const int n = result.NumDays;
        const long double R = RateFromFloat(result.Rate) / 100.0L;
        const int c = result.CmpPYR.index;
        const int m = CompPerYear(c);
        const int basis = result.RateBasis.index == 1 ? Actual365 : Actual360;
        const int D = DaysInYearOfBasis(basis);
        // the nominal rate compounded daily that matches R compounded m times a year
        const long double a = c >= 1 && c <= 10 ? TequRate::ConvertRate(365, m, R) : R;
        if (c == CompContinuous)
            fv_.FVContinuous(a0, a, static_cast<double>(static_cast<long double>(n) / D));
        else
            fv_.FVLumpSum(n, c == CompSimple, a0, static_cast<double>(a / D));
        // the future value is a whole cent: the interest is too
        result.Interest = static_cast<double>(RoundAtDigit(
            MoneyDecimals, checkedFinite(fv_.FV) - MoneyToExtended(MoneyFromFloat(a0))));
        result.FV = static_cast<double>(checkedFinite(fv_.FV));
        fv_.YearLength = 365;
        fv_.TermLength = n;
        result.APY = static_cast<float>(checkedFinite(fv_.EffectiveRate()));
        const long double daily =
            c == CompSimple ? R * 100 / D : TequRate::ConvertRate(1, m, R) / D * 100;
        result.DailyRate = static_cast<float>(checkedFinite(daily));
    });
    Record = result;
}

std::string TbufInterest::ClipboardText() const {
    const auto& r = Record;
    using R = TInterestRecord;
    auto caption = [&](int row) {
        return StripChar('&', r.captions[static_cast<std::size_t>(row)]);
    };
    std::string text = title_ + "\r\n\r\n";
    auto line = [&](const std::string& label, const std::string& value) {
        text += padRight(label, 34) + " " + value + "\r\n";
    };
    auto dateLine = [&](int row, const std::string& day, Date date) {
        text += padRight(caption(row), 24) + " " + padLeft(day, 15) + " " +
                padLeft(DateText(date), 10) + "\r\n";
    };
    line(caption(R::lPV), formatMoney(r.PV, 2, 16));
    line(caption(R::lNumDays), formatInteger(r.NumDays, 16));
    line(caption(R::lRate), formatNumber(r.Rate, 4, 16));
    dateLine(R::lStartDate, r.StartDay, r.StartDate);
    dateLine(R::lEndDate, r.EndDay, r.EndDate);
    line(caption(R::lCmpPYR), padLeft(r.CmpPYR.text(), 16));
    line(caption(R::lRateBasis), padLeft(r.RateBasis.text(), 16));
    line(r.captions[R::lInterest], formatMoney(r.Interest, 2, 16));
    line(r.captions[R::lFV], formatMoney(r.FV, 2, 16));
    line(r.captions[R::lAPY], formatNumber(r.APY, 4, 16));
    line(r.captions[R::lDailyRate], formatNumber(r.DailyRate, 6, 16));
    return text;
}

void TbufInterest::CopyToClipboard() const {
    putOnClipboard(ClipboardText());
}

void TbufInterest::PrintReport(TReportCanvas& canvas) const {
    const auto& r = Record;
    using R = TInterestRecord;
    const TReportFont font = reportFont();
    beginLabelValueReport(canvas, title_, font.name, font.size);
    auto label = [&](int row) {
        return padRight(StripChar('&', r.captions[static_cast<std::size_t>(row)]), 34);
    };
    auto dateLine = [&](int row, const std::string& day, Date date) {
        // caption and weekday name in the label column, the date as the value
        printLabelValue(canvas,
                        padRight(StripChar('&', r.captions[static_cast<std::size_t>(row)]), 25) +
                            " " + padLeft(day, 10),
                        padLeft(DateText(date), 10));
    };
    printLabelValue(canvas, label(R::lPV), formatMoney(r.PV, 2, 16));
    printLabelValue(canvas, label(R::lNumDays), formatInteger(r.NumDays, 16));
    printLabelValue(canvas, label(R::lRate), formatNumber(r.Rate, 4, 16));
    dateLine(R::lStartDate, r.StartDay, r.StartDate);
    dateLine(R::lEndDate, r.EndDay, r.EndDate);
    printLabelValue(canvas, label(R::lCmpPYR), r.CmpPYR.text());
    printLabelValue(canvas, label(R::lRateBasis), r.RateBasis.text());
    printLabelValue(canvas, padRight(r.captions[R::lInterest], 34), formatMoney(r.Interest, 2, 16));
    printLabelValue(canvas, padRight(r.captions[R::lFV], 34), formatMoney(r.FV, 2, 16));
    printLabelValue(canvas, padRight(r.captions[R::lAPY], 34), formatNumber(r.APY, 4, 16));
    printLabelValue(canvas, padRight(r.captions[R::lDailyRate], 34),
                    formatNumber(r.DailyRate, 6, 16));
}

} // namespace quorvant
