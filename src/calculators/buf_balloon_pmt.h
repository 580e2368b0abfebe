#pragma once

#include "calculators/described_buffer.h"
#include "core/advisors/balloon_equation.h"
#include "core/foundation/loan_codes.h"
#include "reports/report_canvas.h"

#include <array>
#include <cstdint>
#include <string>

namespace quorvant {

// The Balloon Payment calculator's input/output record, in transfer order.
struct TBallPmtRecord {
    static constexpr std::array<const char*, 10> DefaultCaptions{
        "&Amount of Loan?:",
        "Annual &Rate? (%):",
        "Ball&oon Due at Payment No.?:",
        "Periodic Pa&yment?:",
        "Final &Balloon Payment?:",
        "Payme&nt Period?:",
        "Compounding Perio&d?:",
        "Payment &Method?:",
        "Total Interest:",
        "Enter a Zero '0'  for Unknown Value"};
    enum CaptionRow {
        lPV,
        lRate,
        lPeriodDue,
        lPmt,
        lFV,
        lPYR,
        lCmpPYR,
        lPmtMthd,
        lInterest,
        lHelpText
    };

    std::array<std::string, 10> captions;
    double PV = 0;              // money
    float Rate = 0;             // annual percent
    std::int16_t PeriodDue = 0; // the payment number the balloon is due at
    double Pmt = 0;             // money
    double FV = 0;              // the final balloon payment, money
    PaymentFrequency PYR = PaymentFrequency::Monthly;
    Compounding CmpPYR = Compounding::Monthly;
    PaymentTiming PmtMthd = PaymentTiming::Arrears;
    double Interest = 0; // total interest up to the balloon (result)
};

// The Balloon Payment calculator's Options page: the five states first.
struct TBallPmtDefaults {
    static constexpr std::array<const char*, 4> DefaultCaptions{
        "Payment &Method?:", "Compounding Perio&d?:", "Payme&nt Period?:", "Annual &Rate? (%):"};

    TStartChoice Start;
    std::array<std::string, 4> captions;
    PaymentTiming PmtMthd = PaymentTiming::Arrears;
    Compounding CmpPYR = Compounding::Monthly;
    PaymentFrequency PYR = PaymentFrequency::Monthly;
    float Rate = 0;
};

// The Balloon Payment calculator buffer: solves a balloon loan for the one
// of amount, rate, due period, payment or balloon left at zero. The equation
// lives as long as the buffer, so a Calc with none left at zero solves again
// for the field solved last.
class TbufBalloonPmt : public TDescribedBuffer<TBallPmtRecord, TBallPmtDefaults> {
public:
    // A buffer of the window's session; without one, a session of its own.
    explicit TbufBalloonPmt(TSession* session = nullptr) : TDescribedBuffer(Fields(), session) {}

    static const Description& Fields();

    // The record changes only when the calculation succeeds.
    void Calculate() override;

    // The unknown of the last SetInputs (set before the equation solves).
    int SolvedField() const override { return solved_; }

    static constexpr int HelpTopic = 92;
    static constexpr const char* KindCaption = "Balloon Payment Calculator";

private:
    TequBalloonPmt equation_;
    int solved_ = buNone;
};

} // namespace quorvant
