#pragma once

#include "calculators/described_buffer.h"
#include "calculators/refinance_record.h"
#include "core/advisors/refinance_engine.h"
#include "core/foundation/loan_codes.h"
#include "reports/report_canvas.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace quorvant {

// The Refinance advisor's Options page.
struct TRefinanceDefaults {
    static constexpr std::array<const char*, 7> DefaultCaptions{
        "Current P&ayment Period ",
        "Annual &Rate? (%):",
        "P&oints? (%):",
        "I&nterest && Points are?:",
        "Points &are?:",
        "&Discount Rate? (%):",
        "Invest difference if 2nd loan greater?:"};
    enum CaptionRow {
        lDefaultCurrentPyr,
        lDefaultAnnualRate,
        lDefaultPoints,
        lDefaultDeduct,
        lDefaultPntsAre,
        lDefaultDiscRate,
        lDefaultInvestDifference
    };

    std::array<std::string, 7> captions;
    PaymentFrequency CurrentPYR = PaymentFrequency::Monthly;
    float AnnualRate = 0;
    float Points = 0;
    TaxEffect Deduct = TaxEffect::Deductible;
    RefinancePoints PointsAre = RefinancePoints::WithFirst;
    float DiscountRate = 0;
    YesNo InvestDifference = YesNo::No;
    TStartChoice Start;
};

// A question page of the advisor: a run of the description's fields, its
// place in the window, its heading in the texts and in the command's help.
struct TRefinancePage {
    const char* objectName; // the window's page
    const char* group;      // the frame around its fields
    const char* tab;        // the page's tab
    const char* mark;       // where the page stands among the three
    const char* heading;    // the section of the clipboard text and the report
    const char* options;    // the group of the command's help
    std::size_t first;      // the page's fields in the description
    std::size_t count;
};

// The Refinance advisor buffer: the answers of the three question pages, the
// analysis of keeping the current loan against refinancing, its narrative,
// and the analysis file that saves the answers.
class TbufRefinance : public TDescribedBuffer<TRefinanceRecord, TRefinanceDefaults> {
public:
    // A buffer of the window's session; without one, a session of its own.
    explicit TbufRefinance(TSession* session = nullptr) : TDescribedBuffer(Fields(), session) {
        ResetRecord();
    }

    static const Description& Fields();
    // The three question pages, in order.
    static std::span<const TRefinancePage> Pages();
    static std::span<const TFieldDef<TRefinanceRecord>> PageFields(const TRefinancePage& page);

    // Analyses the record's answers and replaces the narrative and the
    // figures. Answers beyond their fields are refused with a clear message;
    // errors of the analysis propagate. The record changes only on success.
    void Calculate() override;
    // The analysis of the last Calculate, for its figures.
    const TRefinanceAnalysis& Analysis() const { return analysis_; }
    // Why the answers cannot be analysed (RefinanceRangeError), or empty.
    std::string InputError() const { return RefinanceRangeError(Record); }

    // The described reset, with the accelerator of the points caption moved
    // and no narrative.
    void ResetRecord() override;
    // The described Global Options defaults; the points are paid with the
    // first payment unless Global Options finances them.
    void LoadGlobalDefaults() override;
    // Copies every answer and caption; the target keeps its own narrative.
    // Raises EAdvisorException 123 when there is no target.
    static void CopyInputs(const TRefinanceRecord& source, TRefinanceRecord* target);

    // The title, the bottom line ("Net Savings:") and the narrative as it
    // is shown, line by line: the summary of the last analysis.
    std::string SummaryText() const;
    // The answers page by page, then the narrative a paragraph a line.
    std::string ClipboardText() const override;
    // Straight to the application printer, margins 0.3 inch left and 0.2 right.
    TReportMargins ReportMargins() const override;
    void PrintReport(TReportCanvas& canvas) const override;

    // The analysis file: a 19-byte header (length byte 3, "ref", version
    // bytes 1 and 0) and the record image, 8662 bytes in all. Saving writes a
    // temporary file beside the target and renames it; a failure raises an
    // error naming the file. Loading refuses a file of another kind (124
    // "Version Mismatch"), of another size or with any field that does not
    // fit, and the record is then exactly as it was.
    void SaveToFile(const std::string& fileName) const;
    void LoadFromFile(const std::string& fileName);

    static constexpr std::size_t FileHeaderSize = 19;
    static constexpr std::size_t FileSize = FileHeaderSize + RefinanceRecordSize;
    static constexpr const char* FileExtension = "ref";
    static constexpr int HelpTopic = 31;
    static constexpr int OptionsHelpTopic = 301;
    static constexpr const char* KindCaption = "Refinance Advisor";

    void CopyInputsFrom(const TRefinanceRecord& latest) override { CopyInputs(latest, &Record); }

private:
    TRefinanceAnalysis analysis_;
};

} // namespace quorvant
