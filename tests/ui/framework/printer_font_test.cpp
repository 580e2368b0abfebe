#include "shell_fixture.h"

#include "reports/painter_canvas.h"
#include "storage/font_ex.h"
#include "ui/framework/launcher.h"

#include <QAction>
#include <QFontDialog>
#include <QFontInfo>
#include <QImage>
#include <QPainter>

using namespace quorvant;
using namespace quorvant::test;

namespace {

// The distance NewLine moves on a page of a 300 dpi picture, in points.
double lineSpacing(double pointSize) {
    QImage page(2550, 3300, QImage::Format_RGB32);
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    QPainter painter(&page);
    TPainterCanvas canvas(painter, QSizeF(8.5, 11), TReportMargins{0.5, 0.5, 0.75, 0.75},
                          [] { return true; });
    canvas.SetFont("Courier New", pointSize);
    const double before = canvas.LinePosition();
    canvas.NewLine();
    return (canvas.LinePosition() - before) * 72;
}

} // namespace

// Report lines are a sixth of an inch apart at the usual sizes and as far
// apart as the font is tall at larger ones: lines of 14 or 20 points never
// overlap.
TEST(PrinterFont, LineSpacingGrowsWithTheSize) {
    EXPECT_DOUBLE_EQ(lineSpacing(8), 12);
    EXPECT_DOUBLE_EQ(lineSpacing(10), 12);
    double previous = 12;
    for (double size : {14.0, 20.0, 28.0}) {
        SCOPED_TRACE(size);
        const double spacing = lineSpacing(size);
        EXPECT_GT(spacing, previous);
        EXPECT_GE(spacing, size); // at least the font's size
        previous = spacing;
    }
}

// Preferences > Printer Font shows the face and size reports print in.
TEST_F(ShellTest, PrinterFontShowsTheFontReportsPrintIn) {
    TFontEx(settings().Location()).Assign({"Courier New", 12, false, false, false, false});
    TfrmLoanCalcMain launcher(session());
    QFont shown;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QFontDialog*>(QApplication::activeModalWidget())) {
            shown = d->currentFont();
            d->reject();
        }
    });
    timer.start();
    launcher.preference("mnuPrinterFont")->trigger();
    const QFont printed = TPainterCanvas::ReportFont("Courier New", 12);
    EXPECT_EQ(shown.family(), QFontInfo(printed).family());
    EXPECT_EQ(shown.pointSize(), 12);
}
