#include "calculators/buf_interest.h"

#include "calculators/common_fields.h"

#include "calculators/date_picture.h"
#include "calculators/weekday_name.h"
#include "core/equations/period_tables.h"
#include "core/foundation/finance_exception.h"
#include "core/foundation/float_guard.h"
#include "core/foundation/money.h"
#include "core/foundation/rounding.h"
#include "core/foundation/typed_rate.h"
#include "storage/settings_store.h"

#include <limits>

namespace quorvant {

namespace {
// A date moved by a number of days; BadDate beyond the calendar.
Date addDays(Date date, long long days) {
    if (!IsValidDate(date))
        return BadDate;
    const long long result = static_cast<long long>(date) + days;
    return result >= MinDate && result <= MaxDate ? static_cast<Date>(result) : BadDate;
}

using R = TInterestRecord;
using D = TInterestDefaults;

// The Calculator page, in screen order. The rates, the days and the results
// keep their own masks whatever the locale.
const TFieldDef<R> interestFields[] = {
    amountField(&R::PV, rowCaption<R, R::lPV>, 8),
    linked(masked(inputField<R>({"lNumDays", "oedNumDays", "days", "days"}, FieldKind::Days, 38,
                                rowCaption<R, R::lNumDays>, &R::NumDays, 5),
                  "iii,iii"),
           TermLink::Days),
    withClipboard(masked(rateField(&R::Rate, rowCaption<R, R::lRate>, 9, 9), "##.####"), 4),
    linked(inputField<R>({"lStartDate", "oedStartDate", "start", "start"}, FieldKind::Date, 40,
                         rowCaption<R, R::lStartDate>, &R::StartDate, 6),
           TermLink::Start, &R::StartDay, "StartDay"),
    linked(inputField<R>({"lEndDate", "oedEndDate", "end", "end"}, FieldKind::Date, 42,
                         rowCaption<R, R::lEndDate>, &R::EndDate, 7),
           TermLink::End, &R::EndDay, "EndDay"),
    compoundingField(&R::CmpPYR, rowCaption<R, R::lCmpPYR>, 10),
    inputField<R>({"lRateBasis", "cbxRateBasis", "basis", "basis"}, FieldKind::List, 44,
                  rowCaption<R, R::lRateBasis>, &R::RateBasis, 11),
    resultField("lInterest", "oedInterest", &R::Interest, rowCaption<R, R::lInterest>, "interest",
                1),
    resultField("lFV", "oedFV", &R::FV, rowCaption<R, R::lFV>, "future_value", 2),
    withClipboard(
        masked(resultField("lAPY", "oedAPY", &R::APY, rowCaption<R, R::lAPY>, "apy", 3), "##.####"),
        4),
    withReport(withClipboard(masked(resultField("lDailyRate", "oedDailyRate", &R::DailyRate,
                                                rowCaption<R, R::lDailyRate>, "daily_rate", 4),
                                    "##.######"),
                             6),
               6),
};

// The Local Defaults of the Options page.
const TFieldDef<D> interestDefaultFields[] = {
    defaultOf(compoundingField(&D::CmpPYR, rowCaption<D, 0>, 0), "lDefaultCmpPYR",
              "cbxDefaultCmpPYR", GlobalValue::Compounding),
    inputField<D>({"lDefaultRateBasis", "cbxDefaultRateBasis", "basis"}, FieldKind::List, 44,
                  rowCaption<D, 1>, &D::RateBasis, 0),
    defaultOf(masked(rateField(&D::Rate, rowCaption<D, 2>, 9, 0), "##.####"), "lDefaultRate",
              "oedDefaultRate", GlobalValue::AnnualRate),
};

const TbufInterest::Description interestDescription{.kindCaption = TbufInterest::KindCaption,
                                                    .helpTopic = TbufInterest::HelpTopic,
                                                    .fields = interestFields,
                                                    .defaults = interestDefaultFields,
                                                    .clipboardLabelWidth = 34,
                                                    .reportLabelWidth = 34,
                                                    .windowName = "calcInterest",
                                                    .command = "interest"};

} // namespace

const TbufInterest::Description& TbufInterest::Fields() {
    return interestDescription;
}

std::string TbufInterest::DateText(Date date) const {
    return dateToText(date, DatePicture);
}

double TbufInterest::ReportCentreLine() const {
    // "Paper Width" is read at start and never written; a width that is not
    // a sensible page keeps the usual centre line
    if (!Session().HasSettings())
        return ReportCentre;
    const double width = Session().Settings().PaperWidth();
    return width >= 2 && width <= 40 ? width / 2 : ReportCentre;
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

std::string TbufInterest::TermStatus() const {
    if (Record.NumDays >= 0)
        return {};
    const std::string days = std::to_string(-static_cast<long long>(Record.NumDays));
    return "The term runs backwards: " + days + " days from the End Date back to the " +
           "Start Date, so the interest is negative.";
}

void TbufInterest::ResetRecord() {
    TDescribedBuffer::ResetRecord();
    Record.StartDate = CurrentDate();
    Record.EndDate = Record.StartDate;
    RefreshDayNames();
}

void TbufInterest::LoadGlobalDefaults() {
    TDescribedBuffer::LoadGlobalDefaults();
    Record.RateBasis = Session().Settings().Globals().RateBasis == Actual365
                           ? InterestDayBasis::Actual365
                           : InterestDayBasis::Actual360;
}

void TbufInterest::ReadLastCalculation() {
    TDescribedBuffer::ReadLastCalculation();
    const TStRegIniEx& store = Session().Settings();
    auto& r = Record;
    r.StartDay =
        store.ReadString("Start Day", r.StartDay).substr(0, TInterestRecord::DayNameLength);
    r.EndDay = store.ReadString("End Day", r.EndDay).substr(0, TInterestRecord::DayNameLength);
}

void TbufInterest::WriteLastCalculation() const {
    TStRegIniEx& store = Session().Settings();
    store.SetCurrentKey(KindKey(KindCaption));
    store.WriteString("Start Day", Record.StartDay);
    store.WriteString("End Day", Record.EndDay);
    TDescribedBuffer::WriteLastCalculation();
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
        const int c = codes::code(result.CmpPYR);
        const int m = CompPerYear(c);
        const int basis = codes::code(codes::rateBasisOf(result.RateBasis));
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

} // namespace quorvant
