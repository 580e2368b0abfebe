#pragma once

#include "calculators/buf_loan.h"
#include "calculators/described_buffer.h"
#include "core/equations/tequ_loan.h"
#include "core/equations/tequ_rate.h"
#include "core/foundation/loan_codes.h"
#include "reports/report_canvas.h"

#include <array>
#include <cstdint>
#include <string>

namespace quorvant {

// The Remaining Balance calculator's input/output record, in transfer order.
struct TRemBalRecord {
    static constexpr std::array<const char*, 10> DefaultCaptions{
        "&Amount of Loan?:",    "&Total Periods? (#):",         "Annual &Rate? (%):",
        "Payme&nt Period?:",    "Compounding Perio&d?:",        "Payment &Method?:",
        "Amorti&zing Method?:", "&Balance AFTER Payment? (#):", "Remaining Balance:",
        "Per&iodic Payment?:"};
    enum CaptionRow {
        lPV,
        lNumPmts,
        lRate,
        lPYR,
        lCmpPYR,
        lPmtMthd,
        lAmortMthd,
        lBalAfter,
        lFV,
        lPmt
    };

    std::array<std::string, 10> captions;
    double PV = 0;
    std::int16_t NumPmts = 0;
    float Rate = 0;
    PaymentFrequency PYR = PaymentFrequency::Monthly;
    Compounding CmpPYR = Compounding::Monthly;
    PaymentTiming PmtMthd = PaymentTiming::Arrears;
    AmortizingMethod AmortMthd = AmortizingMethod::Normal;
    std::int16_t BalAfter = 0; // the payment number the balance is wanted after
    double FV = 0;             // remaining balance (result)
    double Pmt = 0;            // periodic payment (result)
};

// The same Options page as the Loan calculator's.
using TRemBalDefaults = TLoanDefaults;

// The Remaining Balance calculator buffer: the level payment of a loan, and
// the balance its amortization schedule leaves after payment k.
class TbufRemainingBalance : public TDescribedBuffer<TRemBalRecord, TRemBalDefaults> {
public:
    // A buffer of the window's session; without one, a session of its own.
    explicit TbufRemainingBalance(TSession* session = nullptr)
        : TDescribedBuffer(Fields(), session) {
        ResetRecord();
    }

    static const Description& Fields();

    // The payment is a result here: its caption asks no question.
    void ResetRecord() override;

    // The Canadian method forces Monthly payments and Semiannual
    // compounding into the record, and the payment is kept once found,
    // even when the schedule then fails.
    void Calculate() override;

    static constexpr int HelpTopic = 90;
    static constexpr const char* KindCaption = "Remaining Balance Calculator";

private:
    TequLoan loan_;
    TequRate rateConverter_;
    int rateBasis_ = 0; // Ordinary, fixed
};

} // namespace quorvant
