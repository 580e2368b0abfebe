#include "calculators/calc_buffer.h"

#include "reports/print_paths.h"
#include "storage/settings_store.h"

namespace quorvant {

void TCalcBuffer::Print() const {
    const std::string printer =
        ProgramSettingsOpen() ? ProgramSettings().SelectedPrinter() : "Default Printer";
    printDirect([this](TReportCanvas& canvas) { PrintReport(canvas); }, ReportMargins(), printer);
}

} // namespace quorvant
