#include "core/engines/schedule_changes.h"

#include "core/foundation/date_text.h"
#include "core/foundation/errors.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace quorvant {

namespace {

// The highest annual rate a change may set, percent.
constexpr double MaxChangeRatePct = 1000;
// Ten million million: far above any loan, far below the money limit.
constexpr Money MaxChangeAmount = Money{10'000'000'000'000} * MoneyScale;

[[noreturn]] void refuse(std::size_t index, const TScheduleChange& change, const std::string& why) {
    throw EQuorvantError(0, std::string("Change ") + std::to_string(index + 1) + " (--" +
                                ChangeOptionName(change.Kind) + " " + ChangeOptionText(change) +
                                "): " + why + ".");
}

// A decimal amount of whole cents (at most two decimals), as money; nullopt
// otherwise: the rows the changes make stay in whole cents.
std::optional<Money> parseAmount(std::string_view text) {
    if (text.empty() || text.size() > 24)
        return std::nullopt;
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (whole.empty() || fraction.size() > 2 ||
        (point != std::string_view::npos && fraction.empty()))
        return std::nullopt;
    Money units = 0;
    for (char c : whole) {
        if (c < '0' || c > '9' || units > MaxChangeAmount / 10)
            return std::nullopt;
        units = units * 10 + (c - '0');
    }
    if (units > MaxChangeAmount / MoneyScale)
        return std::nullopt;
    Money value = units * MoneyScale;
    Money scale = MoneyScale / 10;
    for (char c : fraction) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value += (c - '0') * scale;
        scale /= 10;
    }
    return value;
}

std::optional<double> parseRate(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// 'text' followed by `why`, put together by appending (the compiler's
// overlap warning misreads std::string("'") + std::string(...)).
std::string quoted(std::string_view text, std::string_view why) {
    std::string out;
    out.reserve(text.size() + why.size() + 2);
    out += '\'';
    out += text;
    out += '\'';
    out += why;
    return out;
}

} // namespace

std::string ChangeAmountText(Money value) {
    const bool negative = value < 0;
    const std::uint64_t units =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string text = std::to_string(units / MoneyScale);
    const std::uint64_t fraction = units % MoneyScale;
    if (fraction != 0) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04llu", static_cast<unsigned long long>(fraction));
        std::string f = digits;
        while (f.size() > 2 && f.back() == '0')
            f.pop_back();
        text += std::string(".") + f;
    }
    return negative ? std::string("-") + text : text;
}

std::string ChangeRateText(double pct) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, pct);
    return ec == std::errc{} ? std::string(buffer, end) : std::to_string(pct);
}

std::string ChangeDateText(Date date) {
    return IsValidDate(date) ? IsoDateText(date) : "?";
}

const char* ChangeOptionName(ChangeKind kind) {
    switch (kind) {
    case ChangeKind::Extra:
        return "extra";
    case ChangeKind::LumpSum:
        return "lump";
    case ChangeKind::RateChange:
        return "rate-change";
    case ChangeKind::PaymentChange:
        return "payment-change";
    }
    return "?";
}

const char* ChangeKindCaption(ChangeKind kind) {
    switch (kind) {
    case ChangeKind::Extra:
        return "Extra principal";
    case ChangeKind::LumpSum:
        return "Lump sum";
    case ChangeKind::RateChange:
        return "New rate";
    case ChangeKind::PaymentChange:
        return "New payment";
    }
    return "?";
}

std::string ChangeOptionText(const TScheduleChange& c) {
    const std::string when =
        c.StartDate != 0 ? ChangeDateText(c.StartDate) : std::to_string(c.StartPayment);
    switch (c.Kind) {
    case ChangeKind::Extra: {
        std::string text = ChangeAmountText(c.Amount) + "@" + when;
        if (c.Every != 1 || c.Until != 0)
            text += std::string("/") + std::to_string(c.Every);
        if (c.Until != 0)
            text += std::string("/") + ChangeDateText(c.Until);
        return text;
    }
    case ChangeKind::LumpSum:
    case ChangeKind::PaymentChange:
        return ChangeAmountText(c.Amount) + "@" + when;
    case ChangeKind::RateChange:
        return ChangeRateText(c.RatePct) + "@" + when +
               (c.Reamortize ? ":reamortize" : ":keep-payment");
    }
    return "?";
}

