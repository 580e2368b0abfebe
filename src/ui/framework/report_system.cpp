#include "ui/framework/report_system.h"

#include "calculators/calc_buffer.h"
#include "core/foundation/errors.h"
#include "printing/direct_print.h"
#include "printing/printer_choice.h"
#include "storage/settings_store.h"
#include "ui/framework/report_setup_dialog.h"
#include "ui/framework/screen_fit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>

#include <exception>

namespace quorvant {

void printCalculatorReport(const TCalcBuffer& buffer) {
    const std::string printer = buffer.Session().HasSettings()
                                    ? buffer.Session().Settings().SelectedPrinter()
                                    : "Default Printer";
    printDirect([&buffer](TReportCanvas& canvas) { buffer.PrintReport(canvas); },
                buffer.ReportMargins(), printer);
}

QSize reportPreviewSize(const QSize& available) {
    // a comfortable page, but never larger than the screen's room
    return fitSize(QSize(900, 700), available - FrameAllowance);
}

QString runReportSystem(QWidget* parent, const TReportHandler& report,
                        const TReportMargins& margins, const std::string& selectedPrinter) {
    QPrinter printer(QPrinter::HighResolution);
    const bool havePrinter = selectPrinter(printer, selectedPrinter, true);
    prepareReportPrinter(printer);
    TReportSetupDialog setup(printer, havePrinter, parent);
    if (setup.exec() != QDialog::Accepted)
        return {};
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
        preview.resize(
            reportPreviewSize(availableArea(parent ? parent->window() : &preview).size()));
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
        ReportBusyCursor busy;
        renderReport(printer, report, margins, first, last);
        break;
    }
    case TReportSetupDialog::Destination::File: {
        QString path = setup.fileName();
        if (QFileInfo(path).suffix().isEmpty())
            path += ".pdf"; // the file name only; a dotted folder keeps its name
        printToPdfWithProgress(parent, report, margins, path.toStdString(), first, last);
        return path;
    }
    }
    return {};
}

void printToPdfWithProgress(QWidget* parent, const TReportHandler& report,
                            const TReportMargins& margins, const std::string& path, int firstPage,
                            int lastPage) {
    QProgressDialog status("Writing the PDF file...", QString(), 0, 0, parent);
    status.setObjectName("pdfProgress");
    status.setWindowTitle("Report Status");
    status.setWindowModality(Qt::WindowModal);
    status.setAutoReset(false);
    status.setAutoClose(false);
    QElapsedTimer running;
    running.start();
    printToPdf(report, margins, path, firstPage, lastPage, [&](int pages) {
        status.setLabelText(QString("Writing the PDF file: page %1").arg(pages));
        // a short report is written before the box would be seen
        if (!status.isVisible() && running.elapsed() > 300)
            status.show();
        if (status.isVisible())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

} // namespace quorvant
