#include "calculators/refinance_record.h"

#include "core/foundation/byte_codec.h"
#include "storage/dbase/code_page_1252.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>
#include <variant>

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

namespace {

// The answers of the stored image, by offset, in record order; a choice
// names what it is for its error text.
using R = TRefinanceRecord;
struct StoredAnswer {
    std::size_t at;
    std::variant<std::string R::*, std::int16_t R::*, float R::*, double R::*, TaxEffect R::*,
                 RefinancePoints R::*, YesNo R::*, PaymentFrequency R::*>
        member;
    const char* choiceName = nullptr;
};
const StoredAnswer storedAnswers[] = {
    {L::Asset, &R::Asset},
    {L::Deduct, &R::Deduct, "the tax treatment"},
    {L::PointsAre, &R::PointsAre, "how points are paid"},
    {L::SoldAfter, &R::SoldAfter},
    {L::ProTaxBracket, &R::ProTaxBracket},
    {L::DiscountRate, &R::DiscountRate},
    {L::InvestDifference, &R::InvestDifference, "the invest-the-difference choice"},
    {L::CurrentLender, &R::CurrentLender},
    {L::CurrentLoanBalance, &R::CurrentLoanBalance},
    {L::PmtsRemaining, &R::PmtsRemaining},
    {L::CurrentRate, &R::CurrentRate},
    {L::CurrentPYR, &R::CurrentPYR, "the current payment period"},
    {L::PossibleLender, &R::PossibleLender},
    {L::NewPV, &R::NewPV},
    {L::NumPmts, &R::NumPmts},
    {L::PossibleRate, &R::PossibleRate},
    {L::PossiblePYR, &R::PossiblePYR, "the possible payment period"},
    {L::Points, &R::Points},
    {L::Misc, &R::Misc},
    {L::Penalty, &R::Penalty},
};

// What is read back of an answer, in the order a damaged image is checked:
// the names, then the choices, then the numbers.
enum class AnswerKind { Name, Choice, Number };
template <class T> constexpr AnswerKind kindOf() {
    if constexpr (std::is_same_v<T, std::string>)
        return AnswerKind::Name;
    else if constexpr (codes::Coded<T>)
        return AnswerKind::Choice;
    else
        return AnswerKind::Number;
}

} // namespace

RefinanceRecordBytes EncodeRefinanceRecord(const TRefinanceRecord& r) {
    RefinanceRecordBytes bytes;
    Writer w(bytes);
    for (int row = 0; row < static_cast<int>(r.captions.size()); ++row)
        w.text(L::captionOffset(row), r.captions[static_cast<std::size_t>(row)], CaptionCapacity);
    for (const StoredAnswer& answer : storedAnswers)
        std::visit(
            [&](auto member) {
                const auto& value = r.*member;
                using T = std::remove_cvref_t<decltype(value)>;
                if constexpr (kindOf<T>() == AnswerKind::Name)
                    w.text(answer.at, value, TRefinanceRecord::NameLength);
                else if constexpr (kindOf<T>() == AnswerKind::Choice)
                    w.choice(answer.at, value);
                else if constexpr (std::is_same_v<T, std::int16_t>)
                    w.i16(answer.at, value);
                else if constexpr (std::is_same_v<T, float>)
                    w.f32(answer.at, value);
                else
                    w.f64(answer.at, value);
            },
            answer.member);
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
    std::string why;
    // Reads the answers of one kind; false at the first that cannot be used.
    auto read = [&](AnswerKind kind) {
        for (const StoredAnswer& answer : storedAnswers) {
            std::visit(
                [&](auto member) {
                    auto& target = r.*member;
                    using T = std::remove_cvref_t<decltype(target)>;
                    if (kindOf<T>() != kind)
                        return;
                    if constexpr (kindOf<T>() == AnswerKind::Name) {
                        if (!in.text(answer.at, TRefinanceRecord::NameLength, target))
                            why = "a name is longer than its field of 30 characters";
                    } else if constexpr (kindOf<T>() == AnswerKind::Choice) {
                        // A drop-down takes its index; its text comes from
                        // the list of its codes.
                        std::string text;
                        if (!in.text(answer.at + 4, CaptionCapacity, text))
                            why = "a choice's text is longer than its field";
                        else if (const std::int32_t index = in.i32(answer.at);
                                 !codes::isListIndex<T>(index))
                            why = std::string(answer.choiceName) +
                                  " is not one of its list's choices";
                        else
                            target = codes::fromListIndex<T>(index);
                    } else if constexpr (std::is_same_v<T, std::int16_t>) {
                        target = in.i16(answer.at);
                    } else if constexpr (std::is_same_v<T, float>) {
                        target = in.f32(answer.at);
                    } else {
                        target = in.f64(answer.at);
                    }
                },
                answer.member);
            if (!why.empty())
                return false;
        }
        return true;
    };
    if (!read(AnswerKind::Name) || !read(AnswerKind::Choice) || !read(AnswerKind::Number))
        return why;
    why = RefinanceRangeError(r);
    if (why.empty())
        record = std::move(r);
    return why;
}

} // namespace quorvant
