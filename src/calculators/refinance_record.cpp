#include "calculators/refinance_record.h"

#include "core/foundation/byte_codec.h"
#include "storage/dbase/code_page_1252.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace quorvant {

namespace L = refinance_layout;

std::size_t refinance_layout::captionOffset(int row) {
    using R = TRefinanceRecord;
    const auto r = static_cast<std::size_t>(row);
    if (row < R::lLeaseInfo1)
        return GeneralCaptions + r * CaptionSize;
    if (row < R::lPurchaseInfo1)
        return CurrentCaptions + (r - R::lLeaseInfo1) * CaptionSize;
    return PossibleCaptions + (r - R::lPurchaseInfo1) * CaptionSize;
}

namespace {

constexpr std::size_t CaptionCapacity = 255;

// Text is stored in the Windows-1252 code page; a choice is its index and
// its caption.
class Writer : public ByteWriter {
public:
    explicit Writer(RefinanceRecordBytes& bytes) : ByteWriter(bytes) {}

    void text(std::size_t at, const std::string& utf8, std::size_t capacity) {
        ByteWriter::text(at, dbase::toCp1252(utf8), capacity);
    }
    template <codes::Coded E> void choice(std::size_t at, E value) {
        i32(at, codes::listIndex(value));
        text(at + 4, codes::text(value), CaptionCapacity);
        // the list reference (at + 260) stays zero
    }
};

class Reader : public ByteReader {
public:
    using ByteReader::ByteReader;

    // False when the length byte exceeds the field.
    bool text(std::size_t at, std::size_t capacity, std::string& out) const {
        if (!textFits(at, capacity))
            return false;
        out = dbase::fromCp1252(ByteReader::text(at, capacity));
        return true;
    }
};

bool percentFits(double v) {
    return std::isfinite(v) && v >= 0 && v <= RefinancePercentLimit;
}
bool amountFits(double v) {
    return std::isfinite(v) && v >= 0 && v <= RefinanceAmountLimit;
}

// The answers with their field names, for the range check.
struct NumberField {
    const char* name;
    double value;
    bool (*fits)(double);
};

} // namespace

std::string RefinanceRangeError(const TRefinanceRecord& r) {
    const NumberField numbers[] = {{"the projected tax bracket", r.ProTaxBracket, percentFits},
                                   {"the discount rate", r.DiscountRate, percentFits},
                                   {"the current loan balance", r.CurrentLoanBalance, amountFits},
                                   {"the current annual rate", r.CurrentRate, percentFits},
                                   {"the new loan amount", r.NewPV, amountFits},
                                   {"the anticipated annual rate", r.PossibleRate, percentFits},
                                   {"the points", r.Points, percentFits},
                                   {"the closing costs", r.Misc, amountFits},
                                   {"the prepayment penalty", r.Penalty, amountFits}};
    for (const auto& f : numbers)
        if (!f.fits(f.value))
            return std::string(f.name) + " is not a number within its field's range";
    const std::pair<const char*, std::int16_t> counts[] = {
        {"the years until the property is sold", r.SoldAfter},
        {"the periods remaining", r.PmtsRemaining},
        {"the number of payments due", r.NumPmts}};
    for (const auto& [name, value] : counts)
        if (value < 0)
            return std::string(name) + " is negative";
    return {};
}

