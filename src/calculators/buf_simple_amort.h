#pragma once

#include "calculators/buf_apr.h"
#include "calculators/field_description.h"
#include "calculators/record_buffer.h"
#include "calculators/schedule_value.h"
#include "core/engines/flex_row.h"
#include "core/engines/sch_flex_amort.h"
#include "core/engines/schedule_changes.h"
#include "core/foundation/dates.h"
#include "core/foundation/loan_codes.h"
#include "core/foundation/money.h"
#include "reports/report_canvas.h"
#include "storage/account_record.h"
#include "storage/schedule_record.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvant {

// The Basic Amortization Schedule calculator's record, in transfer order.
struct TAmortRecord {
    static constexpr std::array<const char*, 16> DefaultCaptions{"&Amount of Loan?:",
                                                                 "Initial &Periods? (#):",
                                                                 "Annual &Rate? (%):",
                                                                 "Ori&gination Date?:",
                                                                 "&1st Payment Date?:",
                                                                 "Payme&nt Period?:",
                                                                 "Compounding Perio&d?:",
                                                                 "Poin&ts? (%):",
                                                                 "Annual Totals:",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 "Running Totals:",
                                                                 "",
                                                                 "",
                                                                 ""};
    enum CaptionRow { lPV, lNumPmts, lRate, lOrigDate, lFirstPmtDate, lPYR, lCmpPYR, lPoints };

    std::array<std::string, 16> captions;
    double PV = 0;                                    // money
    std::uint16_t NumPmts = 0;                        // count
    float Rate = 0;                                   // annual percent
    Date OrgDate = 0;                                 // origination date
    Date FirstPmtDate = 0;                            // first payment date
    PaymentFrequency PYR = PaymentFrequency::Monthly; // payment period (code = index + 1)
    Compounding CmpPYR = Compounding::Monthly;        // compounding period (code = index)
    float Points = 0;                                 // percent of the amount
    // The prepaid finance charges other than points (fees paid at closing),
    // money; they enter the disclosure only.
    static constexpr const char* FeesCaption = "Prepaid Finance Charges? ($):";
    std::string feesCaption = FeesCaption;
    double Fees = 0;
};

// The Options page's record.
struct TAmortDefaults {
    static constexpr std::array<const char*, 7> DefaultCaptions{
        "Annual &Rate? (%):",    "Points?:",     "Amorti&zing Method?:", "Payme&nt Period?:",
        "Compounding Perio&d?:", "Rate Basis?:", "Points Paid How?:"};
    static constexpr std::array<const char*, 20> NoteLines{
        "Please note: Like", "all option pages,", "these setting",  "control the",
        "calculator's",      "STARTING values",   "only. So after", "making a change",
        "here, you'll have", "to close the",      "calculator and", "restart it. If you",
        "want to change a",  "setting for the",   "CURRENT",        "calculation, then",
        "please go to",      "menu choice",       "Preferences,",   "Loan Settings..."};

    TStartChoice Start;
    std::array<std::string, 7> captions;
    float Rate = 0;
    float Points = 0;
    AmortizingMethod AmortMthd = AmortizingMethod::Normal;
    PaymentFrequency PYR = PaymentFrequency::Monthly;
    Compounding CmpPYR = Compounding::Monthly;
    quorvant::RateBasis RateBasis = quorvant::RateBasis::Ordinary;
    PointsPaid PointsHow = PointsPaid::WithFirst;
};

// The loan settings of the "Loan Settings..." dialog and of the settings
// store (the method, rate basis and points as their code tables; the other
// choices as the stored codes). Only the method, the rate basis and how points are paid reach the
// calculation; the others are the user's stored choices.
struct TAmortSettings {
    AmortizingMethod AmortMethod = AmortizingMethod::Normal;
    RateBasis RateBasisCode = RateBasis::Ordinary;
    PointsPaid PointsHow = PointsPaid::WithOrigination;
    int YearEnding = 12;
    bool ForcePaymentCalc = true;
    bool OptimizePayments = false;
    bool QuickSaveLoad = true;
    std::uint8_t AccelerationMethod = 0;
    std::uint8_t LastPeriodAdjusting = 1;
    std::uint8_t WeekendAdjustment = 0;
    std::uint8_t LastDayOfMonth = 1;
    std::uint8_t OddDaysCalc = 2;
    std::uint8_t OddDaysPaidWhen = 1;
    std::uint8_t ShortPeriodCalc = 2;
    std::uint8_t ShortPeriodPaidHow = 1;
    std::uint8_t TwiceMonthlyDays = 0;
    bool ApplyUSRule = false;

