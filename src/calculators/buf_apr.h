#pragma once

#include "calculators/session.h"
#include "core/equations/apr.h"

#include <string>
#include <vector>

namespace quorvant {

// The figures a lender discloses for a loan: what the borrower receives
// (the amount financed), what the payments add up to, the difference (the
// finance charge) and the annual percentage rate of that charge.
struct TDisclosure {
    AprMethod Method = AprMethod::Us;
    long double AmountFinanced = 0;
    long double TotalOfPayments = 0;
    long double FinanceCharge = 0;
    long double Apr = 0; // percent a year
    int Payments = 0;
};

// The caption of a method: "US actuarial" or "EU APRC".
const char* AprMethodCaption(AprMethod method);
// The rate as shown: three decimals for the US method, one for the EU one.
int AprDecimals(AprMethod method);

// The disclosure's lines as the clipboard and the report show them.
std::string DisclosureText(const TDisclosure& d, const TNumberFormat& format);

// The disclosure of a cash flow: the amount financed on a start date and the
// payments that repay it, given one by one or as a regular schedule.
class TbufApr {
public:
    // A buffer of the caller's session; without one, a session of its own.
    explicit TbufApr(TSession* session = nullptr);

    TAprInputs Inputs;
    TDisclosure Result;

    // The payments of a regular schedule: `count` payments of `payment`,
    // the first on `firstPayment`, one payment period apart.
    void SetRegularPayments(long double payment, int count, Date firstPayment);
    // The largest number of payments a cash flow may have.
    static constexpr std::size_t MaxPayments = 100000;

    // Solves the rate and the totals; raises EQuorvantError with the reason
    // when the cash flow has no rate.
    void Calculate();

    std::string ClipboardText() const;
    TSession& Session() const { return *session_; }

private:
    TSession own_;
    TSession* session_;
};

} // namespace quorvant
