#pragma once

#include "core/foundation/errors.h"

namespace quorvant {

struct FinanceMessages {
    static std::string message(int code);
};

// The numbered errors of the finance equations (401 to 421).
using EFinanceException = ENumberedException<FinanceMessages>;

} // namespace quorvant
