#pragma once

#include "reports/report_canvas.h"

#include <functional>
#include <string>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace quorvant {

// Draws a whole report; called once per print.
using TReportHandler = std::function<void(TReportCanvas&)>;

// Renders a report on a printer or PDF writer whose painter origin is the
// paper's top left corner, drawing pages [firstPage, lastPage] only.
void renderReport(QPagedPaintDevice& device, const TReportHandler& report,
                  const TReportMargins& margins, int firstPage = 1, int lastPage = 9999);

// Straight to the application printer (the stored name, exact then partial
// match), with no dialog. Raises EQuorvantError when no printer is installed.
void printDirect(const TReportHandler& report, const TReportMargins& margins,
                 const std::string& selectedPrinter);

// To a PDF file on letter paper. Raises EQuorvantError when it cannot be written.
void printToPdf(const TReportHandler& report, const TReportMargins& margins,
                const std::string& path);

// The report-system path: the "Report Setup" dialog (preview, printer or
// file; page range; copies), then the "Report Preview" window, the printer
// or a PDF file. The printer is chosen by the stored name, exact match only.
void runReportSystem(QWidget* parent, const TReportHandler& report, const TReportMargins& margins,
                     const std::string& selectedPrinter);

// The message shown when a print needs a printer and none is installed.
inline constexpr const char* NoPrinterMessage =
    "No printer is installed.\r\rUse Preview or save the report as a PDF file instead.";

} // namespace quorvant
