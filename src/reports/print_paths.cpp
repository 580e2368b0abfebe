#include "reports/print_paths.h"

#include "foundation/errors.h"
#include "reports/painter_canvas.h"
#include "reports/printer_choice.h"
#include "reports/report_setup_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>

#include <exception>

namespace quorvant {

namespace {

void prepareDevice(QPagedPaintDevice& device) {
    device.setPageSize(QPageSize(QPageSize::Letter));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
}

void prepare(QPrinter& printer) {
    printer.setFullPage(true); // the painter's origin is the paper's corner
    prepareDevice(printer);
    printer.setCopyCount(1);
}

// Restores the cursor when a long operation ends, also on failure.
struct BusyCursor {
    BusyCursor() {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor() {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::restoreOverrideCursor();
    }
};

} // namespace

void renderReport(QPagedPaintDevice& device, const TReportHandler& report,
                  const TReportMargins& margins, int firstPage, int lastPage) {
    QPainter painter;
    if (!painter.begin(&device))
        throw EQuorvantError(0, "The report could not be started on its destination.");
    const QSizeF paper = device.pageLayout().fullRect(QPageLayout::Inch).size();
    TPainterCanvas canvas(
        painter, paper, margins, [&device] { return device.newPage(); }, firstPage, lastPage);
    try {
        report(canvas);
    } catch (...) {
        painter.end();
        throw;
    }
    painter.end();
}

void printDirect(const TReportHandler& report, const TReportMargins& margins,
                 const std::string& selectedPrinter) {
    QPrinter printer(QPrinter::HighResolution);
    if (!selectPrinter(printer, selectedPrinter, false))
        throw EQuorvantError(0, NoPrinterMessage);
    prepare(printer);
    BusyCursor busy;
    renderReport(printer, report, margins);
}

void printToPdf(const TReportHandler& report, const TReportMargins& margins,
                const std::string& path) {
    QPdfWriter writer(QString::fromStdString(path));
    prepareDevice(writer);
    writer.setCreator("Quorvant");
    BusyCursor busy;
    renderReport(writer, report, margins);
}

void runReportSystem(QWidget* parent, const TReportHandler& report, const TReportMargins& margins,
                     const std::string& selectedPrinter) {
    QPrinter printer(QPrinter::HighResolution);
    const bool havePrinter = selectPrinter(printer, selectedPrinter, true);
    prepare(printer);
    TReportSetupDialog setup(printer, havePrinter, parent);
    if (setup.exec() != QDialog::Accepted)
        return;
    const int first = setup.firstPage();
    const int last = setup.lastPage();
    switch (setup.destination()) {
    case TReportSetupDialog::Destination::Preview: {
        QPrintPreviewDialog preview(&printer, parent);
        preview.setWindowTitle("Report Preview");
        // an error must not cross the dialog's event loop: keep it for later
        std::exception_ptr failure;
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&](QPrinter* p) {
                             try {
                                 renderReport(*p, report, margins, first, last);
                             } catch (...) {
                                 failure = std::current_exception();
                             }
                         });
        preview.resize(900, 700);
        preview.exec();
        if (failure)
            std::rethrow_exception(failure);
        break;
    }
    case TReportSetupDialog::Destination::Printer: {
        if (!havePrinter)
            throw EQuorvantError(0, NoPrinterMessage);
        printer.setCopyCount(setup.copies());
        printer.setCollateCopies(setup.collate());
        QProgressDialog status("Printing...", QString(), 0, 0, parent);
        status.setWindowTitle("Report Status");
        status.setMinimumDuration(0);
        status.show();
        BusyCursor busy;
        renderReport(printer, report, margins, first, last);
        break;
    }
    case TReportSetupDialog::Destination::File: {
        QPdfWriter writer(setup.fileName());
        prepareDevice(writer);
        BusyCursor busy;
        renderReport(writer, report, margins, first, last);
        break;
    }
    }
}

} // namespace quorvant
