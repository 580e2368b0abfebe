#pragma once

#include "core/foundation/errors.h"

namespace quorvant {

// The numbered errors of the finance equations (401 to 421).
using EFinanceException = ENumberedException<ErrorFamily::Finance>;

} // namespace quorvant
