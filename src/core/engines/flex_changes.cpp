#include "core/engines/sch_flex_amort.h"
#include "core/engines/schedule_changes.h"
#include "core/engines/schedule_exception.h"
#include "core/equations/tequ_loan.h"
#include "core/foundation/errors.h"
#include "core/foundation/rounding.h"

#include <algorithm>
#include <limits>

namespace quorvant {

namespace {

[[noreturn]] void refuse(std::size_t index, const TScheduleChange& change, const std::string& why) {
    throw EQuorvantError(0, std::string("Change ") + std::to_string(index + 1) + " (--" +
                                ChangeOptionName(change.Kind) + " " + ChangeOptionText(change) +
                                "): " + why + ".");
}

} // namespace

// The rows of the plain schedule stay as built up to payment 1; payment 1
// takes the changes due with it in place (its amount holds the first
// period's own items), and every later row is built again, one payment at a
// time, by the method's rule: level payments pay the payment and accrue
// unpaid interest as the plain rows do, fixed principal pays its principal
// and the period's interest, interest only the interest and the balance with
// the last payment. Extra principal lowers the balance on the row it is paid
// with. The loop ends when the balance is paid, or at the term unless a new
// rate kept the payment or a new payment was set (then the term is what the
// payment gives).
void TschFlexAmort::ApplyChanges() {
    if (In.AmortMethod == AmortizingMethod::RuleOf78)
        throw EScheduleException(237);
    if (In.AmortMethod == AmortizingMethod::NoInterest)
        throw EScheduleException(239);
    CheckScheduleChanges(In.Changes, In.OrigDate);
    const bool level =
        In.AmortMethod == AmortizingMethod::Normal || In.AmortMethod == AmortizingMethod::Canadian;
    const bool interestOnly = In.AmortMethod == AmortizingMethod::InterestOnly;
    for (std::size_t i = 0; i < In.Changes.List.size(); ++i)
        if (In.Changes.List[i].Kind == ChangeKind::PaymentChange && interestOnly)
            refuse(i, In.Changes.List[i],
                   "an interest-only schedule's payment is its interest and cannot be set");
    if (Rows.size() < 2)
        return;

    // The dated changes in date order (a stable sort: the later of two
    // changes on one date wins); recurring extras apart.
    std::vector<std::size_t> dated, recurring;
    for (std::size_t i = 0; i < In.Changes.List.size(); ++i)
        (In.Changes.List[i].Kind == ChangeKind::Extra ? recurring : dated).push_back(i);
    std::stable_sort(dated.begin(), dated.end(), [this](std::size_t a, std::size_t b) {
        return In.Changes.List[a].StartDate < In.Changes.List[b].StartDate;
    });
    // The payment number a recurring extra starts with (for a start date,
    // the first payment on or after it, once reached).
    std::vector<int> firstPayment(In.Changes.List.size(), 0);
    for (std::size_t i : recurring)
        firstPayment[i] = In.Changes.List[i].StartDate == 0 ? In.Changes.List[i].StartPayment : 0;

    const bool balloon = In.BalloonTerm > 0 || In.BalloonAmount > 0;
    Money payment = LoanPayment;
    Money principalPart = RegularPrincipal();
    Money keptPayment = LoanPayment; // the interest-only payment before extra principal
    bool extending = false;
    bool reamortize = false;
    Date termChangeDate = 0;
    std::size_t next = 0; // the first dated change not yet applied

    auto noteApplied = [this](std::size_t i, int rowNo) {
        if (Out.ChangeRows[i] == 0)
            Out.ChangeRows[i] = rowNo;
    };
    // The dated changes due with `row`; returns the extra they add.
    auto takeDated = [&](TschFlexRow& row) {
        Money extra = 0;
        while (next < dated.size() && In.Changes.List[dated[next]].StartDate <= row.Date) {
            const std::size_t i = dated[next++];
            const TScheduleChange& c = In.Changes.List[i];
            // re-amortizing at or after the term's last payment has no
            // payments left to spread the balance over: not applied
            if (c.Kind == ChangeKind::RateChange && c.Reamortize && row.RowNo >= LoanTerm)
                continue;
            noteApplied(i, row.RowNo);
            switch (c.Kind) {
            case ChangeKind::LumpSum:
                extra += c.Amount;
                break;
            case ChangeKind::RateChange:
                // accrues from this row on: the next row is the first
                // whose interest is charged at it (and shows it)
                row.AccrualRatePct = c.RatePct;
                row.AccrualRateChange = true;
                if (c.Reamortize) {
                    reamortize = true;
                } else if (level && !balloon) {
                    extending = true;
                    termChangeDate = c.StartDate;
                }
                break;
            case ChangeKind::PaymentChange:
                // a new payment (the principal part of a fixed-principal
                // payment) makes the term what it gives
                (level ? payment : principalPart) = c.Amount;
                if (!balloon)
                    extending = true;
                termChangeDate = c.StartDate;
                break;
            case ChangeKind::Extra:
                break;
            }
        }
        return extra;
    };
    auto takeRecurring = [&](const TschFlexRow& row) {
        Money extra = 0;
        for (std::size_t i : recurring) {
            const TScheduleChange& c = In.Changes.List[i];
            if (firstPayment[i] == 0 && row.Date >= c.StartDate)
                firstPayment[i] = row.PmtNo;
            const int first = firstPayment[i];
            if (first == 0 || row.PmtNo < first || (row.PmtNo - first) % c.Every != 0)
                continue;
            if (c.Until != 0 && row.Date > c.Until)
                continue;
            extra += c.Amount;
            noteApplied(i, row.RowNo);
        }
        return extra;
    };
    // After `row`: a new level payment (or fixed principal) over the
    // payments left, at the row's rate.
    auto reamortizeAfter = [&](const TschFlexRow& row) {
        const int left = LoanTerm - row.RowNo;
        const Money balance = M(row.Balance);
        if (left <= 0 || balance <= 0)
            return;
        if (level) {
            const long double r = row.AccrualRatePct > 0
                                      ? OwnRate.PeriodicRate(PaymentFreq, CompoundFreq, ConvBasis,
                                                             row.AccrualRatePct / 100.0L)
                                      : 0.0L;
            TequLoan loan;
            loan.SetInputs({.Term = left,
                            .Timing = PaymentTiming::Arrears,
                            .Amount = balance,
                            .Rate = static_cast<double>(r),
                            .Payment = 0,
                            .Method = In.AmortMethod});
            payment = loan.Payment();
        } else if (!interestOnly) {
            principalPart = RoundToCentMoney(MoneyToExtended(balance) / left);
        }
    };
    // Extra principal paid with `row` and the totals it moves.
    auto payExtra = [&](TschFlexRow& row, const TschFlexRow& prev, Money extra) {
        if (extra <= 0)
            return Money{0};
        // never more than the row leaves owing
        const Money room = M(row.Balance);
        extra = std::min(extra, std::max<Money>(room, 0));
        if (extra <= 0)
            return Money{0};
        row.ExtraPayment = D(extra);
        row.Principal = D(M(row.Principal) + extra);
        row.Balance = D(M(row.Balance) - extra);
        row.CumPayments = D(M(row.CumPayments) + extra);
        row.CumPrincipal = D(M(row.CumPrincipal) + extra);
        row.CumExtraPayments = D(M(prev.CumExtraPayments) + extra);
        return extra;
    };
    auto afterRow = [&](const TschFlexRow& row, Money extra) {
        if (reamortize || (extra > 0 && In.Changes.ExtraLowersPayment))
            reamortizeAfter(row);
        reamortize = false;
    };

    // Payment 1, in place. A new payment (or principal part) dated on or
    // before it is its payment already: the difference goes to principal.
    Rows.resize(2);
    {
        TschFlexRow& row1 = Rows[1];
        const Money paymentBefore = payment, principalBefore = principalPart;
        const Money extra = takeDated(row1) + takeRecurring(row1);
        const Money raised = std::min(
            level ? payment - paymentBefore
                  : principalPart - (principalBefore != 0 ? principalBefore : M(row1.Principal)),
            M(row1.Balance));
        if (raised != 0) {
            row1.Payment = D(M(row1.Payment) + raised);
            row1.Principal = D(M(row1.Principal) + raised);
            row1.Balance = D(M(row1.Balance) - raised);
            row1.CumPayments = D(M(row1.CumPayments) + raised);
            row1.CumPrincipal = D(M(row1.CumPrincipal) + raised);
        }
        afterRow(row1, payExtra(row1, Rows[0], extra));
        if (!level && !interestOnly && principalPart == 0)
            principalPart = M(row1.Principal); // a method without a set principal
    }
    balanceMemo_ = cumPaymentsMemo_ = cumPrincipalMemo_ = cumInterestMemo_ = cumExtraMemo_ =
        MoneyMemo{};

    while (Rows.back().Balance > 0 && (Rows.back().RowNo < LoanTerm || extending)) {
        TschFlexRow row;
        InitRow(row);
        TschFlexRow& prev = Rows.back();
        // the rate this row's interest is charged at
        row.RatePct = row.AccrualRatePct = prev.AccrualRatePct;
        row.RateChange = prev.AccrualRateChange;
        if (!NextRow(prev, row))
            throw EScheduleException(221);
        const Money extra = takeDated(row) + takeRecurring(row);
        row.Payment = D(payment);
        Money interest = 0, paid = 0;
        if (level) {
            interest = ChargeInterest(prev, row);
            paid = M(row.Payment);
        } else {
            interest = AccrueInterest(prev, row);
            row.Interest = D(interest);
            paid = principalPart + interest;
            if (interestOnly) {
                // once extra principal is paid, "shorter term" keeps the
                // payment the borrower paid (the part over the interest
                // repays principal); "lower payment" lets it fall with the
                // interest
                const bool keep = M(prev.CumExtraPayments) > 0 && !In.Changes.ExtraLowersPayment;
                paid = keep ? std::max(interest, std::min(keptPayment, M(prev.Balance) + interest))
                            : interest;
                if (!keep)
                    keptPayment = interest;
            }
        }
        FillPaymentRow(row, prev, paid, interest);
        if (interestOnly && row.RowNo >= LoanTerm) {
            // the balance is due with the last payment
            const Money balance = M(row.Balance);
            row.Payment = D(paid + balance);
            row.Principal = D(M(row.Principal) + balance);
            row.CumPayments = D(M(row.CumPayments) + balance);
            row.CumPrincipal = D(M(row.CumPrincipal) + balance);
            row.Balance = 0;
        }
        const Money extraPaid = payExtra(row, prev, extra);
        if (extending && row.PmtNo > In.IOPeriods && paid + extraPaid <= interest &&
            row.Balance > 0) {
            throw EQuorvantError(
                0, std::string("From ") + ChangeDateText(termChangeDate) + " the payment of " +
                       ChangeAmountText(paid) + " does not cover the interest of " +
                       ChangeAmountText(interest) + " at " + ChangeRateText(row.AccrualRatePct) +
                       " %: the loan would never be repaid.");
        }
        Rows.push_back(std::move(row));
        afterRow(Rows.back(), extraPaid);
        if (Rows.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()))
            throw EScheduleException(221);
    }
    Out.LastLoanYear = Rows.back().LoanYear;
    balanceMemo_ = cumPaymentsMemo_ = cumPrincipalMemo_ = cumInterestMemo_ = cumExtraMemo_ =
        MoneyMemo{};
}

} // namespace quorvant
