#pragma once

#include "core/foundation/loan_codes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvant {

// The Refinance advisor's record, in transfer order: the captions and notes of
// its three question pages, the answers, and the figures and narrative of the
// last analysis.
struct TRefinanceRecord {
    static constexpr std::array<const char*, 28> DefaultCaptions{
        // General Information
        "This Advisor will help you determine if it is advantagous",
        "to refinance a loan. First, we need to make some general assumptions.",
        "Please note that it is not necessary to answer all of the questions...",
        "You may press [F1] at any time for detail help on what is and isn't required.",
        "Asset &being financed?:", "I&nterest && Points are?:", "Points &are?:",
        "Property &Sold After? (Yrs):", "Projected &Tax Bracket?:", "&Discount Rate? (%):",
        "If proposed financing is greater, invest the difference?:",
        // Current Financing
        "The following information pertains to the current loan.",
        "It will be compared to the loan that you are considering.",
        "Current &lender?:", "Current loan &balance?:", "Perio&ds remaining until paid off?:",
        "Annual &Rate? (%):", "Current P&ayment Period ",
        // Possible Financing
        "The following information is used to look at the",
        "proposed refinancing:", "Po&ssible lender?:", "New &Loan Amount?:",
        "&Number of payments due?:", "Anticipated Annual &Rate? (%):", "Possi&ble Payment Period",
        "P&oints? (%):", // the reset moves the accelerator to the "t"
        "Misc. Closin&g Costs?:", "Prepay&ment Penalty?:"};
    enum CaptionRow {
        lGenInfo1,
        lGenInfo2,
        lGenInfo3,
        lGenInfo4,
        lAsset,
        lDeduct,
        lPntsAre,
        lSldAfter,
        lProTaxBracket,
        lDiscRate,
        lInvestDifference,
        lLeaseInfo1,
        lLeaseInfo2,
        lCurrentLender,
        lCurrentloanbalance,
        lPmtsRem,
        lCurrentRate,
        lCurrentPYR,
        lPurchaseInfo1,
        lPurchaseInfo2,
        lPossibleLender,
        lNewPV,
        lNumPmts,
        lPossibleRate,
        lPossiblePYR,
        lPoints,
        lMisc,
        lPenalty
    };
    // Capacity of the asset and the two lenders.
    static constexpr std::size_t NameLength = 30;

    std::array<std::string, 28> captions;
    std::string Asset;
    TaxEffect Deduct = TaxEffect::Deductible;               // "Deductible", "Not Deductible"
    RefinancePoints PointsAre = RefinancePoints::WithFirst; // "With First", "Amortized"
    std::int16_t SoldAfter = 0;
    float ProTaxBracket = 0;            // percent
    float DiscountRate = 0;             // percent
    YesNo InvestDifference = YesNo::No; // "No", "Yes"
    std::string CurrentLender;
    double CurrentLoanBalance = 0;
    std::int16_t PmtsRemaining = 0;
    float CurrentRate = 0; // percent
    PaymentFrequency CurrentPYR = PaymentFrequency::Monthly;
    std::string PossibleLender;
    double NewPV = 0;
    std::int16_t NumPmts = 0;
    float PossibleRate = 0; // percent
    PaymentFrequency PossiblePYR = PaymentFrequency::Monthly;
    float Points = 0; // percent of the new loan
    double Misc = 0;
    double Penalty = 0;
    // The figures of the last analysis (TRefinanceAnalysis); never stored.
    double NetSavings = 0;
    double CurrentPayment = 0;
    double NewPayment = 0;
    double NewApr = 0; // percent
    double CurrentCost = 0;
    double NewCost = 0;
    double PointsCost = 0;
    double InterestSaving = 0;
    double PaymentInvestGain = 0;
    double DifferenceInvestGain = 0;
    double TaxCost = 0;
    double CurrentPrincipalPaid = 0;
    double NewPrincipalPaid = 0;
    std::int16_t Horizon = 0; // years
    // The narrative of the last analysis; never stored.
    std::vector<std::string> Narrative;
};

// The stored image of the record: 8643 bytes, little-endian, at fixed offsets.
// Strings are a length byte and their full capacity; a drop-down is its item
// index (32-bit), its text (string[255]) and a 4-byte list reference that is
// written as zeros and ignored when read.
inline constexpr std::size_t RefinanceRecordSize = 8643;
using RefinanceRecordBytes = std::array<std::uint8_t, RefinanceRecordSize>;

namespace refinance_layout {
inline constexpr std::size_t CaptionSize = 256, ChoiceSize = 264;
// First caption of each page's block; captions follow one another.
inline constexpr std::size_t GeneralCaptions = 0, CurrentCaptions = 3649, PossibleCaptions = 5750;
inline constexpr std::size_t Asset = 2816, Deduct = 2847, PointsAre = 3111, SoldAfter = 3375,
                             ProTaxBracket = 3377, DiscountRate = 3381, InvestDifference = 3385,
                             CurrentLender = 5441, CurrentLoanBalance = 5472, PmtsRemaining = 5480,
                             CurrentRate = 5482, CurrentPYR = 5486, PossibleLender = 8310,
                             NewPV = 8341, NumPmts = 8349, PossibleRate = 8351, PossiblePYR = 8355,
                             Points = 8619, Misc = 8623, Penalty = 8631, Narrative = 8639;
// The offset of caption `row` (TRefinanceRecord::CaptionRow).
std::size_t captionOffset(int row);
} // namespace refinance_layout

// Writes the record field by field; text is stored in the Windows-1252 code
// page and cut to its field.
RefinanceRecordBytes EncodeRefinanceRecord(const TRefinanceRecord& record);

// Reads a stored record into `record`, whose item lists give the drop-downs
// their choices. Returns an empty string on success; otherwise the reason the
// image cannot be trusted (a length byte beyond its field, an index outside
// its list, a number that is not finite or beyond its field's range), and
// `record` is left exactly as it was. The narrative is never touched.
std::string DecodeRefinanceRecord(std::span<const std::uint8_t, RefinanceRecordSize> bytes,
                                  TRefinanceRecord& record);

// Why the record's answers cannot be analysed or stored (a number that is not
// finite or lies beyond its field's range, an index outside its list), or an
// empty string when every answer fits its field.
std::string RefinanceRangeError(const TRefinanceRecord& record);

// Ranges of the answers: percentages, amounts (money counts 1/10000 in 64
// bits) and counts (16-bit).
inline constexpr double RefinancePercentLimit = 100;
inline constexpr double RefinanceAmountLimit = 9.0e14;

} // namespace quorvant
