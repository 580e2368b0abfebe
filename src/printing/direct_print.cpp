#include "printing/direct_print.h"

#include "core/foundation/errors.h"
#include "printing/printer_choice.h"

#include <QPrinter>

namespace quorvant {

void prepareReportPrinter(QPrinter& printer) {
    printer.setFullPage(true);
    prepareReportPage(printer);
    printer.setCopyCount(1);
}

void printDirect(const TReportHandler& report, const TReportMargins& margins,
                 const std::string& selectedPrinter) {
    QPrinter printer(QPrinter::HighResolution);
    if (!selectPrinter(printer, selectedPrinter, false))
        throw EQuorvantError(0, NoPrinterMessage);
    prepareReportPrinter(printer);
    ReportBusyCursor busy;
    renderReport(printer, report, margins);
}

} // namespace quorvant
