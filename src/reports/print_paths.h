#pragma once

#include "reports/report_canvas.h"

#include <functional>
#include <string>

class QPagedPaintDevice;

namespace quorvant {

// Draws a whole report; called once per print.
using TReportHandler = std::function<void(TReportCanvas&)>;

// Letter paper, portrait, no device margins: every report destination.
void prepareReportPage(QPagedPaintDevice& device);

// Receives the number of pages drawn so far, as each page is started: a
// long report shows its progress with it.
using TReportProgress = std::function<void(int pages)>;

// Renders a report on a printer or PDF writer whose painter origin is the
// paper's top left corner, drawing pages [firstPage, lastPage] only.
void renderReport(QPagedPaintDevice& device, const TReportHandler& report,
                  const TReportMargins& margins, int firstPage = 1, int lastPage = 9999,
                  const TReportProgress& progress = {});

// To a PDF file on letter paper, pages [firstPage, lastPage]. The file is
// written whole or not at all: the report goes to a temporary file beside
// the target, which then takes the target's place. Raises EQuorvantError when
// it cannot be written; an existing file is then left as it was.
void printToPdf(const TReportHandler& report, const TReportMargins& margins,
                const std::string& path, int firstPage = 1, int lastPage = 9999,
                const TReportProgress& progress = {});

// Shows the busy cursor while a long operation runs, also when it fails.
class ReportBusyCursor {
public:
    ReportBusyCursor();
    ~ReportBusyCursor();
    ReportBusyCursor(const ReportBusyCursor&) = delete;
    ReportBusyCursor& operator=(const ReportBusyCursor&) = delete;

private:
    bool shown_ = false;
};

} // namespace quorvant
