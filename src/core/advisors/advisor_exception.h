#pragma once

#include "core/foundation/errors.h"

namespace quorvant {

struct AdvisorMessages {
    static std::string message(int code);
};

// The numbered errors of the advisors (101 to 125).
using EAdvisorException = ENumberedException<AdvisorMessages>;

} // namespace quorvant
