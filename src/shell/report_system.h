#pragma once

#include "reports/print_paths.h"

#include <string>

class QWidget;

namespace quorvant {

class TCalcBuffer;

// A calculator's report straight to the application printer (the stored
// name), with no dialog: the window's Print button.
void printCalculatorReport(const TCalcBuffer& buffer);

// The report-system path: the "Report Setup" dialog (preview, printer or
// file; page range; copies), then the "Report Preview" window, the printer
// or a PDF file. The printer is chosen by the stored name, exact match only.
void runReportSystem(QWidget* parent, const TReportHandler& report, const TReportMargins& margins,
                     const std::string& selectedPrinter);

} // namespace quorvant
