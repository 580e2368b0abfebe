#include "storage/schedule_record.h"

#include "core/foundation/byte_codec.h"

#include <cmath>
#include <utility>

namespace quorvant {

namespace L = schedule_layout;

namespace {

struct TextField {
    std::size_t offset;
    std::size_t capacity;
    std::string TScheduleRecord::*member;
    const char* name;
};
constexpr TextField textFields[] = {
    {L::LoanNumber, 9, &TScheduleRecord::LoanNumber, "loan number"},
    {L::Collateral, 25, &TScheduleRecord::Collateral, "collateral"},
    {L::BlockNo, 8, &TScheduleRecord::BlockNo, "block number"},
    {L::LotNo, 8, &TScheduleRecord::LotNo, "lot number"},
    {L::PropAddress, 40, &TScheduleRecord::PropAddress, "property address"},
    {L::PropCity, 40, &TScheduleRecord::PropCity, "property city"},
    {L::PropState, 2, &TScheduleRecord::PropState, "property state"},
    {L::PropZIP, 10, &TScheduleRecord::PropZIP, "property ZIP"},
    {L::PropCountry, 40, &TScheduleRecord::PropCountry, "property country"},
    {L::Comment, 50, &TScheduleRecord::Comment, "comment"},
};

// The code bytes and the range of values each list holds.
struct CodeField {
    std::size_t offset;
    std::uint8_t low, high;
    std::uint8_t TScheduleRecord::*member;
    const char* name;
};
constexpr CodeField codeFields[] = {
    {L::PaymentCode, 1, 10, &TScheduleRecord::PaymentCode, "payment period"},
    {L::CompoundingCode, 0, 11, &TScheduleRecord::CompoundingCode, "compounding period"},
    {L::AmortMethod, 0, 5, &TScheduleRecord::AmortMethod, "amortizing method"},
    {L::RateBasisCode, 0, 5, &TScheduleRecord::RateBasisCode, "rate basis"},
    {L::AccelerationMethod, 0, 2, &TScheduleRecord::AccelerationMethod, "acceleration method"},
    {L::PointsHow, 1, 3, &TScheduleRecord::PointsHow, "points paid how"},
    {L::TwiceMonthlyDays, 0, 12, &TScheduleRecord::TwiceMonthlyDays, "twice monthly days"},
    {L::WeekendAdjustment, 0, 3, &TScheduleRecord::WeekendAdjustment, "weekend adjustment"},
    {L::LastPeriodAdjusting, 0, 2, &TScheduleRecord::LastPeriodAdjusting, "last period adjusting"},
    {L::LastDayOfMonth, 0, 1, &TScheduleRecord::LastDayOfMonth, "last day of month"},
    {L::OddDaysPaidWhen, 0, 3, &TScheduleRecord::OddDaysPaidWhen, "odd days paid when"},
    {L::OddDaysCalc, 0, 5, &TScheduleRecord::OddDaysCalc, "odd days calculation"},
    {L::ShortPeriodPaidHow, 0, 2, &TScheduleRecord::ShortPeriodPaidHow, "short period paid how"},
    {L::ShortPeriodCalc, 1, 3, &TScheduleRecord::ShortPeriodCalc, "short period calculation"},
};

struct FloatField {
    std::size_t offset;
    double TScheduleRecord::*member;
    const char* name;
};
constexpr FloatField doubleFields[] = {
    {L::Amount, &TScheduleRecord::Amount, "loan amount"},
    {L::SolvedPayment, &TScheduleRecord::SolvedPayment, "payment"},
    {L::TotalPayments, &TScheduleRecord::TotalPayments, "total payments"},
    {L::OddInterest, &TScheduleRecord::OddInterest, "odd interest"},
    {L::OneTimeFees, &TScheduleRecord::OneTimeFees, "one-time fees"},
    {L::PointsAmount, &TScheduleRecord::PointsAmount, "points amount"},
    {L::OddFraction, &TScheduleRecord::OddFraction, "odd fraction"},
    {L::BalloonAmount, &TScheduleRecord::BalloonAmount, "balloon amount"},
};

struct IntField {
    std::size_t offset;
    std::int32_t TScheduleRecord::*member;
};
constexpr IntField intFields[] = {
    {L::OrigDate, &TScheduleRecord::OrigDate},
    {L::FirstPmtDate, &TScheduleRecord::FirstPmtDate},
    {L::OddDays, &TScheduleRecord::OddDays},
    {L::InterestOnlyPeriods, &TScheduleRecord::InterestOnlyPeriods},
    {L::BalloonPeriod, &TScheduleRecord::BalloonPeriod},
    {L::DaysToFirst, &TScheduleRecord::DaysToFirst},
    {L::WholePeriods, &TScheduleRecord::WholePeriods},
    {L::DaysToLast, &TScheduleRecord::DaysToLast},
    {L::InterestPeriodsPerYear, &TScheduleRecord::InterestPeriodsPerYear},
    {L::NumberOfRows, &TScheduleRecord::NumberOfRows},
};

struct FlagField {
    std::size_t offset;
    bool TScheduleRecord::*member;
};
constexpr FlagField flagFields[] = {
    {L::AdvanceStart, &TScheduleRecord::AdvanceStart},
    {L::ApplyUSRule, &TScheduleRecord::ApplyUSRule},
    {L::ForcePaymentCalc, &TScheduleRecord::ForcePaymentCalc},
    {L::RecalcPayment, &TScheduleRecord::RecalcPayment},
    {L::OptimizePayments, &TScheduleRecord::OptimizePayments},
};

} // namespace

ScheduleRecordBytes EncodeScheduleRecord(const TScheduleRecord& record) {
    ScheduleRecordBytes bytes{};
    ByteWriter w(bytes);
    for (const auto& f : textFields)
        w.text(f.offset, record.*f.member, f.capacity);
    for (const auto& f : codeFields)
        w.u8(f.offset, record.*f.member);
    for (const auto& f : doubleFields)
        w.f64(f.offset, record.*f.member);
    for (const auto& f : intFields)
        w.i32(f.offset, record.*f.member);
    for (const auto& f : flagFields)
        w.u8(f.offset, record.*f.member ? 1 : 0);
    w.u16(L::NumPayments, record.NumPayments);
    w.f32(L::Rate, record.Rate);
    w.f32(L::Points, record.Points);
    return bytes;
}

std::variant<TScheduleRecord, std::string>
DecodeScheduleRecord(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != ScheduleRecordSize)
        return std::string("the schedule record is cut short");
    ByteReader r(bytes);
    TScheduleRecord record;
    for (const auto& f : textFields) {
        if (!r.textFits(f.offset, f.capacity))
            return std::string("the ") + f.name + " is longer than its field";
        record.*f.member = r.text(f.offset, f.capacity);
    }
    for (const auto& f : codeFields) {
        const std::uint8_t code = r.u8(f.offset);
        if (code < f.low || code > f.high)
            return std::string("the ") + f.name + " code is outside its list";
        record.*f.member = code;
    }
    for (const auto& f : doubleFields) {
        if (!r.finite64(f.offset))
            return std::string("the ") + f.name + " is not a number";
        if (std::fabs(r.f64(f.offset)) > 1e13) // beyond any loan
            return std::string("the ") + f.name + " is beyond any loan";
        record.*f.member = r.f64(f.offset);
    }
    if (!r.finite32(L::Rate))
        return std::string("the annual rate is not a number");
    if (!r.finite32(L::Points))
        return std::string("the points are not a number");
    for (const auto& f : intFields)
        record.*f.member = r.i32(f.offset);
    for (const auto& f : flagFields)
        record.*f.member = r.u8(f.offset) != 0;
    record.NumPayments = r.u16(L::NumPayments);
    record.Rate = r.f32(L::Rate);
    record.Points = r.f32(L::Points);
    if (record.NumberOfRows < 0)
        return std::string("the row count is negative");
    return record;
}

} // namespace quorvant