std::optional<TScheduleChange> ParseChangeOption(ChangeKind kind, std::string_view text,
                                                 std::string& why) {
    TScheduleChange c;
    c.Kind = kind;
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos) {
        why = kind == ChangeKind::Extra        ? "AMOUNT@START[/EVERY[/UNTIL]] is expected"
              : kind == ChangeKind::RateChange ? "RATE@DATE[:keep-payment|:reamortize] is expected"
                                               : "AMOUNT@DATE is expected";
        return std::nullopt;
    }
    const std::string_view value = text.substr(0, at);
    std::string_view rest = text.substr(at + 1);
    auto date = [&](std::string_view t, Date& out) {
        out = ParseIsoDate(t);
        if (out == BadDate || out == 0) {
            why = quoted(t, " is not a date (YYYY-MM-DD)");
            return false;
        }
        return true;
    };
    if (kind == ChangeKind::RateChange) {
        const auto rate = parseRate(value);
        if (!rate) {
            why = quoted(value, " is not a rate");
            return std::nullopt;
        }
        c.RatePct = *rate;
        if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
            const std::string_view mode = rest.substr(colon + 1);
            if (mode == "reamortize")
                c.Reamortize = true;
            else if (mode != "keep-payment") {
                why = quoted(mode, " is neither keep-payment nor reamortize");
                return std::nullopt;
            }
            rest = rest.substr(0, colon);
        }
        return date(rest, c.StartDate) ? std::optional(c) : std::nullopt;
    }
    const auto amount = parseAmount(value);
    if (!amount) {
        why = quoted(value, " is not an amount (digits, at most two decimals)");
        return std::nullopt;
    }
    c.Amount = *amount;
    if (kind != ChangeKind::Extra)
        return date(rest, c.StartDate) ? std::optional(c) : std::nullopt;

    // START[/EVERY[/UNTIL]]; START a payment number or a date
    std::string_view parts[3];
    int count = 0;
    while (count < 3) {
        const std::size_t slash = rest.find('/');
        parts[count++] = rest.substr(0, slash);
        if (slash == std::string_view::npos) {
            rest = {};
            break;
        }
        rest = rest.substr(slash + 1);
        if (count == 3) {
            why = "too many parts after '@'";
            return std::nullopt;
        }
    }
    auto whole = [&](std::string_view t, int low, int high, int& out) {
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        if (ec != std::errc{} || end != t.data() + t.size() || out < low || out > high) {
            why = quoted(t, " is not a number from ") + std::to_string(low) + " to " +
                  std::to_string(high);
            return false;
        }
        return true;
    };
    if (parts[0].find('-') != std::string_view::npos) {
        if (!date(parts[0], c.StartDate))
            return std::nullopt;
    } else if (!whole(parts[0], 1, 65535, c.StartPayment)) {
        return std::nullopt;
    }
    if (count >= 2 && !whole(parts[1], 1, 9999, c.Every))
        return std::nullopt;
    if (count >= 3 && !date(parts[2], c.Until))
        return std::nullopt;
    return c;
}

void CheckScheduleChanges(const TScheduleChanges& changes, Date origination) {
    for (std::size_t i = 0; i < changes.List.size(); ++i) {
        const TScheduleChange& c = changes.List[i];
        if (c.Kind < ChangeKind::Extra || c.Kind > ChangeKind::PaymentChange)
            refuse(i, c, "an unknown kind of change");
        if (c.StartDate != 0 && !IsValidDate(c.StartDate))
            refuse(i, c, "its date is not a valid date");
        if (c.StartDate != 0 && c.StartDate <= origination)
            refuse(i, c,
                   std::string("its date must be after the origination date ") +
                       ChangeDateText(origination));
        if (c.StartDate == 0 && (c.Kind != ChangeKind::Extra || c.StartPayment < 1))
            refuse(i, c,
                   c.Kind == ChangeKind::Extra ? "it starts with payment 1 or later, or on a date"
                                               : "it needs a date");
        switch (c.Kind) {
        case ChangeKind::Extra:
        case ChangeKind::LumpSum:
        case ChangeKind::PaymentChange:
            if (c.Amount < MoneyScale / 100 || c.Amount > MaxChangeAmount)
                refuse(i, c, "the amount must be from 0.01 to 10,000,000,000,000");
            if (c.Amount % (MoneyScale / 100) != 0)
                refuse(i, c, "the amount must be whole cents");
            break;
        case ChangeKind::RateChange:
            if (!(c.RatePct >= 0 && c.RatePct <= MaxChangeRatePct))
                refuse(i, c, "the rate must be from 0 to 1,000 %");
            break;
        }
        if (c.Kind == ChangeKind::Extra) {
            if (c.Every < 1 || c.Every > 9999)
                refuse(i, c, "it repeats every 1 to 9,999 payments");
            if (c.Until != 0 && !IsValidDate(c.Until))
                refuse(i, c, "its last date is not a valid date");
            if (c.Until != 0 && c.StartDate != 0 && c.Until < c.StartDate)
                refuse(i, c, "its last date is before its first");
        }
    }
}

} // namespace quorvant
