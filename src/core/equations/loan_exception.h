#pragma once

#include "core/foundation/errors.h"

namespace quorvant {

// The numbered errors of the loan equations (701 to 718).
using ELoanException = ENumberedException<ErrorFamily::Loan>;

} // namespace quorvant