    friend bool operator==(const TAmortSettings&, const TAmortSettings&) = default;
};

// The schedule options the engines apply whatever the stored choices say,
// in the stored settings' codes. The report and the clipboard print these.
struct TAppliedOptions {
    std::uint8_t AccelerationMethod = 0;  // "No Acceleration"
    std::uint8_t LastPeriodAdjusting = 1; // "Increase Payment"
    std::uint8_t WeekendAdjustment = 0;   // "No Adjustment"
    std::uint8_t LastDayOfMonth = 0;      // "Ignore"
    std::uint8_t OddDaysCalc = 1;         // "Prorated"
    std::uint8_t OddDaysPaidWhen = 1;     // "With Origination"
    std::uint8_t ShortPeriodCalc = 1;     // "Prorated"
    std::uint8_t ShortPeriodPaidHow = 1;  // "Reduce First"
    std::uint8_t TwiceMonthlyDays = 0;    // "1st & 15th"
    bool ApplyUSRule = true;
};
inline constexpr TAppliedOptions AppliedOptions{};

// The buffer of the Basic Amortization Schedule calculator: the records, the
// loan settings, the dated schedule rows, the schedule and account records,
// schedule files, the report and the clipboard text.
class TbufSimpleAmort : public TRecordBuffer<TAmortRecord, TAmortDefaults> {
public:
    using RowList = TScheduleValue::RowList;
    using Description = TCalcDescription<TAmortRecord, TAmortDefaults>;

    // The fields of the Calculator page and of the Options page's defaults.
    static const Description& Fields();

    // A buffer of the window's session; without one, a session of its own.
    explicit TbufSimpleAmort(TSession* session = nullptr);

    TAmortSettings Settings;
    // The schedule of the last calculation (or of the file or database
    // record it was loaded from): rows, results, the schedule without the
    // changes.
    TScheduleValue Schedule;
    // The extra payments, lump sums, rate and payment changes the next
    // Calculate applies; none for a plain schedule.
    TScheduleChanges Changes;
    // The method of the disclosed rate, a choice of the window kept with the
    // last calculation.
    AprMethod DisclosureMethod = AprMethod::Us;
    // Set by the window before printing: print the loan details and the
    // prepared-for block.
    bool PrintDetails = false;
    // The date picture of report and clipboard dates; the window sets the
    // locale's.
    std::string DatePicture = "mm/dd/yyyy";
    std::string ShortDatePicture = "mm/dd/yy";

    // Builds the schedule into `rows` (Rows when null). The record changes
    // (Canadian periods, a zero rate for "No Interest") only when it succeeds.
    void Calculate() override;
    void Calculate(RowList* rows);

    void ClearRows() { Schedule.Clear(); }
    bool HasChanges() const { return Schedule.HasChanges(); }
    // The changes and the comparison with the schedule without them, as the
    // report and the clipboard give them: one text a line; empty without
    // changes.
    std::vector<std::string> ChangesSummary() const;
    bool HasSchedule() const { return Schedule.HasSchedule(); }

    void ResetRecord() override;
    void ResetDefaultsRecord() override;
    void LoadLocalDefaults() override;
    void LoadGlobalDefaults() override;
    // Copies every value; the target keeps its own drop-down lists.
    static void CopyInputs(const TAmortRecord& source, TAmortRecord& target);
    // The first payment date ResetRecord sets on `today`: day 1 of the next
    // month when today is day 1, else of the month after.
    static Date ResetFirstPaymentDate(Date today);

    void ReadLastCalculation() override;
    void WriteLastCalculation() const override;
    static void WriteLastChanges(TStRegIniEx& store, const TScheduleChanges& changes);
    static TScheduleChanges ReadLastChanges(const TStRegIniEx& store, Date origination);
    void ReadDefaults() override;
    void WriteDefaults() const override;

    void SetMethod(AmortizingMethod value) { Settings.AmortMethod = value; }
    void SetPointsHow(PointsPaid value) { Settings.PointsHow = value; }
    void SetRateBasis(RateBasis value) { Settings.RateBasisCode = value; }

    // The fiscal years of the schedule's rows by the settings' year ending,
    // and their sums (see schedule_value.h).
    int FiscalStartMonth() const { return quorvant::FiscalStartMonth(Settings.YearEnding); }
    int FiscalYearLabel(Date date) const {
        return quorvant::FiscalYearLabel(date, Settings.YearEnding);
    }
    std::vector<TFiscalYear> FiscalYears() const {
        return quorvant::FiscalYears(Schedule.Rows, Settings.YearEnding);
    }
    std::vector<TYearTotals> YearTotals() const {
        return quorvant::YearTotals(Schedule.Rows, Settings.YearEnding);
    }