RefinanceRecordBytes EncodeRefinanceRecord(const TRefinanceRecord& r) {
    RefinanceRecordBytes bytes;
    Writer w(bytes);
    for (int row = 0; row < static_cast<int>(r.captions.size()); ++row)
        w.text(L::captionOffset(row), r.captions[static_cast<std::size_t>(row)], CaptionCapacity);
    const std::size_t name = TRefinanceRecord::NameLength;
    w.text(L::Asset, r.Asset, name);
    w.choice(L::Deduct, r.Deduct);
    w.choice(L::PointsAre, r.PointsAre);
    w.i16(L::SoldAfter, r.SoldAfter);
    w.f32(L::ProTaxBracket, r.ProTaxBracket);
    w.f32(L::DiscountRate, r.DiscountRate);
    w.choice(L::InvestDifference, r.InvestDifference);
    w.text(L::CurrentLender, r.CurrentLender, name);
    w.f64(L::CurrentLoanBalance, r.CurrentLoanBalance);
    w.i16(L::PmtsRemaining, r.PmtsRemaining);
    w.f32(L::CurrentRate, r.CurrentRate);
    w.choice(L::CurrentPYR, r.CurrentPYR);
    w.text(L::PossibleLender, r.PossibleLender, name);
    w.f64(L::NewPV, r.NewPV);
    w.i16(L::NumPmts, r.NumPmts);
    w.f32(L::PossibleRate, r.PossibleRate);
    w.choice(L::PossiblePYR, r.PossiblePYR);
    w.f32(L::Points, r.Points);
    w.f64(L::Misc, r.Misc);
    w.f64(L::Penalty, r.Penalty);
    // the narrative reference (L::Narrative) stays zero
    return bytes;
}

std::string DecodeRefinanceRecord(std::span<const std::uint8_t, RefinanceRecordSize> bytes,
                                  TRefinanceRecord& record) {
    const Reader in(bytes);
    TRefinanceRecord r = record;
    for (int row = 0; row < static_cast<int>(r.captions.size()); ++row)
        if (!in.text(L::captionOffset(row), CaptionCapacity,
                     r.captions[static_cast<std::size_t>(row)]))
            return "a caption is longer than its field";
    const std::size_t name = TRefinanceRecord::NameLength;
    const std::pair<std::size_t, std::string*> names[] = {{L::Asset, &r.Asset},
                                                          {L::CurrentLender, &r.CurrentLender},
                                                          {L::PossibleLender, &r.PossibleLender}};
    for (const auto& [at, target] : names)
        if (!in.text(at, name, *target))
            return "a name is longer than its field of 30 characters";
    // A drop-down takes its index; its text comes from the list of its codes.
    std::string why;
    auto choice = [&](std::size_t at, const char* name, auto& target) {
        using E = std::remove_reference_t<decltype(target)>;
        std::string text;
        if (!in.text(at + 4, CaptionCapacity, text))
            why = "a choice's text is longer than its field";
        else if (const std::int32_t index = in.i32(at); !codes::isListIndex<E>(index))
            why = std::string(name) + " is not one of its list's choices";
        else
            target = codes::fromListIndex<E>(index);
        return why.empty();
    };
    if (!choice(L::Deduct, "the tax treatment", r.Deduct) ||
        !choice(L::PointsAre, "how points are paid", r.PointsAre) ||
        !choice(L::InvestDifference, "the invest-the-difference choice", r.InvestDifference) ||
        !choice(L::CurrentPYR, "the current payment period", r.CurrentPYR) ||
        !choice(L::PossiblePYR, "the possible payment period", r.PossiblePYR))
        return why;
    r.SoldAfter = in.i16(L::SoldAfter);
    r.ProTaxBracket = in.f32(L::ProTaxBracket);
    r.DiscountRate = in.f32(L::DiscountRate);
    r.CurrentLoanBalance = in.f64(L::CurrentLoanBalance);
    r.PmtsRemaining = in.i16(L::PmtsRemaining);
    r.CurrentRate = in.f32(L::CurrentRate);
    r.NewPV = in.f64(L::NewPV);
    r.NumPmts = in.i16(L::NumPmts);
    r.PossibleRate = in.f32(L::PossibleRate);
    r.Points = in.f32(L::Points);
    r.Misc = in.f64(L::Misc);
    r.Penalty = in.f64(L::Penalty);
    why = RefinanceRangeError(r);
    if (why.empty())
        record = std::move(r);
    return why;
}

} // namespace quorvant
