#include "core/advisors/level_payment.h"

#include "core/equations/loan_exception.h"
#include "core/equations/tequ_power.h"
#include "core/foundation/float_guard.h"
#include "core/foundation/rounding.h"

namespace quorvant {

Money LevelPayment(int n, long double rate, Money amount) {
    if (amount < 0 || n < 0 || rate < 0)
        throw ELoanException(703);
    const long double a = static_cast<long double>(amount);
    const long double p = checkedFinite(a * rate / (1.0L - TequPower::Power(1.0L + rate, -n)));
    // to the cent, halves away from zero, as the loan equation's payment
    return RoundToCentMoney(p / MoneyScale);
}

} // namespace quorvant
