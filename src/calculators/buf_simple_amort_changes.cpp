/*
 * Relates the schedule changes to the calculated rows and describes them for the report and the
 * clipboard. dueRow finds the first payment row that reaches a change's start, either by its date
 * or, without one, by its payment number. reamortizedTooLate flags a re-amortizing rate change
 * that lands at or after the term's last payment. markChangeRows stores each change's row in
 * Schedule.Results.ChangeRows, and ChangesSummary reads those rows back, treating a missing entry
 * as 0, to note each change and build the table that compares the results without and with
 * changes.
 */
#include "calculators/buf_simple_amort.h"

#include "core/foundation/date_text.h"
#include "core/foundation/text_forms.h"
#include "core/foundation/text_helpers.h"

namespace quorvant {

namespace {

// A value of 1 reads "every payment"; any other reads like "every 3 payments".
std::string ordinalEvery(int every) {
    return every == 1 ? "every payment"
                      : std::string("every ") + std::to_string(every) + " payments";
}

} // namespace

int TbufSimpleAmort::dueRow(const TScheduleChange& c) const {
    // Starting at k = 1 skips row 0, the origination row.
    for (std::size_t k = 1; k < Schedule.Rows.size(); ++k) {
        const TschFlexRow& row = Schedule.Rows[k];
        // A change with a StartDate is matched by date; otherwise it is matched by PmtNo against
        // StartPayment. The first row that reaches the start wins.
        if (c.StartDate != 0 ? row.Date >= c.StartDate : row.PmtNo >= c.StartPayment)
            return row.RowNo;
    }
    // No row reaches the start, so the change falls after the payoff.
    return 0;
}

bool TbufSimpleAmort::reamortizedTooLate(const TScheduleChange& c) const {
    // at or after the term's last payment no payments are left to spread the
    // balance over (the engine leaves such a change out)
    if (c.Kind != ChangeKind::RateChange || !c.Reamortize)
        return false;
    const int row = dueRow(c);
    // Row 0 (after the payoff) is not counted here, so the summary reports it as after the payoff
    // instead. Example: with NumPmts 360, a re-amortizing change due with row 360 returns true.
    return row > 0 && row >= Record.NumPmts;
}

void TbufSimpleAmort::markChangeRows() {
    // One zeroed entry per change, so a skipped change keeps 0, the same value as a change after
    // the payoff.
    Schedule.Results.ChangeRows.assign(Changes.List.size(), 0);
    for (std::size_t i = 0; i < Changes.List.size(); ++i)
        if (!reamortizedTooLate(Changes.List[i]))
            Schedule.Results.ChangeRows[i] = dueRow(Changes.List[i]);
}

std::vector<std::string> TbufSimpleAmort::ChangesSummary() const {
    std::vector<std::string> lines;
    if (!HasChanges())
        return lines;
    const TNumberFormat& f = Session().Format();
    auto date = [&](Date d) { return DateText(d, DatePicture); };
    auto money = [&](Money m) { return f.money(MoneyToExtended(m)); };
    lines.push_back("Schedule Changes:");
    for (std::size_t i = 0; i < Changes.List.size(); ++i) {
        const TScheduleChange& c = Changes.List[i];
        // The change's start as the user gave it: a date, or "payment N".
        const std::string from = c.StartDate != 0
                                     ? date(c.StartDate)
                                     : std::string("payment ") + std::to_string(c.StartPayment);
        std::string text;
        switch (c.Kind) {
        case ChangeKind::Extra:
            text = std::string("Extra principal of ") + money(c.Amount) + " with " +
                   ordinalEvery(c.Every) + " from " + from;
            if (c.Until != 0)
                text += std::string(" until ") + date(c.Until);
            break;
        case ChangeKind::LumpSum:
            text = std::string("Lump sum of ") + money(c.Amount) + " on " + from;
            break;
        case ChangeKind::RateChange:
            text = std::string("New rate of ") + f.fixed(c.RatePct, 4) + " % from " + from +
                   (c.Reamortize ? ", payment re-amortized" : ", payment kept");
            break;
        case ChangeKind::PaymentChange:
            text = std::string("New payment of ") + money(c.Amount) + " from " + from;
            break;
        }
        // Treats a change without a ChangeRows entry as 0.
        const int row = i < Schedule.Results.ChangeRows.size() ? Schedule.Results.ChangeRows[i] : 0;
        // Adds the due payment unless it only repeats the number given. StartPayment 12 due with
        // row 12 adds nothing; a StartDate falling with row 14 adds "(from payment 14)".
        if (row > 0 && !(c.StartDate == 0 && row == c.StartPayment))
            text += std::string(" (from payment ") + std::to_string(row) + ")";
        else if (row == 0)
            text += reamortizedTooLate(c) ? " (no payments left to re-amortize over: not applied)"
                                          : " (after the payoff: not applied)";
        // Numbers are right-aligned in three columns, as in "  1. ".
        lines.push_back(padLeft(std::to_string(i + 1), 3) + ". " + text);
    }
    lines.push_back(Changes.ExtraLowersPayment
                        ? "Extra principal lowers the payment (the term is kept)."
                        : "Extra principal shortens the term (the payment is kept).");
    lines.push_back("");
    // Each table line is a 24-column label and two 18-column right-aligned values.
    auto row = [&](const std::string& label, const std::string& without, const std::string& with) {
        lines.push_back(padRight(label, 24) + padLeft(without, 18) + padLeft(with, 18));
    };
    row("", "Without Changes", "With Changes");
    // Without a baseline (BaselineRowNo 0), only the with-changes column is filled and the saved
    // lines are left out.
    if (Schedule.Results.BaselineRowNo > 0) {
        row("Payoff Date:", date(Schedule.Results.BaselinePayoff),
            date(Schedule.Results.LastPmtDate));
        row("Number of Payments:", std::to_string(Schedule.Results.BaselineRowNo),
            std::to_string(Schedule.Results.LastRowNo));
        // what is paid at closing too: the disclosure's "Total of Payments"
        // counts the payments after it alone
        row("Paid, Closing Included:", money(Schedule.Results.BaselinePayments),
            money(Schedule.Results.TotalPayments));
        row("Total Interest:", money(Schedule.Results.BaselineInterest),
            money(Schedule.Results.FinanceCharge));
        row("Interest Saved:", "", money(Schedule.InterestSaved()));
        // Example: 360 payments without the changes and 300 with them give 60.
        row("Payments Saved:", "",
            std::to_string(Schedule.Results.BaselineRowNo - Schedule.Results.LastRowNo));
    } else {
        row("Payoff Date:", "", date(Schedule.Results.LastPmtDate));
        row("Number of Payments:", "", std::to_string(Schedule.Results.LastRowNo));
        row("Total Interest:", "", money(Schedule.Results.FinanceCharge));
    }
    return lines;
}

} // namespace quorvant
