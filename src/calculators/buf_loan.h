#pragma once

#include "calculators/described_buffer.h"
#include "core/equations/tequ_loan.h"
#include "core/equations/tequ_rate.h"
#include "core/foundation/loan_codes.h"
#include "reports/report_canvas.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace quorvant {

class TschSimpleBaseAmort;

// The Loan calculator's input/output record, in transfer order.
struct TLoanRecord {
    static constexpr std::array<const char*, 9> DefaultCaptions{
        "&Amount of Loan?:",   "&Total Periods? (#):", "Annual &Rate? (%):",
        "Per&iodic Payment?:", "Payme&nt Period?:",    "Compounding Perio&d?:",
        "Payment &Method?:",   "Amorti&zing Method?:", "Interest For Term:"};
    enum CaptionRow { lPV, lNumPmts, lRate, lPmt, lPYR, lCmpPYR, lPmtMthd, lAmortMthd, lInterest };

    std::array<std::string, 9> captions;
    double PV = 0;                                         // money
    std::int16_t NumPmts = 0;                              // count
    float Rate = 0;                                        // annual percent
    double Pmt = 0;                                        // money
    PaymentFrequency PYR = PaymentFrequency::Monthly;      // payment period
    Compounding CmpPYR = Compounding::Monthly;             // compounding period
    PaymentTiming PmtMthd = PaymentTiming::Arrears;        // payment method (timing)
    AmortizingMethod AmortMthd = AmortizingMethod::Normal; // amortizing method
    double Interest = 0;                                   // total interest (result)
};

// The Loan calculator's defaults record (Options page).
struct TLoanDefaults {
    static constexpr std::array<const char*, 5> DefaultCaptions{
        "Amorti&zing Method?:", "Payment &Method?:", "Compounding Perio&d?:", "Payme&nt Period?:",
        "Annual &Rate? (%):"};

    std::array<std::string, 5> captions;
    AmortizingMethod AmortMthd = AmortizingMethod::Normal;
    PaymentTiming PmtMthd = PaymentTiming::Arrears;
    Compounding CmpPYR = Compounding::Monthly;
    PaymentFrequency PYR = PaymentFrequency::Monthly;
    float Rate = 0;
    TStartChoice Start;
};

// The Loan calculator buffer. It is itself the loan equation, so the field
// solved for survives from one Calc to the next.
class TbufLoan : public TequLoan, public TDescribedBuffer<TLoanRecord, TLoanDefaults> {
public:
    // A buffer of the window's session; without one, a session of its own.
    explicit TbufLoan(TSession* session = nullptr) : TDescribedBuffer(Fields(), session) {}

    static const Description& Fields();

    // Solves the record for the one main field left at zero. The record
    // changes only when the calculation succeeds.
    void Calculate() override;

    static void CopyInputs(const TLoanRecord& source, TLoanRecord& target) {
        TDescribedBuffer::CopyInputs(source, target, Fields());
    }

    int SolvedField() const override { return Unknown(); }

    static constexpr int HelpTopic = 125;
    static constexpr const char* KindCaption = "Loan Calculator";

private:
    // The interest of the solved loan's settled schedule.
    Money settledInterest(int freq, int comp, float rate, PaymentTiming timing,
                          AmortizingMethod method);

    TequRate rateConverter_;
    // by method, made when first used; a copy of the buffer may share them,
    // as each use sets the whole loan
    std::array<std::shared_ptr<TschSimpleBaseAmort>, 6> schedules_;
    int rateBasis_ = 0; // Ordinary, fixed
};

} // namespace quorvant
