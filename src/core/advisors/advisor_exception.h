#pragma once

#include "core/foundation/errors.h"

namespace quorvant {

// The numbered errors of the advisors (101 to 125).
using EAdvisorException = ENumberedException<ErrorFamily::Advisor>;

} // namespace quorvant
