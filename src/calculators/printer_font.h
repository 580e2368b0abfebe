#pragma once

#include "calculators/session.h"
#include "reports/report_font.h"

namespace quorvant {

// The printer font as reports use it, from the session's settings store; the
// default font when the session has none.
TReportFont reportFont(const TSession& session);

} // namespace quorvant