    // The schedule record, the account record.
    TScheduleRecord& ScheduleRecord() { return scheduleRecord_; }
    const TScheduleRecord& ScheduleRecord() const { return scheduleRecord_; }
    TAccountRecord& AccountRecord();
    const TAccountRecord& AccountRecord() const;
    // Holds another account record than the program's (null: the program's).
    void SetAccountRecord(TAccountRecord* record) { account_ = record; }
    void FillScheduleRecord();
    // Record, settings and results from the schedule record. Returns 1.
    int LoadFromScheduleRecord();

    // Writes the schedule file through a temporary file in the same folder;
    // the old file stays whole when anything fails. Raises EQuorvantError
    // with the reason on failure.
    bool SaveToFile(const std::string& path);
    // Reads a schedule file; every part is checked before anything in the
    // buffer changes. Raises EFinanceException 412 for a foreign or other
    // version file and EQuorvantError 412 naming what is wrong for a damaged
    // one.
    void LoadFromFile(const std::string& path);

    // Outputs.
    std::string ClipboardText() const override;
    void PrintReport(TReportCanvas& canvas) const override;
    // The chart page of the report (balance and yearly interest/principal).
    void PrintChart(TReportCanvas& canvas) const;
    // The disclosure of the schedule: the amount of the loan less what is
    // paid at origination (row 0: points paid with origination and odd-days
    // interest charged there) and less `fees`, the other charges paid at
    // closing, is the amount financed; the payments after origination are the
    // total of payments; the rate is the annual percentage rate by `method`.
    // Raises EQuorvantError without a schedule or when the flow has no rate.
    TDisclosure Disclosure(long double fees, AprMethod method) const;
    // The disclosure of the schedule shown, with the record's fees and the
    // chosen method; nullopt without a schedule or when its flow has no rate.
    std::optional<TDisclosure> ScheduleDisclosure() const;
    // CSV: "row,date,payment,interest,principal,balance" then one line a row;
    // with changes an "extra" column follows the payment.
    std::string ScheduleCsv() const;
    // A spreadsheet workbook (.xlsx): the sheet "Loan" with the inputs and
    // the totals, "Schedule" with one line a row (real dates, currency
    // formats) and "Years" with the fiscal years' sums and running totals.
    // Every total is a formula over the schedule's lines, stored with the
    // program's value. Written through a temporary file in the same folder
    // and renamed over `path`; raises EQuorvantError naming the file and the
    // reason when anything fails, and leaves no file then.
    void SaveWorkbook(const std::string& path) const;
    // False in a build without the workbook library: SaveWorkbook raises.
    static bool WorkbookAvailable();
    // The text of row fields as the grid shows them.
    std::string RowDateText(const TschFlexRow& row) const;

    // The schedule report's page margins: top, bottom, left, right; every
    // path to a page (printer, preview, PDF) prints with them.
    TReportMargins ReportMargins() const override { return {0.5, 0.5, 0.75, 0.75}; }

    static constexpr int HelpTopic = 436;
    static constexpr const char* KindCaption = "Basic Amortization Schedule";

protected:
    void CopyInputsFrom(const TAmortRecord& latest) override { CopyInputs(latest, Record); }

private:
    void printSchedulePageStart(TReportCanvas& canvas) const;
    // Builds the schedule of `record` and `settings` with `changes` into
    // `rows` (the engine's storage), adjusting record and settings as the
    // method asks. Raises the engines' errors.
    TScheduleResults runEngine(TAmortRecord& record, TAmortSettings& settings,
                               const TScheduleChanges& changes, RowList& rows) const;
    // The schedule without the changes, for a loan loaded with changes.
    void calculateBaseline();
    // Results.ChangeRows of loaded rows: the first row each change is due
    // with (on or after its date, or its payment number).
    void markChangeRows();
    // The row a change falls due with (0: after the payoff), and whether it
    // re-amortizes at or after the term's last payment (not applied).
    int dueRow(const TScheduleChange& c) const;
    bool reamortizedTooLate(const TScheduleChange& c) const;
    TScheduleRecord scheduleRecord_;
    TAccountRecord* account_ = nullptr;
    // The row storage of the schedule before the last, for the next
    // calculation to build in.
    RowList spareRows_;
};

} // namespace quorvant
