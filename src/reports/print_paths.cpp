#include "reports/print_paths.h"

#include "core/foundation/atomic_file.h"
#include "core/foundation/errors.h"
#include "reports/painter_canvas.h"

#include <QBuffer>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace quorvant {

namespace {

EQuorvantError writeError(const std::string& path, const QString& reason) {
    return EQuorvantError(0, "The report could not be written to " + path + ": " +
                                 reason.toStdString());
}

// Writes `bytes` to `path` whole or not at all. A regular file (or a new one)
// is replaced by a temporary file written beside it; a device such as a
// terminal cannot be replaced and is written directly, every failure checked.
void saveWhole(const std::string& path, const QByteArray& bytes) {
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        QFile device(name);
        if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw writeError(path, device.errorString());
        if (device.write(bytes) != bytes.size() || !device.flush())
            throw writeError(path, device.errorString());
        device.close();
        if (device.error() != QFileDevice::NoError)
            throw writeError(path, device.errorString());
        return;
    }
    try {
        writeFileAtomically(path, std::string_view(bytes.constData(), bytes.size()));
    } catch (const EQuorvantError& e) {
        throw writeError(path, QString::fromLocal8Bit(e.what()));
    }
}

} // namespace

ReportBusyCursor::ReportBusyCursor() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        shown_ = true;
    }
}

ReportBusyCursor::~ReportBusyCursor() {
    if (shown_)
        QGuiApplication::restoreOverrideCursor();
}

void prepareReportPage(QPagedPaintDevice& device) {
    device.setPageSize(QPageSize(QPageSize::Letter));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
}

void renderReport(QPagedPaintDevice& device, const TReportHandler& report,
                  const TReportMargins& margins, int firstPage, int lastPage,
                  const TReportProgress& progress) {
    QPainter painter;
    if (!painter.begin(&device))
        throw EQuorvantError(0, "The report could not be started on its destination.");
    const QSizeF paper = device.pageLayout().fullRect(QPageLayout::Inch).size();
    int pages = 1;
    if (progress)
        progress(pages);
    TPainterCanvas canvas(
        painter, paper, margins,
        [&] {
            if (progress)
                progress(++pages);
            return device.newPage();
        },
        firstPage, lastPage);
    try {
        report(canvas);
    } catch (...) {
        painter.end();
        throw;
    }
    painter.end();
}

void printToPdf(const TReportHandler& report, const TReportMargins& margins,
                const std::string& path, int firstPage, int lastPage,
                const TReportProgress& progress) {
    QByteArray bytes;
    {
        QBuffer memory(&bytes);
        memory.open(QIODevice::WriteOnly);
        QPdfWriter writer(&memory);
        prepareReportPage(writer);
        writer.setCreator("Quorvant");
        ReportBusyCursor busy;
        renderReport(writer, report, margins, firstPage, lastPage, progress);
    }
    saveWhole(path, bytes);
}

} // namespace quorvant
