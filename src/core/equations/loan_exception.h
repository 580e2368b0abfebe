#pragma once

#include "core/foundation/errors.h"

namespace quorvant {

struct LoanMessages {
    static std::string message(int code);
};

// The numbered errors of the loan equations (701 to 718).
using ELoanException = ENumberedException<LoanMessages>;

} // namespace quorvant
