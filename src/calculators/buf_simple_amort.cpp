/*
 * Runs the simple amortization schedule calculator and keeps its state. Calculate works on copies
 * of Record and Settings and hands them to runEngine, which drives a flex schedule engine. When
 * Changes is not empty, it runs the engine once without the changes as a baseline and once with
 * them; the copies, the results and the rows are written back only afterwards. The last
 * calculation, its changes and the Options defaults are written to and read from the session's
 * settings store under the calculator's key. sharedValues carries one list of values both ways
 * between the buffer and the stored schedule record.
 */
#include "calculators/buf_simple_amort.h"

#include "calculators/common_fields.h"
#include "calculators/field_values.h"
#include "calculators/record_persistence.h"
#include "core/engines/flex_schedule_factory.h"
#include "core/engines/schedule_exception.h"
#include "core/foundation/float_guard.h"
#include "core/foundation/typed_rate.h"
#include "storage/schedule_file.h"
#include "storage/settings_store.h"

#include <algorithm>

namespace quorvant {

namespace {

// A stored setting byte inside [low, high], else the current value.
std::uint8_t readCode(const RegistryStore& store, std::string_view name, std::uint8_t current,
                      int low, int high) {
    // A missing value reads as current, because current is also the default of the read. A stored
    // 7 for a range 0 to 3 is refused, and current is kept.
    const int v = store.ReadInteger(name, current);
    return v >= low && v <= high ? static_cast<std::uint8_t>(v) : current;
}
// A stored code of a code table, else the current value.
template <codes::Coded E>
E readCoded(const RegistryStore& store, std::string_view name, E current) {
    // The stored code, less the first code of the type's table, must be a list index, or else the
    // current value stays.
    const int v = store.ReadInteger(name, codes::code(current));
    return codes::isListIndex<E>(v - CodeTable<E>::first) ? static_cast<E>(v) : current;
}
} // namespace

namespace {

using R = TAmortRecord;
using D = TAmortDefaults;

// The fees caption is a field of its own, not a row of captions. A reference to it lets the field
// table treat it like the other captions.
std::string& feesCaption(R& r) {
    return r.feesCaption;
}

// The Calculator page, in transfer order; the loan settings are the Loan
// Settings dialog's.
const TFieldDef<R> amortFields[] = {
    inputField<R>({"lPV", "oedPV", "amount"}, FieldKind::Money, 1, rowCaption<R, R::lPV>, &R::PV,
                  0),
    inputField<R>({"lNumPmts", "oedNumPmts", "periods"}, FieldKind::Count, 411,
                  rowCaption<R, R::lNumPmts>, &R::NumPmts, 0),
    inputField<R>({"lRate", "oedRate", "rate"}, FieldKind::Rate, 9, rowCaption<R, R::lRate>,
                  &R::Rate, 0),
    inputField<R>({"lOrigDate", "oedOrgDate", "origination"}, FieldKind::Date, 112,
                  rowCaption<R, R::lOrigDate>, &R::OrgDate, 0),
    inputField<R>({"lFirstPmtDate", "oedFirstPmtDate", "first-payment"}, FieldKind::Date, 113,
                  rowCaption<R, R::lFirstPmtDate>, &R::FirstPmtDate, 0),
    listDefault(inputField<R>({"lPYR", "cbxPYR", "payment-period"}, FieldKind::List, 16,
                              rowCaption<R, R::lPYR>, &R::PYR, 0),
                PaymentFrequency::Monthly),
    listDefault(inputField<R>({"lCmpPYR", "cbxCmpPYR", "compounding"}, FieldKind::List, 13,
                              rowCaption<R, R::lCmpPYR>, &R::CmpPYR, 0),
                Compounding::Monthly),
    inputField<R>({"lPoints", "oedPoints", "points"}, FieldKind::Rate, 114,
                  rowCaption<R, R::lPoints>, &R::Points, 0),
    inputField<R>({"lFees", "oedFees", "fees"}, FieldKind::Money, 437, feesCaption, &R::Fees, 0),
};

// The Options page's defaults.
const TFieldDef<D> amortDefaultFields[] = {
    inputField<D>({"lDefaultRate", "oedDefaultRate"}, FieldKind::Rate, 9, rowCaption<D, 0>,
                  &D::Rate, 0),
    inputField<D>({"lDefaultPoints", "oedDefaultPoints"}, FieldKind::Rate, 114, rowCaption<D, 1>,
                  &D::Points, 0),
    inputField<D>({"lDefaultAmortMthd", "cbxDefaultAmortMthd"}, FieldKind::List, 12,
                  rowCaption<D, 2>, &D::AmortMthd, 0),
    listDefault(inputField<D>({"lDefaultPYR", "cbxDefaultPYR"}, FieldKind::List, 16,
                              rowCaption<D, 3>, &D::PYR, 0),
                PaymentFrequency::Monthly),
    listDefault(inputField<D>({"lDefaultCmpPYR", "cbxDefaultCmpPYR"}, FieldKind::List, 13,
                              rowCaption<D, 4>, &D::CmpPYR, 0),
                Compounding::Monthly),
    inputField<D>({"lDefaultRateBasis", "cbxDefaultRateBasis"}, FieldKind::List, 116,
                  rowCaption<D, 5>, &D::RateBasis, 0),
    listDefault(inputField<D>({"lDefaultPointsHow", "cbxDefaultPointsHow"}, FieldKind::List, 115,
                              rowCaption<D, 6>, &D::PointsHow, 0),
                PointsPaid::WithFirst),
};

const TbufSimpleAmort::Description amortDescription{.kindCaption = TbufSimpleAmort::KindCaption,
                                                    .helpTopic = TbufSimpleAmort::HelpTopic,
                                                    .fields = amortFields,
                                                    .defaults = amortDefaultFields,
                                                    .windowName = "calcAmortSimple",
                                                    .command = "schedule"};

} // namespace

const TbufSimpleAmort::Description& TbufSimpleAmort::Fields() {
    return amortDescription;
}

// The record is reset first and then the Options defaults, so that both start from their described
// values.
TbufSimpleAmort::TbufSimpleAmort(TSession* session) : TRecordBuffer(session) {
    ResetRecord();
    ResetDefaultsRecord();
}

Date TbufSimpleAmort::ResetFirstPaymentDate(Date today) {
    const DayMonthYear t = DateToDMY(today);
    // On the first of a month, the first payment is due on the first of the next month; on any
    // other day it is due a month later. Day 15 of month 11 gives month 13, which wraps to month 1
    // of the next year.
    int month = t.month + (t.day != 1 ? 2 : 1);
    int year = t.year;
    if (month > 12) {
        month -= 12;
        ++year;
    }
    return DMYtoDate(1, month, year);
}

void TbufSimpleAmort::ResetRecord() {
    auto& r = Record;
    resetRecord<R>(r, amortFields);
    // The dates are set after the table reset, so they replace whatever the table gives for them.
    r.OrgDate = CurrentDate();
    r.FirstPmtDate = ResetFirstPaymentDate(r.OrgDate);
    // The year ending and the forced payment calculation go back to 12 and true. The other
    // settings keep what they were.
    Settings.YearEnding = 12;
    Settings.ForcePaymentCalc = true;
}

void TbufSimpleAmort::ResetDefaultsRecord() {
    auto& d = DefaultsRecord;
    // The start choice is not among the default fields, so it is reset apart from them.
    d.Start.reset();
    resetRecord<D>(d, amortDefaultFields);
}

void TbufSimpleAmort::LoadLocalDefaults() {
    const auto& d = DefaultsRecord;
    Record.Rate = d.Rate;
    Record.Points = d.Points;
    Record.PYR = d.PYR;
    Record.CmpPYR = d.CmpPYR;
    // The method, rate basis and points handling go into Settings rather than Record, because the
    // engine reads them from there.
    Settings.AmortMethod = d.AmortMthd;
    Settings.RateBasisCode = d.RateBasis;
    Settings.PointsHow = d.PointsHow;
}

void TbufSimpleAmort::LoadGlobalDefaults() {
    Record.Rate = 0;
    Record.PYR = PaymentFrequency::Daily;
    Record.CmpPYR = Compounding::Continuous;
}

void TbufSimpleAmort::CopyInputs(const TAmortRecord& source, TAmortRecord& target) {
    // Only the caption row and the values of the Calculator page's fields move. The separate fees
    // caption, the settings and the changes stay as the target had them.
    target.captions = source.captions;
    for (const auto& f : amortFields)
        copyValue(source, f.value, target, f.value);
}

// ---------------------------------------------------------------------------
// Calculate. Every call of the schedule engines is in this function.

void TbufSimpleAmort::Calculate() {
    // With no list given, the rows land in Schedule.Rows.
    Calculate(nullptr);
}

// The record and settings passed in are changed by this method. The forced method values and
// OptimizePayments are written into them, and the caller decides whether to keep them.
TScheduleResults TbufSimpleAmort::runEngine(TAmortRecord& record, TAmortSettings& settings,
                                            const TScheduleChanges& changes, RowList& rows) const {
    // 215 for a method not in the table (read from a file)
    auto engine = CreateFlexSchedule(codes::code(settings.AmortMethod));
    // Forcing the rate to zero for the no-interest method reaches the inputs below and the record
    // the caller commits.
    if (settings.AmortMethod == AmortizingMethod::NoInterest)
        record.Rate = 0;
    if (settings.AmortMethod == AmortizingMethod::Canadian) {
        record.PYR = PaymentFrequency::Monthly;
        record.CmpPYR = Compounding::Semiannually;
    }
    // Payments are optimised only for the Normal and Canadian methods, and only on a rate basis
    // that counts actual days up to ActualActual. The flag is stored in settings, so the value
    // used is the one that gets saved.
    settings.OptimizePayments = (settings.AmortMethod == AmortizingMethod::Normal ||
                                 settings.AmortMethod == AmortizingMethod::Canadian) &&
                                codes::countsActualDays(settings.RateBasisCode) &&
                                settings.RateBasisCode <= RateBasis::ActualActual;

    // The finer schedule options come from AppliedOptions, not from the settings copy; the same
    // fields in settings do not reach the engine here.
    const TAppliedOptions& fixed = AppliedOptions;
    TScheduleInputs in;
    in.LoanTerm = record.NumPmts;
    in.OrigDate = record.OrgDate;
    in.LoanAmount = MoneyFromFloat(record.PV);
    in.LoanRate = static_cast<double>(RateFromFloat(record.Rate));
    in.FirstPmtDate = record.FirstPmtDate;
    in.PointsPct = static_cast<double>(RateFromFloat(record.Points));
    in.PaymentFreq = record.PYR;
    in.CompoundFreq = record.CmpPYR;
    // a code read from a file outside its table is refused here
    in.AmortMethod = codes::amortizingMethodFromCode(codes::code(settings.AmortMethod));
    in.RateBasisCode = codes::rateBasisFromCode(codes::code(settings.RateBasisCode));
    in.AccelerationMethod = fixed.AccelerationMethod;
    in.FinalAdjustMode = fixed.LastPeriodAdjusting;
    in.WeekendAdjustment = fixed.WeekendAdjustment;
    in.LastDayOfMonth = fixed.LastDayOfMonth;
    in.OddInterestCalc = fixed.OddDaysCalc;
    in.OddInterestHow = fixed.OddDaysPaidWhen;
    in.PointsHow = codes::pointsPaidFromCode(codes::code(settings.PointsHow));
    in.ShortPeriodCalc = fixed.ShortPeriodCalc;
    in.ShortPeriodHow = fixed.ShortPeriodPaidHow;
    in.TwiceMonthlyDays = fixed.TwiceMonthlyDays;
    in.USRuleOn = fixed.ApplyUSRule;
    in.OptimizeOn = settings.OptimizePayments;
    in.Changes = changes;
    engine->SetSchedule(in);
    // The engine builds its rows in the caller's storage. The list is swapped in now and swapped
    // back after the run, on success as on failure, so the caller's allocation is never lost.
    engine->Rows.swap(rows);
    try {
        engine->Calculate();
    } catch (...) {
        rows.swap(engine->Rows); // the storage goes back for the next calculation
        throw;
    }
    rows.swap(engine->Rows);
    // The results are read from the engine after the rows have been handed back; the rows
    // themselves are not needed for them.
    return engine->Results();
}

void TbufSimpleAmort::Calculate(RowList* rows) {
    // A caller's own list receives the rows. Otherwise the window's Schedule.Rows does, and only
    // in that case are the baseline rows kept.
    RowList& target = rows ? *rows : Schedule.Rows;
    TAmortRecord record = Record;
    TAmortSettings settings = Settings;
    TAmortResults results;
    // the engine builds in the storage of an earlier schedule and hands its
    // rows over without copying them
    RowList built = std::move(spareRows_);
    spareRows_.clear();
    RowList baseline;

    guardedCalculation([&] {
        // A loan whose first payment falls on its origination date is marked as starting in
        // advance.
        results.AdvanceStart = record.OrgDate == record.FirstPmtDate;
        // The baseline gets its own copies, so none of its overrides can mix into the run with the
        // changes.
        if (!Changes.empty()) {
            // the same loan without the changes, to compare with
            TAmortRecord plainRecord = record;
            TAmortSettings plainSettings = settings;
            const TScheduleResults plain =
                runEngine(plainRecord, plainSettings, TScheduleChanges{}, baseline);
            results.BaselineRowNo = plain.LastRowNo;
            results.BaselinePayoff = plain.LastPmtDate;
            results.BaselineInterest = plain.FinanceCharge;
            results.BaselinePayments = plain.TotalPayments;
        }
        // The run with the changes comes second, so the record and settings committed below are
        // the ones it saw.
        const TScheduleResults solved = runEngine(record, settings, Changes, built);
        results.SolvedPayment = MoneyToFloat(solved.LoanPayment);
        results.LastLoanYear = solved.LastLoanYear;
        results.LastRowNo = solved.LastRowNo;
        results.LastPmtDate = solved.LastPmtDate;
        results.FinalPayment = solved.FinalPayment;
        results.TotalPayments = solved.TotalPayments;
        results.TotalPrincipal = solved.TotalPrincipal;
        results.FinanceCharge = solved.FinanceCharge;
        results.FirstPayment = solved.FirstPayment;
        results.LoanPayment = solved.LoanPayment;
        results.OddInterest = solved.OddInterest;
        results.OddDays = solved.OddDays;
        results.WholePeriods = solved.WholePeriods;
        results.OddFraction = solved.OddFraction;
        results.DaysToLast = solved.DaysToLast;
        results.PointsAmount = solved.PointsAmount;
        results.FinalAdjustAmount = solved.FinalAdjustAmount;
        // Counted from the dates the run used; for example, 45 days between origination and first
        // payment gives 45.
        results.DaysToFirst = record.FirstPmtDate - record.OrgDate;
        results.ChangeRows = solved.ChangeRows;
        // the window's totals over every row must fit money values: a
        // schedule whose sums do not is refused as a whole
        if (!rows)
            AllRowSums(built);
    });

    Record = record;
    Settings = settings;
    Schedule.Results = results;
    // After the swap, target holds the new rows and built holds the old ones, which become the
    // spare storage for the next call.
    target.swap(built);
    spareRows_ = std::move(built);
    // With no changes, baseline is empty, so the window's earlier baseline rows are cleared as
    // well.
    if (&target == &Schedule.Rows)
        Schedule.BaselineRows = std::move(baseline);
}

// Computes only the comparison for a schedule already in place, and leaves its rows and other
// results alone.
void TbufSimpleAmort::calculateBaseline() {
    Schedule.BaselineRows.clear();
    if (Changes.empty())
        return;
    TAmortRecord record = Record;
    TAmortSettings settings = Settings;
    RowList baseline;
    // An error of the schedule engines only drops the comparison. The other baseline figures keep
    // their earlier values, and the baseline rows stay empty.
    try {
        const TScheduleResults plain = guardedCalculation(
            [&] { return runEngine(record, settings, TScheduleChanges{}, baseline); });
        Schedule.Results.BaselineRowNo = plain.LastRowNo;
        Schedule.Results.BaselinePayoff = plain.LastPmtDate;
        Schedule.Results.BaselineInterest = plain.FinanceCharge;
        Schedule.Results.BaselinePayments = plain.TotalPayments;
        Schedule.BaselineRows = std::move(baseline);
    } catch (const EQuorvantError&) {
        // a loaded schedule is shown as saved: without a comparison when
        // its loan cannot be calculated here
        Schedule.Results.BaselineRowNo = 0;
    }
}

// ---------------------------------------------------------------------------
// Settings store.

namespace {

// The loan settings kept as stored codes, by value name, with the codes each
// takes: a code outside them reads as the default.
struct SettingCode {
    const char* name;
    std::uint8_t TAmortSettings::*member;
    int lowest;
    int highest;
};
// The ranges are inclusive. The short-period calculation starts at 1, so a stored 0 for it reads
// as the default.
constexpr SettingCode settingCodes[] = {
    {"Loan Acceleration Method?:", &TAmortSettings::AccelerationMethod, 0, 2},
    {"Last Period Adjusting Method?:", &TAmortSettings::LastPeriodAdjusting, 0, 2},
    {"Twice Monthly Days?:", &TAmortSettings::TwiceMonthlyDays, 0, 12},
    {"Weekend Adjustment Method?:", &TAmortSettings::WeekendAdjustment, 0, 3},
    {"Last Day of Month Adjustment?:", &TAmortSettings::LastDayOfMonth, 0, 1},
    {"Odd Days Interest Paid When?:", &TAmortSettings::OddDaysPaidWhen, 0, 3},
    {"Odd Days Interest Calculation?:", &TAmortSettings::OddDaysCalc, 0, 5},
    {"Short Period Interest Paid How?:", &TAmortSettings::ShortPeriodPaidHow, 0, 2},
    {"Short Period Interest Calculation?:", &TAmortSettings::ShortPeriodCalc, 1, 3},
};

} // namespace

// The changes of the last calculation, one value each as the command writes
// them ("lump 10000@2031-06-15"), under the calculator's key.
void TbufSimpleAmort::WriteLastChanges(TStRegIniEx& store, const TScheduleChanges& changes) {
    // The count is written first; the values are then numbered from 1, as "Change 1", "Change 2"
    // and so on.
    store.WriteInteger("Changes", static_cast<int>(changes.List.size()));
    for (std::size_t i = 0; i < changes.List.size(); ++i) {
        const TScheduleChange& change = changes.List[i];
        store.WriteString("Change " + std::to_string(i + 1),
                          std::string(ChangeOptionName(change.Kind)) + " " +
                              ChangeOptionText(change));
    }
    store.WriteBoolean("Extra Lowers Payment", changes.ExtraLowersPayment);
}

// A value that does not read as a change, or a list that does not fit the
// loan, is left out: the loan comes back without it rather than not at all.
TScheduleChanges TbufSimpleAmort::ReadLastChanges(const TStRegIniEx& store, Date origination) {
    TScheduleChanges changes;
    // The flag is read even when every change is later dropped.
    changes.ExtraLowersPayment = store.ReadBoolean("Extra Lowers Payment", false);
    const int count = store.ReadInteger("Changes", 0);
    // The count is capped at the largest number of changes a schedule file holds, and a negative
    // count reads nothing.
    for (int i = 1; i <= std::min(count, static_cast<int>(ScheduleFileMaxChanges)); ++i) {
        const std::string text = store.ReadString("Change " + std::to_string(i), "");
        const auto space = text.find(' ');
        // A value without a space has no name to match and is skipped.
        if (space == std::string::npos)
            continue;
        const std::string name = text.substr(0, space);
        for (ChangeKind kind : {ChangeKind::Extra, ChangeKind::LumpSum, ChangeKind::RateChange,
                                ChangeKind::PaymentChange}) {
            if (name != ChangeOptionName(kind))
                continue;
            std::string why;
            // A text that does not parse is skipped; its reason is not kept.
            if (auto change = ParseChangeOption(kind, text.substr(space + 1), why))
                changes.List.push_back(*change);
        }
    }
    // Changes that each parse but together fail the check against the origination date are all
    // dropped.
    try {
        CheckScheduleChanges(changes, origination);
    } catch (const EQuorvantError&) {
        changes.List.clear();
    }
    return changes;
}

// The value names are the record's current captions. A read finds the last calculation only under
// the same captions WriteLastCalculation used.
void TbufSimpleAmort::ReadLastCalculation() {
    TStRegIniEx& store = Session().Settings();
    store.SetCurrentKey(KindKey(KindCaption));
    auto& r = Record;
    const auto& c = r.captions;
    r.PV = readMoney(store, c[TAmortRecord::lPV], 0);
    const int n = store.ReadInteger(c[TAmortRecord::lNumPmts], 0);
    // A count outside 0 to 65535 reads as 0; 70000, for example, gives 0.
    r.NumPmts = n >= 0 && n <= 0xFFFF ? static_cast<std::uint16_t>(n) : 0;
    r.Rate = readRate(store, c[TAmortRecord::lRate], 0);
    // Monthly is put in place first, so readChoice starts from the default rather than from the
    // previous record's choice.
    r.PYR = PaymentFrequency::Monthly;
    readChoice(store, c[TAmortRecord::lPYR], r.PYR);
    r.CmpPYR = Compounding::Monthly;
    readChoice(store, c[TAmortRecord::lCmpPYR], r.CmpPYR);
    r.Points = readRate(store, c[TAmortRecord::lPoints], 0);
    r.Fees = readMoney(store, TAmortRecord::FeesCaption, 0);
    // Only a stored 1 selects the European method; any other value selects the US one.
    DisclosureMethod = store.ReadInteger("APR Method", 0) == 1 ? AprMethod::Eu : AprMethod::Us;
    // The dates of the loan come back as they were calculated (a value that
    // is not a date keeps what ResetRecord gave), and so do its changes.
    const int org = store.ReadInteger(c[TAmortRecord::lOrigDate], 0);
    const int first = store.ReadInteger(c[TAmortRecord::lFirstPmtDate], 0);
    // The two dates come back only as a pair. A first payment on or before origination, equal
    // dates included, leaves both as ResetRecord set them.
    if (IsValidDate(org) && IsValidDate(first) && first > org) {
        r.OrgDate = org;
        r.FirstPmtDate = first;
    }
    // The changes are read after the dates, so their check uses the origination actually in the
    // record.
    Changes = ReadLastChanges(store, r.OrgDate);
    // A default-built settings value supplies every fallback below.
    const TAmortSettings d;
    auto& s = Settings;
    s.AmortMethod = readCoded(store, "Amorti&zing Method?:", d.AmortMethod);
    const int ending = store.ReadInteger("Year Ending", d.YearEnding);
    // A year ending outside 1 to 12, such as 0 or 13, reads as the default.
    s.YearEnding = ending >= 1 && ending <= 12 ? ending : d.YearEnding;
    s.ForcePaymentCalc = store.ReadBoolean("Force Payment Calculation:", d.ForcePaymentCalc);
    s.QuickSaveLoad = store.ReadBoolean("Quick Save & Load", d.QuickSaveLoad);
    s.RateBasisCode = readCoded(store, "Rate Basis?:", d.RateBasisCode);
    s.PointsHow = readCoded(store, "&Points Paid How?:", d.PointsHow);
    s.ApplyUSRule = store.ReadBoolean("Apply US Rule?:", d.ApplyUSRule);
    for (const SettingCode& code : settingCodes)
        s.*code.member = readCode(store, code.name, d.*code.member, code.lowest, code.highest);
}

// Writes the values ReadLastCalculation reads, under the same names. The flag for optimised
// payments is written as well, although no read takes it back; runEngine sets it again on every
// run.
void TbufSimpleAmort::WriteLastCalculation() const {
    TStRegIniEx& store = Session().Settings();
    store.SetCurrentKey(KindKey(KindCaption));
    const auto& r = Record;
    const auto& c = r.captions;
    store.WriteFloat(c[TAmortRecord::lPV], r.PV);
    store.WriteInteger(c[TAmortRecord::lNumPmts], r.NumPmts);
    store.WriteFloat(c[TAmortRecord::lRate], r.Rate);
    store.WriteInteger(c[TAmortRecord::lOrigDate], r.OrgDate);
    store.WriteInteger(c[TAmortRecord::lFirstPmtDate], r.FirstPmtDate);
    writeChoice(store, c[TAmortRecord::lPYR], r.PYR);
    writeChoice(store, c[TAmortRecord::lCmpPYR], r.CmpPYR);
    store.WriteFloat(c[TAmortRecord::lPoints], r.Points);
    store.WriteFloat(TAmortRecord::FeesCaption, r.Fees);
    store.WriteInteger("APR Method", DisclosureMethod == AprMethod::Eu ? 1 : 0);
    WriteLastChanges(store, Changes);
    const auto& s = Settings;
    store.WriteInteger("Amorti&zing Method?:", codes::code(s.AmortMethod));
    store.WriteInteger("Year Ending", s.YearEnding);
    store.WriteBoolean("Force Payment Calculation:", s.ForcePaymentCalc);
    store.WriteBoolean("Optimize Payments:", s.OptimizePayments);
    store.WriteBoolean("Quick Save & Load", s.QuickSaveLoad);
    store.WriteInteger("Rate Basis?:", codes::code(s.RateBasisCode));
    store.WriteInteger("&Points Paid How?:", codes::code(s.PointsHow));
    store.WriteBoolean("Apply US Rule?:", s.ApplyUSRule);
    for (const SettingCode& code : settingCodes)
        store.WriteInteger(code.name, s.*code.member);
    // Flushed once, after every value, so the store holds the whole calculation together.
    store.Flush();
}

void TbufSimpleAmort::ReadDefaults() {
    TStRegIniEx& store = Session().Settings();
    store.SetCurrentKey(KindKey(KindCaption));
    auto& d = DefaultsRecord;
    // Each default is stored under "Default" followed by its field's caption.
    for (const auto& f : amortDefaultFields)
        readValue(store, "Default" + f.caption(d), d, f);
    readStartChoice(store, d.Start);
}

void TbufSimpleAmort::WriteDefaults() const {
    TStRegIniEx& store = Session().Settings();
    store.SetCurrentKey(KindKey(KindCaption));
    const auto& d = DefaultsRecord;
    for (const auto& f : amortDefaultFields)
        writeValue(store, "Default" + f.caption(const_cast<D&>(d)), d, f);
    writeStartChoice(store, d.Start);
    store.Flush();
}

// ---------------------------------------------------------------------------
// Schedule and account records.

TAccountRecord& TbufSimpleAmort::AccountRecord() {
    // A buffer with an account of its own uses it; otherwise it uses the session's account.
    return account_ ? *account_ : Session().Account();
}
const TAccountRecord& TbufSimpleAmort::AccountRecord() const {
    return account_ ? *account_ : Session().Account();
}

// The values the stored schedule record shares with the record, the
// settings and the results, each pair once; `pair(stored, value)` moves one
// value in the direction of the caller.
template <class S, class B> static void sharedValues(S& s, B& b, auto&& pair) {
    auto& r = b.Record;
    auto& o = b.Settings;
    auto& x = b.Schedule.Results;
    pair(s.Amount, r.PV);
    pair(s.NumPayments, r.NumPmts);
    pair(s.Rate, r.Rate);
    pair(s.SolvedPayment, x.SolvedPayment);
    pair(s.OrigDate, r.OrgDate);
    pair(s.FirstPmtDate, r.FirstPmtDate);
    pair(s.Points, r.Points);
    pair(s.AmortMethod, o.AmortMethod);
    pair(s.RateBasisCode, o.RateBasisCode);
    pair(s.AdvanceStart, x.AdvanceStart);
    pair(s.AccelerationMethod, o.AccelerationMethod);
    pair(s.PointsHow, o.PointsHow);
    pair(s.TwiceMonthlyDays, o.TwiceMonthlyDays);
    pair(s.WeekendAdjustment, o.WeekendAdjustment);
    pair(s.LastPeriodAdjusting, o.LastPeriodAdjusting);
    pair(s.ApplyUSRule, o.ApplyUSRule);
    pair(s.LastDayOfMonth, o.LastDayOfMonth);
    pair(s.OddDaysPaidWhen, o.OddDaysPaidWhen);
    pair(s.OddDaysCalc, o.OddDaysCalc);
    pair(s.ShortPeriodPaidHow, o.ShortPeriodPaidHow);
    pair(s.ShortPeriodCalc, o.ShortPeriodCalc);
    pair(s.OddDays, x.OddDays);
    pair(s.DaysToFirst, x.DaysToFirst);
    pair(s.WholePeriods, x.WholePeriods);
    pair(s.OddFraction, x.OddFraction);
    pair(s.DaysToLast, x.DaysToLast);
    pair(s.ForcePaymentCalc, o.ForcePaymentCalc);
    pair(s.OptimizePayments, o.OptimizePayments);
}

void TbufSimpleAmort::FillScheduleRecord() {
    auto& s = scheduleRecord_;
    sharedValues(s, *this, [](auto& stored, const auto& value) {
        // Each value is cast to the type of the stored field, for example the record's payment
        // count to whatever width that field has.
        stored = static_cast<std::remove_cvref_t<decltype(stored)>>(value);
    });
    // The frequencies and the money amounts need code or money conversions, not a plain cast, so
    // they stay out of the shared list.
    s.PaymentCode = codes::code(Record.PYR);
    s.CompoundingCode = codes::code(Record.CmpPYR);
    s.TotalPayments = MoneyToFloat(Schedule.Results.TotalPayments);
    s.OddInterest = MoneyToFloat(Schedule.Results.OddInterest);
    s.PointsAmount = MoneyToFloat(Schedule.Results.PointsAmount);
    // what this calculator does not offer
    s.InterestOnlyPeriods = 0;
    s.BalloonPeriod = 0;
    s.OneTimeFees = Record.Fees;
    s.RecalcPayment = false;
    s.BalloonAmount = 0;
    // The row count comes from the window's schedule, not from a caller's list.
    s.NumberOfRows = static_cast<std::int32_t>(Schedule.Rows.size());
}

int TbufSimpleAmort::LoadFromScheduleRecord() {
    const auto& s = scheduleRecord_;
    sharedValues(s, *this, [](const auto& stored, auto& value) {
        // Each stored value is cast back to the type of the buffer's field.
        value = static_cast<std::remove_cvref_t<decltype(value)>>(stored);
    });
    Record.PYR = codes::paymentFrequencyFromCode(s.PaymentCode);
    Record.CmpPYR = codes::compoundingFromCode(s.CompoundingCode);
    Schedule.Results.TotalPayments = MoneyFromFloat(s.TotalPayments);
    Schedule.Results.OddInterest = MoneyFromFloat(s.OddInterest);
    Schedule.Results.PointsAmount = MoneyFromFloat(s.PointsAmount);
    Record.Fees = s.OneTimeFees;
    // Always reports 1.
    return 1;
}

} // namespace quorvant
