#pragma once

#include "core/foundation/money.h"

namespace quorvant {

// The arrears level payment of `amount` over `n` periods at the periodic
// `rate`: amount x rate / (1 - (1 + rate)^-n), rounded to 1/10000 (halves to
// even) and then to cents as the loan equation rounds a solved payment.
// Raises loan error 703 for a negative amount, term or rate.
Money LevelPayment(int n, long double rate, Money amount);

} // namespace quorvant
