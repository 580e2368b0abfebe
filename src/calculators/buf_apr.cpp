#include "calculators/buf_apr.h"

#include "core/equations/date_math.h"
#include "core/foundation/errors.h"
#include "core/foundation/rounding.h"
#include "core/foundation/text_forms.h"

namespace quorvant {

const char* AprMethodCaption(AprMethod method) {
    return method == AprMethod::Eu ? "EU APRC" : "US actuarial";
}

int AprDecimals(AprMethod method) {
    return method == AprMethod::Eu ? 1 : 3;
}

std::string DisclosureText(const TDisclosure& d, const TNumberFormat& format) {
    auto line = [](std::string_view label, const std::string& value) {
        return padRight(label, 34) + padLeft(value, 16) + "\r\n";
    };
    return line(std::string("Annual Percentage Rate (") + AprMethodCaption(d.Method) + "):",
                format.fixed(d.Apr, AprDecimals(d.Method)) + " %") +
           line("Finance Charge:", format.money(d.FinanceCharge)) +
           line("Amount Financed:", format.money(d.AmountFinanced)) +
           line("Total of Payments:", format.money(d.TotalOfPayments)) +
           line("Number of Payments:", std::to_string(d.Payments));
}

TbufApr::TbufApr(TSession* session) : session_(session ? session : &own_) {}

void TbufApr::SetRegularPayments(long double payment, int count, Date firstPayment) {
    if (count < 1 || static_cast<std::size_t>(count) > MaxPayments)
        throw EQuorvantError(0, "The number of payments must be 1 to " +
                                    std::to_string(MaxPayments) + ".");
    if (!IsValidDate(firstPayment))
        throw EQuorvantError(0, "The first payment date is not a date.");
    Inputs.payments.clear();
    Inputs.payments.reserve(static_cast<std::size_t>(count));
    TcalcDateMath dates;
    dates.SetFirstPaymentDate(firstPayment);
    Date date = firstPayment;
    for (int k = 0; k < count; ++k) {
        if (!IsValidDate(date))
            throw EQuorvantError(0, "The payments run past the last date of the calendar.");
        Inputs.payments.push_back({date, payment});
        date = dates.NextPaymentDate(codes::code(Inputs.unitPeriod), date, NoAdjustment, 0);
    }
}

void TbufApr::Calculate() {
    if (Inputs.payments.size() > MaxPayments)
        throw EQuorvantError(0, "A cash flow may have at most " + std::to_string(MaxPayments) +
                                    " payments.");
    const TAprResult r = SolveApr(Inputs);
    TDisclosure d;
    d.Method = Inputs.method;
    // the money figures are whole cents, the rate as many decimals as shown
    d.AmountFinanced = RoundAtDigit(2, Inputs.amountFinanced);
    long double total = 0;
    for (const TCashFlow& p : Inputs.payments)
        total += p.amount;
    d.TotalOfPayments = RoundAtDigit(2, total);
    d.FinanceCharge = RoundAtDigit(2, d.TotalOfPayments - d.AmountFinanced);
    d.Apr = RoundAtDigit(AprDecimals(d.Method), r.annualRate);
    d.Payments = static_cast<int>(Inputs.payments.size());
    Result = d;
}

std::string TbufApr::ClipboardText() const {
    return DisclosureText(Result, Session().Format());
}

} // namespace quorvant
