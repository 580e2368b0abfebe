#pragma once

#include <cstdint>
#include <string>

namespace quorvant {

// One row of a flexible (dated) schedule: row 0 is the origination, rows 1..
// the payments. Schedule files and the schedule database store it as the
// 344-byte record of flex_row_codec.h. Money in currency units; the engines
// write whole numbers of 1/10000.
struct TschFlexRow {
    std::int16_t LoanYear = 0;
    std::int32_t Date = 0;
    std::int16_t RowNo = 0;
    std::int16_t PmtNo = 0;
    std::string Label; // at most 8 characters
    std::int32_t DueDate = 0;
    bool DueDateCalc = false;
    std::int32_t PenaltyDate = 0;
    bool PenaltyDateCalc = false;
    double Payment = 0;
    bool PaymentCalc = false;
    bool PaymentTrans = false;
    double ExtraPayment = 0;
    double Advance = 0;
    double Principal = 0;
    bool PrincipalCalc = false;
    double Interest = 0;
    double Shortfall = 0;
    bool InterestTrans = false;
    double Balance = 0;
    std::int32_t DaysLate = 0;
    std::int16_t DaysInPeriod = 0;
    double PeriodFraction = 0;
    double RatePct = 0;
    bool RateChange = false;
    double AccrualRatePct = 0;
    double PeriodRate = 0;
    double DailyRate = 0;
    bool AccrualRateChange = false;
    double MinPaymentDue = 0;
    double Escrow = 0;
    double LatePenalty = 0;
    bool LatePenaltyCalc = false;
    double OtherAmount = 0;
    double EscrowBalance = 0;
    double PenaltyBalance = 0;
    double CumPayments = 0;
    double CumExtraPayments = 0;
    double CumPrincipal = 0;
    double CumInterest = 0;
    double UnpaidInterest = 0;
    std::uint8_t RowPmtFreq = 0;
    std::uint8_t RowCompFreq = 0;
    bool Actual = false;
    std::uint8_t TransType = 0;
    std::int32_t TransFlag = 0;
    std::string UserText;  // at most 10 characters
    std::string ClientRef; // at most 8 characters
    std::string Comment;   // at most 24 characters

    friend bool operator==(const TschFlexRow&, const TschFlexRow&) = default;
};

} // namespace quorvant
