#pragma once

#include "core/foundation/dates.h"
#include "core/foundation/money.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvant {

// What a schedule change does. The codes are stored in schedule files.
enum class ChangeKind : std::uint8_t {
    Extra = 1,        // extra principal with every k-th payment from a start
    LumpSum = 2,      // one extra principal payment with the payment due on or after a date
    RateChange = 3,   // a new annual rate from the payment due on or after a date
    PaymentChange = 4 // a new regular payment from the payment due on or after a date
};

// One change to a dated schedule. A change dated D takes effect with the
// first payment dated on or after D: an extra or a new payment is paid with
// it (a new payment dated on or before payment 1 is payment 1), a new rate
// accrues from that row on, the next row being the first charged at it.
struct TScheduleChange {
    ChangeKind Kind = ChangeKind::Extra;
    Money Amount = 0;   // extra principal, lump sum or new payment (money value)
    double RatePct = 0; // the new annual rate, percent
    Date StartDate = 0; // when it takes effect; 0 with StartPayment
    // A recurring extra from this payment number when StartDate is 0.
    int StartPayment = 0;
    int Every = 1;  // a recurring extra with every k-th payment
    Date Until = 0; // a recurring extra's last date; 0: to the payoff
    // A rate change: re-amortize over the remaining term (the payment
    // changes) instead of keeping the payment (the term changes).
    bool Reamortize = false;

    friend bool operator==(const TScheduleChange&, const TScheduleChange&) = default;
};

// The changes of one schedule and how extra principal works out.
struct TScheduleChanges {
    std::vector<TScheduleChange> List;
    // Extra principal lowers the payment (the term is kept: the loan is
    // re-amortized after each extra) instead of shortening the term.
    bool ExtraLowersPayment = false;

    bool empty() const { return List.empty(); }
    friend bool operator==(const TScheduleChanges&, const TScheduleChanges&) = default;
};

// Raises EQuorvantError naming the first change that cannot be applied to a
// loan originated on `origination`: a date before it, an amount or a rate
// out of range, a repeat below 1.
void CheckScheduleChanges(const TScheduleChanges& changes, Date origination);

// "2026-06-01", the dates of change texts and messages.
std::string ChangeDateText(Date date);

// The change as its command option writes it: "200@13/1/2031-12-01",
// "10000@2030-06-01", "7.25@2031-01-01:reamortize", "1500@2030-01-01".
std::string ChangeOptionText(const TScheduleChange& change);
// The option name of a kind: "extra", "lump", "rate-change", "payment-change".
const char* ChangeOptionName(ChangeKind kind);
// The change of an option's value ("200@13/1/2031-12-01" for an extra);
// nullopt with `why` set when the text is not one.
std::optional<TScheduleChange> ParseChangeOption(ChangeKind kind, std::string_view text,
                                                 std::string& why);
// An amount of a change text: "1500", "1500.50", "0.01".
std::string ChangeAmountText(Money value);
// A rate of a change text, the shortest that reads back: "7.25".
std::string ChangeRateText(double pct);
// A caption of a kind: "Extra principal", "Lump sum", "New rate", "New payment".
const char* ChangeKindCaption(ChangeKind kind);

} // namespace quorvant
