#pragma once

#include "calculators/buf_loan.h"
#include "calculators/calc_buffer.h"
#include "calculators/choice.h"
#include "core/equations/tequ_loan.h"
#include "core/equations/tequ_rate.h"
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
    TChoice PYR;
    TChoice CmpPYR;
    TChoice PmtMthd;
    TChoice AmortMthd;
    std::int16_t BalAfter = 0; // the payment number the balance is wanted after
    double FV = 0;             // remaining balance (result)
    double Pmt = 0;            // periodic payment (result)
};

// The same Options page as the Loan calculator's.
using TRemBalDefaults = TLoanDefaults;

// The Remaining Balance calculator buffer: the level payment of a loan, and
// the balance its amortization schedule leaves after payment k.
class TbufRemainingBalance : public TCalcBuffer {
public:
    TbufRemainingBalance();
    ~TbufRemainingBalance() override;

    TRemBalRecord Record;

    std::any KeepRecord() const override { return Record; }
    void RestoreRecord(const std::any& kept) override {
        Record = std::any_cast<const TRemBalRecord&>(kept);
    }
    TRemBalDefaults DefaultsRecord;

    // The Canadian method forces Monthly payments and Semiannual
    // compounding into the record, and the payment is kept once found,
    // even when the schedule then fails.
    void Calculate() override;

    void ResetRecord() override;
    void ResetDefaultsRecord() override;
    void LoadLocalDefaults() override;
    void LoadGlobalDefaults() override;
    static void CopyInputs(const TRemBalRecord& source, TRemBalRecord& target);

    void ReadLastCalculation() override;
    void WriteLastCalculation() const override;
    void ReadDefaults() override;
    void WriteDefaults() const override;

    std::string ClipboardText() const;
    void CopyToClipboard() const override;
    void PrintReport(TReportCanvas& canvas) const override;

    bool HasLatestOfKind() const override;
    void CopyInputsFromLatest() override;
    void BecomeLatestOfKind() override;
    void ReleaseLatestOfKind() override;
    int SolvedField() const override { return 0; }
    TStartChoice& StartChoice() override { return DefaultsRecord.Start; }

    static constexpr int HelpTopic = 90;
    static constexpr const char* KindCaption = "Remaining Balance Calculator";

private:
    TequLoan loan_;
    TequRate rateConverter_;
    int rateBasis_ = 0; // Ordinary, fixed
};

} // namespace quorvant
