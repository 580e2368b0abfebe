#include "core/engines/flex_row_codec.h"

#include "core/foundation/byte_codec.h"

#include <algorithm>
#include <bit>
#include <string>

namespace quorvant {

namespace {

namespace L = flex_row_layout;

using Writer = ByteWriter;
using Reader = ByteReader;

} // namespace

FlexRowBytes EncodeFlexRow(const TschFlexRow& r) {
    FlexRowBytes bytes;
    Writer w(bytes);
    w.i16(L::LoanYear, r.LoanYear);
    w.i32(L::Date, r.Date);
    w.i16(L::RowNo, r.RowNo);
    w.i16(L::PmtNo, r.PmtNo);
    w.text(L::Label, r.Label, L::LabelSize);
    w.i32(L::DueDate, r.DueDate);
    w.flag(L::DueDateCalc, r.DueDateCalc);
    w.i32(L::PenaltyDate, r.PenaltyDate);
    w.flag(L::PenaltyDateCalc, r.PenaltyDateCalc);
    w.f64(L::Payment, r.Payment);
    w.flag(L::PaymentCalc, r.PaymentCalc);
    w.flag(L::PaymentTrans, r.PaymentTrans);
    w.f64(L::ExtraPayment, r.ExtraPayment);
    w.f64(L::Advance, r.Advance);
    w.f64(L::Principal, r.Principal);
    w.flag(L::PrincipalCalc, r.PrincipalCalc);
    w.f64(L::Interest, r.Interest);
    w.f64(L::Shortfall, r.Shortfall);
    w.flag(L::InterestTrans, r.InterestTrans);
    w.f64(L::Balance, r.Balance);
    w.i32(L::DaysLate, r.DaysLate);
    w.i16(L::DaysInPeriod, r.DaysInPeriod);
    w.f64(L::PeriodFraction, r.PeriodFraction);
    w.f64(L::RatePct, r.RatePct);
    w.flag(L::RateChange, r.RateChange);
    w.f64(L::AccrualRatePct, r.AccrualRatePct);
    w.f64(L::PeriodRate, r.PeriodRate);
    w.f64(L::DailyRate, r.DailyRate);
    w.flag(L::AccrualRateChange, r.AccrualRateChange);
    w.f64(L::MinPaymentDue, r.MinPaymentDue);
    w.f64(L::Escrow, r.Escrow);
    w.f64(L::LatePenalty, r.LatePenalty);
    w.flag(L::LatePenaltyCalc, r.LatePenaltyCalc);
    w.f64(L::OtherAmount, r.OtherAmount);
    w.f64(L::EscrowBalance, r.EscrowBalance);
    w.f64(L::PenaltyBalance, r.PenaltyBalance);
    w.f64(L::CumPayments, r.CumPayments);
    w.f64(L::CumExtraPayments, r.CumExtraPayments);
    w.f64(L::CumPrincipal, r.CumPrincipal);
    w.f64(L::CumInterest, r.CumInterest);
    w.f64(L::UnpaidInterest, r.UnpaidInterest);
    w.u8(L::RowPmtFreq, r.RowPmtFreq);
    w.u8(L::RowCompFreq, r.RowCompFreq);
    w.flag(L::Actual, r.Actual);
    w.u8(L::TransType, r.TransType);
    w.i32(L::TransFlag, r.TransFlag);
    w.text(L::UserText, r.UserText, L::UserTextSize);
    w.text(L::ClientRef, r.ClientRef, L::ClientRefSize);
    w.text(L::Comment, r.Comment, L::CommentSize);
    return bytes;
}

TschFlexRow DecodeFlexRow(std::span<const std::uint8_t, FlexRowSize> bytes) {
    const Reader b(bytes);
    TschFlexRow r;
    r.LoanYear = b.i16(L::LoanYear);
    r.Date = b.i32(L::Date);
    r.RowNo = b.i16(L::RowNo);
    r.PmtNo = b.i16(L::PmtNo);
    r.Label = b.text(L::Label, L::LabelSize);
    r.DueDate = b.i32(L::DueDate);
    r.DueDateCalc = b.flag(L::DueDateCalc);
    r.PenaltyDate = b.i32(L::PenaltyDate);
    r.PenaltyDateCalc = b.flag(L::PenaltyDateCalc);
    r.Payment = b.f64(L::Payment);
    r.PaymentCalc = b.flag(L::PaymentCalc);
    r.PaymentTrans = b.flag(L::PaymentTrans);
    r.ExtraPayment = b.f64(L::ExtraPayment);
    r.Advance = b.f64(L::Advance);
    r.Principal = b.f64(L::Principal);
    r.PrincipalCalc = b.flag(L::PrincipalCalc);
    r.Interest = b.f64(L::Interest);
    r.Shortfall = b.f64(L::Shortfall);
    r.InterestTrans = b.flag(L::InterestTrans);
    r.Balance = b.f64(L::Balance);
    r.DaysLate = b.i32(L::DaysLate);
    r.DaysInPeriod = b.i16(L::DaysInPeriod);
    r.PeriodFraction = b.f64(L::PeriodFraction);
    r.RatePct = b.f64(L::RatePct);
    r.RateChange = b.flag(L::RateChange);
    r.AccrualRatePct = b.f64(L::AccrualRatePct);
    r.PeriodRate = b.f64(L::PeriodRate);
    r.DailyRate = b.f64(L::DailyRate);
    r.AccrualRateChange = b.flag(L::AccrualRateChange);
    r.MinPaymentDue = b.f64(L::MinPaymentDue);
    r.Escrow = b.f64(L::Escrow);
    r.LatePenalty = b.f64(L::LatePenalty);
    r.LatePenaltyCalc = b.flag(L::LatePenaltyCalc);
    r.OtherAmount = b.f64(L::OtherAmount);
    r.EscrowBalance = b.f64(L::EscrowBalance);
    r.PenaltyBalance = b.f64(L::PenaltyBalance);
    r.CumPayments = b.f64(L::CumPayments);
    r.CumExtraPayments = b.f64(L::CumExtraPayments);
    r.CumPrincipal = b.f64(L::CumPrincipal);
    r.CumInterest = b.f64(L::CumInterest);
    r.UnpaidInterest = b.f64(L::UnpaidInterest);
    r.RowPmtFreq = b.u8(L::RowPmtFreq);
    r.RowCompFreq = b.u8(L::RowCompFreq);
    r.Actual = b.flag(L::Actual);
    r.TransType = b.u8(L::TransType);
    r.TransFlag = b.i32(L::TransFlag);
    r.UserText = b.text(L::UserText, L::UserTextSize);
    r.ClientRef = b.text(L::ClientRef, L::ClientRefSize);
    r.Comment = b.text(L::Comment, L::CommentSize);
    return r;
}

} // namespace quorvant
