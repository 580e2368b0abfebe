#pragma once

#include "reports/print_paths.h"

#include <QSize>
#include <QString>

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
// Returns the PDF file written, with ".pdf" added to a name typed without an
// extension; empty when no file was written.
QString runReportSystem(QWidget* parent, const TReportHandler& report,
                        const TReportMargins& margins, const std::string& selectedPrinter);

// The size the "Report Preview" window opens at on a screen whose available
// room is `available`: 900 x 700, less where the screen is smaller.
QSize reportPreviewSize(const QSize& available);

// printToPdf from a window: a report that takes a while shows a "Report
// Status" box with the pages written so far (the box is made at once and
// shown after a moment; the window takes no input meanwhile).
void printToPdfWithProgress(QWidget* parent, const TReportHandler& report,
                            const TReportMargins& margins, const std::string& path,
                            int firstPage = 1, int lastPage = 9999);

} // namespace quorvant
