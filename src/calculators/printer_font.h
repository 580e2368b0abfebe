#pragma once

#include "reports/report_font.h"

namespace quorvant {

// The program-wide printer font as reports use it, from the settings store;
// the default font when the store is not open.
TReportFont reportFont();

} // namespace quorvant
