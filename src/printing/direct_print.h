#pragma once

#include "reports/print_paths.h"

#include <string>

class QPrinter;

namespace quorvant {

// A printer made ready for a report: full page (the painter's origin is the
// paper's corner), letter paper, one copy.
void prepareReportPrinter(QPrinter& printer);

// Straight to the application printer (the stored name, exact then partial
// match), with no dialog. Raises EQuorvantError when no printer is installed.
void printDirect(const TReportHandler& report, const TReportMargins& margins,
                 const std::string& selectedPrinter);

// The message shown when a print needs a printer and none is installed.
inline constexpr const char* NoPrinterMessage =
    "No printer is installed.\r\rUse Preview or save the report as a PDF file instead.";

} // namespace quorvant
