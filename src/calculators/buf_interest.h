#pragma once

#include "calculators/described_buffer.h"
#include "core/equations/tequ_fv.h"
#include "core/equations/tequ_rate.h"
#include "core/foundation/dates.h"
#include "core/foundation/loan_codes.h"
#include "reports/report_canvas.h"

#include <array>
#include <cstdint>
#include <string>

namespace quorvant {

// The Compound/Simple Interest calculator's input/output record, in transfer order.
struct TInterestRecord {
    static constexpr std::array<const char*, 11> DefaultCaptions{
        "Rate &Basis?:",         "&Amount?:",
        "&Number of Days? (#):", "Annual &Rate? (%):",
        "&Start Date?:",         "End Da&te?:",
        "Compounding Perio&d?:", "Interest For Term:",
        "Future Value:",         "Annual Percentage Yield (APY):",
        "Daily Periodic Rate:"};
    enum CaptionRow {
        lRateBasis,
        lPV,
        lNumDays,
        lRate,
        lStartDate,
        lEndDate,
        lCmpPYR,
        lInterest,
        lFV,
        lAPY,
        lDailyRate
    };
    // Weekday names are kept to this many characters.
    static constexpr std::size_t DayNameLength = 15;

    std::array<std::string, 11> captions;
    double PV = 0;
    std::int32_t NumDays = 0;
    float Rate = 0;
    std::string StartDay; // weekday name of StartDate
    Date StartDate = 0;
    std::string EndDay; // weekday name of EndDate
    Date EndDate = 0;
    Compounding CmpPYR = Compounding::Monthly;
    InterestDayBasis RateBasis = InterestDayBasis::Actual360; // "Actual/360", "Actual/365"
    double Interest = 0;                                      // results
    double FV = 0;
    float APY = 0;       // percent
    float DailyRate = 0; // percent
};

// The Compound/Simple Interest calculator's Options page.
struct TInterestDefaults {
    static constexpr std::array<const char*, 3> DefaultCaptions{
        "Compounding Perio&d?:", "Rate &Basis?:", "Annual &Rate? (%):"};

    std::array<std::string, 3> captions;
    Compounding CmpPYR = Compounding::Monthly;
    InterestDayBasis RateBasis = InterestDayBasis::Actual360;
    float Rate = 0;
    TStartChoice Start;
};

// The Compound/Simple Interest calculator buffer: what one amount grows to
// over a number of days at an annual rate, with the interest, the annual
// percentage yield and the daily periodic rate.
class TbufInterest : public TDescribedBuffer<TInterestRecord, TInterestDefaults>,
                     public TDateTermLinks {
public:
    // A buffer of the window's session; without one, a session of its own.
    explicit TbufInterest(TSession* session = nullptr) : TDescribedBuffer(Fields(), session) {
        ResetRecord();
    }

    static const Description& Fields();

    // Raises 405 for an amount that is not positive and 404 for 0 days,
    // before any arithmetic. The record changes only on success.
    void Calculate() override;

    // The linked term fields: each updates the record and returns the new value.
    Date SetEndFromDays() override;           // end := start + days
    Date SetStartFromDays() override;         // start := end + days (days below 0)
    std::int32_t SetDaysFromDates() override; // days := end - start
    // A negative number of days is kept as typed, with its negative
    // interest; this says that the term runs backwards.
    std::string TermStatus() const override;
    // Both weekday names from the two dates.
    void RefreshDayNames();

    // The picture dates are written with in the clipboard text and report.
    std::string DatePicture = "mm/dd/yyyy";
    std::string DateText(Date date) const override;
    // The report is centred on the stored paper width (half of it).
    double ReportCentreLine() const override;

    // Today as both dates; the rate basis from the Global Options' days a
    // year; the weekday names kept with the last calculation.
    void ResetRecord() override;
    void LoadGlobalDefaults() override;
    void ReadLastCalculation() override;
    void WriteLastCalculation() const override;

    // Rate-basis codes of the two items.
    static constexpr int Actual360 = 3;
    static constexpr int Actual365 = 4;

    static constexpr int HelpTopic = 7;
    static constexpr const char* KindCaption = "Compound/Simple Interest Calculator";

private:
    TequRate rates_;
    TequFV fv_;
};

} // namespace quorvant
