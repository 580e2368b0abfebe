#pragma once

#include "core/foundation/captions.h"
#include "core/foundation/loan_codes.h"

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace quorvant {

// The kinds of field a calculator page holds. A Result shows a money, count
// or rate member (by its type) and is never read back; a Date is a day
// number with its weekday name beside it; Days is a signed count of days;
// Text is a line of text (a name) of at most maxLength characters.
enum class FieldKind { Money, Rate, Count, List, Result, Date, Days, Text };

// The part a field plays in a term given as days or as two dates: the
// window keeps the three consistent as they are edited.
enum class TermLink { None, Days, Start, End };

// The Global Options value a calculator's default is taken from.
enum class GlobalValue {
    None,
    AnnualRate,
    PaymentPeriod,
    Compounding,
    PaymentMethod,
    AmortMethod,
    Points,
    DiscountRate,
    InterestAndPointsAre
};

// How a value is written in the clipboard text or in the printed report:
// its decimals (money and rates) and the width it is right-aligned in (0:
// as long as it is).
struct TValueForm {
    int decimals = -1;   // -1: the kind's own (2 for money, 2 clipboard / 4 report for rates)
    int width = -1;      // -1: the kind's own (16; a list printed in a report: unpadded)
    int labelWidth = -1; // -1: the calculator's
};

// The member a field shows: a number, a text, or a value of a code table
// (a drop-down list whose items are the table's captions).
template <class R>
using TFieldMember =
    std::variant<double R::*, float R::*, std::int16_t R::*, std::int32_t R::*, std::uint16_t R::*,
                 std::string R::*, PaymentFrequency R::*, Compounding R::*, PaymentTiming R::*,
                 AmortizingMethod R::*, RateBasis R::*, PointsPaid R::*, InterestDayBasis R::*,
                 RefinancePoints R::*, TaxEffect R::*, YesNo R::*>;

// The code-table value of a field as its list index, and back; `visit` with
// `codes::Coded` tells the lists from the other members.
template <class R> int listIndexOf(const TFieldMember<R>& member, const R& record) {
    return std::visit(
        [&](auto m) -> int {
            using T = std::remove_cvref_t<decltype(record.*m)>;
            if constexpr (codes::Coded<T>)
                return codes::listIndex(record.*m);
            else
                return -1;
        },
        member);
}
template <class R> void setListIndex(const TFieldMember<R>& member, R& record, int index) {
    std::visit(
        [&](auto m) {
            using T = std::remove_cvref_t<decltype(record.*m)>;
            if constexpr (codes::Coded<T>)
                record.*m = codes::fromListIndex<T>(index);
        },
        member);
}
template <class R> CaptionList listCaptions(const TFieldMember<R>& member) {
    return std::visit(
        [](auto m) -> CaptionList {
            using T = std::remove_cvref_t<decltype(std::declval<R&>().*m)>;
            if constexpr (codes::Coded<T>)
                return codes::captions<T>();
            else
                return {};
        },
        member);
}

template <class R> std::string& recordCaption(R& record, std::size_t row) {
    return record.captions[row];
}
// The caption of row `Row` of a record's caption array.
template <class R, std::size_t Row> std::string& rowCaption(R& record) {
    return record.captions[Row];
}

// One field of a calculator: everything the record, the settings, the
// texts, the window and the command need to know of it, said once.
template <class R> struct TFieldDef {
    // The window: the label, the control, its kind and help topic.
    const char* labelName;
    const char* controlName;
    FieldKind kind;
    int helpTopic;
    // The caption; it also names the value in the settings.
    std::string& (*caption)(R&);
    TFieldMember<R> value;
    const char* asteriskName = nullptr;
    // The unknown this field is when a calculation solves for it.
    int solvedAs = 0;
    // A picture mask of its own, kept whatever the locale.
    const char* mask = nullptr;
    // A date's weekday name in the record, and the name of the field showing it.
    std::string R::*dayName = nullptr;
    const char* dayControlName = nullptr;
    TermLink link = TermLink::None;
    // The longest text a Text field takes (a longer one read back or given
    // to the command is cut), and the largest number a Money or Rate field
    // keeps when it is read back (0: its kind's own).
    int maxLength = 0;
    double maximum = 0;

    // The record: the list item Reset selects.
    int listDefault = 0;
    // Whether the value is kept with the last calculation, and copied to a
    // new window of the kind from the one that calculated last.
    bool persisted = true;
    bool copied = true;
    // Where a default of the Options page comes from in Global Options.
    GlobalValue global = GlobalValue::None;

    // The texts.
    TValueForm clipboard = {};
    TValueForm report = {};

    // The command: the long option (and --batch column) that sets an input,
    // and the JSON member (and result column) with its place in the object.
    const char* option = nullptr;
    const char* json = nullptr;
    int jsonRank = 0;
    // The largest count an option takes (counts only).
    long optionMax = 32767;
    // What the option takes, for a command's help (nullptr: the usage line only).
    const char* optionHelp = nullptr;
};

// A calculator described once: its fields, its Options page and the parts
// of its texts that are its own.
template <class R, class D> struct TCalcDescription {
    const char* kindCaption; // the window's caption, the settings key and the report title
    int helpTopic;
    std::span<const TFieldDef<R>> fields;
    // The Options page: each field defaults the record's field of the same option.
    std::span<const TFieldDef<D>> defaults;
    // The label column of the clipboard text and of the report.
    int clipboardLabelWidth = 24;
    int reportLabelWidth = 24;
    // The order of the lines of the texts, as indexes of `fields` (empty: the
    // fields' own order).
    std::span<const int> textOrder = {};
    // The window: its object name, the note under its fields, and whether an
    // edit takes the asterisks off the solved fields.
    const char* windowName = nullptr;
    const char* note = nullptr;
    bool unmarkOnEdit = false;
    // The command's name, and the place of "solved_for" in its JSON (0: none).
    const char* command = nullptr;
    int solvedRank = 0;
};

} // namespace quorvant
