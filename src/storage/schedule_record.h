#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace quorvant {

// The loan of a saved schedule: its inputs, the loan settings, a few results
// and the loan details. Schedule files and the schedule database store it as
// the 400-byte record below; the unused bytes are written as zeros.
struct TScheduleRecord {
    std::string LoanNumber; // 9, kept by the schedule database
    double Amount = 0;
    std::uint16_t NumPayments = 0;
    float Rate = 0; // annual percent
    double SolvedPayment = 0;
    std::int32_t OrigDate = 0;
    std::int32_t FirstPmtDate = 0;
    std::uint8_t PaymentCode = 6;     // 1 Daily .. 10 Annually
    std::uint8_t CompoundingCode = 6; // 0 Continuous .. 11 Simple
    float Points = 0;
    std::uint8_t AmortMethod = 0;
    std::uint8_t RateBasisCode = 0;
    bool AdvanceStart = false;
    std::uint8_t AccelerationMethod = 0;
    std::uint8_t PointsHow = 1;
    std::uint8_t TwiceMonthlyDays = 0;
    std::uint8_t WeekendAdjustment = 0;
    std::uint8_t LastPeriodAdjusting = 1;
    bool ApplyUSRule = false;
    std::uint8_t LastDayOfMonth = 1;
    std::uint8_t OddDaysPaidWhen = 1;
    std::uint8_t OddDaysCalc = 2;
    std::uint8_t ShortPeriodPaidHow = 1;
    std::uint8_t ShortPeriodCalc = 2;
    double TotalPayments = 0;
    double OddInterest = 0;
    std::int32_t OddDays = 0;
    std::int32_t InterestOnlyPeriods = 0;
    std::int32_t BalloonPeriod = 0;
    double OneTimeFees = 0;
    double PointsAmount = 0;
    std::int32_t DaysToFirst = 0;
    std::int32_t WholePeriods = 0;
    double OddFraction = 0;
    std::int32_t DaysToLast = 0;
    std::int32_t InterestPeriodsPerYear = 0;
    bool ForcePaymentCalc = true;
    bool RecalcPayment = false;
    bool OptimizePayments = false;
    std::string Collateral;  // 25
    std::string BlockNo;     // 8
    std::string LotNo;       // 8
    std::string PropAddress; // 40
    std::string PropCity;    // 40
    std::string PropState;   // 2
    std::string PropZIP;     // 10
    std::string PropCountry; // 40
    std::string Comment;     // 50, printed as additional collateral
    double BalloonAmount = 0;
    std::int32_t NumberOfRows = 0;

    friend bool operator==(const TScheduleRecord&, const TScheduleRecord&) = default;
};

inline constexpr std::size_t ScheduleRecordSize = 400;
using ScheduleRecordBytes = std::array<std::uint8_t, ScheduleRecordSize>;

namespace schedule_layout {
inline constexpr std::size_t LoanNumber = 0, Amount = 16, NumPayments = 24, Rate = 28,
                             SolvedPayment = 32, OrigDate = 40, FirstPmtDate = 44, PaymentCode = 48,
                             CompoundingCode = 49, Points = 52, AmortMethod = 56,
                             RateBasisCode = 57, AdvanceStart = 58, AccelerationMethod = 59,
                             PointsHow = 60, TwiceMonthlyDays = 61, WeekendAdjustment = 62,
                             LastPeriodAdjusting = 63, ApplyUSRule = 64, LastDayOfMonth = 65,
                             OddDaysPaidWhen = 66, OddDaysCalc = 67, ShortPeriodPaidHow = 68,
                             ShortPeriodCalc = 69, TotalPayments = 72, OddInterest = 80,
                             OddDays = 88, InterestOnlyPeriods = 92, BalloonPeriod = 96,
                             OneTimeFees = 104, PointsAmount = 112, DaysToFirst = 120,
                             WholePeriods = 124, OddFraction = 128, DaysToLast = 136,
                             InterestPeriodsPerYear = 140, ForcePaymentCalc = 144,
                             RecalcPayment = 145, OptimizePayments = 146, Collateral = 147,
                             BlockNo = 173, LotNo = 182, PropAddress = 191, PropCity = 232,
                             PropState = 273, PropZIP = 276, PropCountry = 287, Comment = 328,
                             BalloonAmount = 384, NumberOfRows = 392;
} // namespace schedule_layout

ScheduleRecordBytes EncodeScheduleRecord(const TScheduleRecord& record);

// A stored record, or the reason it cannot be used: a length byte beyond its
// field, a code outside its list, a number that is not finite, a negative
// row count.
std::variant<TScheduleRecord, std::string>
DecodeScheduleRecord(std::span<const std::uint8_t> bytes);

} // namespace quorvant
