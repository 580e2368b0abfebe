#pragma once

#include "calculators/buf_loan.h"
#include "calculators/described_buffer.h"
#include "core/equations/tequ_accelerated_pmt.h"
#include "core/foundation/loan_codes.h"
#include "reports/report_canvas.h"

#include <array>
#include <cstdint>
#include <string>

namespace quorvant {

// The Accelerated Payment calculator's input/output record, in transfer order.
struct TAccPmtRecord {
    static constexpr std::array<const char*, 11> DefaultCaptions{"Compounding Perio&d?:",
                                                                 "&Amount of Loan?:",
                                                                 "&Total Periods? (#):",
                                                                 "Annual &Rate? (%):",
                                                                 "Increa&se Starts at Period? (#):",
                                                                 "E&xtra Amount Paid?:",
                                                                 "Payme&nt Period?:",
                                                                 "Payment &Method?:",
                                                                 "Amorti&zing Method?:",
                                                                 "Periods To Pay Off:",
                                                                 "Total Interest Saved:"};
    enum CaptionRow {
        lCmpPYR,
        lPV,
        lNumPmts,
        lRate,
        lIncAfter,
        lExtraPd,
        lPYR,
        lPmtMthd,
        lAmortMthd,
        lNewNumPmts,
        lIntSaved
    };

    std::array<std::string, 11> captions;
    double IntSaved = 0;         // interest saved (result)
    std::int16_t NewNumPmts = 0; // periods to pay off (result)
    AmortizingMethod AmortMthd = AmortizingMethod::Normal;
    PaymentTiming PmtMthd = PaymentTiming::Arrears;
    Compounding CmpPYR = Compounding::Monthly;
    PaymentFrequency PYR = PaymentFrequency::Monthly;
    double ExtraPd = 0;        // money
    std::int16_t IncAfter = 0; // the period the extra payments start
    float Rate = 0;            // annual percent
    std::int16_t NumPmts = 0;
    double PV = 0; // money
};

// The same Options page as the Loan calculator's.
using TAccPmtDefaults = TLoanDefaults;

// The Accelerated Payment calculator buffer: the periods a loan runs, and
// the interest saved, when an extra amount is paid every period from a
// chosen period on. Both results are always computed.
class TbufAcceleratedPmt : public TDescribedBuffer<TAccPmtRecord, TAccPmtDefaults> {
public:
    // A buffer of the window's session; without one, a session of its own.
    explicit TbufAcceleratedPmt(TSession* session = nullptr)
        : TDescribedBuffer(Fields(), session) {}

    static const Description& Fields();

    // The record changes only when the calculation succeeds.
    void Calculate() override;

    static constexpr int HelpTopic = 32;
    static constexpr const char* KindCaption = "Accelerated Payment Calculator";

private:
    TequAcceleratedPmt equation_;
};

} // namespace quorvant
