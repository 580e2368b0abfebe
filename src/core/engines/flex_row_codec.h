#pragma once

#include "core/engines/flex_row.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvant {

// The stored form of a flexible schedule row: 344 bytes, little-endian, at
// fixed offsets. Flags are 16-bit (true is 0xFFFF, any non-zero reads as
// true); strings are a length byte followed by their full capacity; unused
// bytes are written as zeros.
inline constexpr std::size_t FlexRowSize = 344;
using FlexRowBytes = std::array<std::uint8_t, FlexRowSize>;

// Offsets and capacities of the record's fields.
namespace flex_row_layout {
inline constexpr std::size_t LoanYear = 0, Date = 4, RowNo = 8, PmtNo = 10, Label = 12,
                             DueDate = 24, DueDateCalc = 28, PenaltyDate = 32, PenaltyDateCalc = 36,
                             Payment = 40, PaymentCalc = 48, PaymentTrans = 50, ExtraPayment = 56,
                             Advance = 64, Principal = 72, PrincipalCalc = 80, Interest = 88,
                             Shortfall = 96, InterestTrans = 104, Balance = 112, DaysLate = 120,
                             DaysInPeriod = 124, PeriodFraction = 128, RatePct = 136,
                             RateChange = 144, AccrualRatePct = 152, PeriodRate = 160,
                             DailyRate = 168, AccrualRateChange = 176, MinPaymentDue = 184,
                             Escrow = 192, LatePenalty = 200, LatePenaltyCalc = 208,
                             OtherAmount = 216, EscrowBalance = 224, PenaltyBalance = 232,
                             CumPayments = 240, CumExtraPayments = 248, CumPrincipal = 256,
                             CumInterest = 264, UnpaidInterest = 272, RowPmtFreq = 280,
                             RowCompFreq = 281, Actual = 282, TransType = 284, TransFlag = 288,
                             UserText = 292, ClientRef = 303, Comment = 312;
inline constexpr std::size_t LabelSize = 8, UserTextSize = 10, ClientRefSize = 8, CommentSize = 24;
} // namespace flex_row_layout

// Writes `row` field by field; strings longer than their field are cut.
FlexRowBytes EncodeFlexRow(const TschFlexRow& row);
// Reads a stored row; a string length beyond its field is clamped to the field.
TschFlexRow DecodeFlexRow(std::span<const std::uint8_t, FlexRowSize> bytes);

} // namespace quorvant
