#include "recording_device.h"

#include "reports/label_value_frame.h"
#include "reports/painter_canvas.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

#include <gtest/gtest.h>

using namespace quorvant;
using namespace quorvant::test;

namespace {

// Draws on a recording device with a canvas of letter paper.
struct Fixture {
    RecordingDevice device;
    QPainter painter{&device};
    TPainterCanvas canvas{painter, QSizeF(8.5, 11), TReportMargins{}, [this] {
                              ++device.engine.page;
                              return true;
                          }};

    const RecordedText& find(const QString& text) {
        for (const auto& t : device.engine.texts)
            if (t.text == text)
                return t;
        ADD_FAILURE() << "not drawn: " << text.toStdString();
        static RecordedText none;
        return none;
    }
    // where the text ends, in inches
    double rightEnd(const RecordedText& t) {
        return (t.pos.x() + QFontMetricsF(t.font, &device).horizontalAdvance(t.text)) /
               RecordingDevice::Dpi;
    }
    double left(const RecordedText& t) { return t.pos.x() / RecordingDevice::Dpi; }
    double baseline(const RecordedText& t) { return t.pos.y() / RecordingDevice::Dpi; }
};

} // namespace

// Columns of FontSizeFactor inches meet at the centre line 4.25; the inner
// margin of 2/100 inch keeps text off the cell edges.
TEST(LabelValueFrame, ColumnWidthsFollowTheFontSize) {
    struct Case {
        int size;
        double labelLeft, valueRight;
    } cases[] = {{10, 2.25, 6.25}, {12, 1.75, 6.75}, {8, 2.75, 5.75}, {16, 1.0, 7.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        Fixture f;
        beginLabelValueReport(f.canvas, "Loan Calculator 1", "Courier New", c.size);
        printLabelValue(f.canvas, "Amount of Loan?:        ", "      $10,000.00");
        printLabelValue(f.canvas, "Total Periods? (#):", "360");
        f.painter.end();
        const auto& label = f.find("Amount of Loan?:");
        const auto& next = f.find("Total Periods? (#):");
        const auto& value = f.find("$10,000.00");
        EXPECT_NEAR(f.left(label), c.labelLeft + 0.02, 1e-3);
        EXPECT_NEAR(f.rightEnd(value), c.valueRight - 0.02, 1e-3);
        // the title is bold, centred on 4.25 at 1.5 inches; two lines below it the body
        const auto& title = f.find("Loan Calculator 1");
        EXPECT_TRUE(title.font.bold());
        EXPECT_FALSE(label.font.bold());
        EXPECT_NEAR((f.left(title) + f.rightEnd(title)) / 2, 4.25, 1e-3);
        EXPECT_NEAR(f.baseline(title), 1.5, 1e-3);
        // lines a sixth of an inch apart up to 10 points; a larger font's lines
        // never overlap: they are at least as far apart as its letters are tall
        const double line = f.baseline(next) - f.baseline(label);
        if (c.size <= 10)
            EXPECT_NEAR(line, 1.0 / 6, 1e-3);
        else
            EXPECT_GE(line * RecordingDevice::Dpi + 1e-6,
                      QFontMetricsF(label.font, &f.device).ascent() +
                          QFontMetricsF(label.font, &f.device).descent());
        EXPECT_NEAR(f.baseline(label), 1.5 + 2 * line, 1e-3);
        EXPECT_EQ(label.font.pointSize(), c.size);
    }
}

TEST(LabelValueFrame, MovableCentreLine) {
    Fixture f;
    beginLabelValueReport(f.canvas, "Compound/Simple Interest", "Courier New", 10, 14.0 / 2);
    printLabelValue(f.canvas, "Principal:", "$1.00");
    f.painter.end();
    const auto& title = f.find("Compound/Simple Interest");
    EXPECT_NEAR((f.left(title) + f.rightEnd(title)) / 2, 7.0, 1e-3);
    EXPECT_NEAR(f.left(f.find("Principal:")), 5.02, 1e-3);
    EXPECT_NEAR(f.rightEnd(f.find("$1.00")), 8.98, 1e-3);
}

TEST(TPainterCanvas, LinesAndPages) {
    Fixture f;
    // the first line sits one line below the top margin; 66 lines fit on 11 inches
    EXPECT_NEAR(f.canvas.LinePosition(), 1.0 / 6, 1e-9);
    EXPECT_EQ(f.canvas.LinesLeft(), 66);
    f.canvas.PrintLeft("first", 0.5);
    for (int i = 0; i < 65; ++i)
        f.canvas.NewLine();
    EXPECT_EQ(f.canvas.LinesLeft(), 1);
    EXPECT_EQ(f.canvas.PageNumber(), 1);
    f.canvas.PrintLeft("last", 0.5);
    f.canvas.NewLine(); // below the last line: a new page
    EXPECT_EQ(f.canvas.PageNumber(), 2);
    EXPECT_NEAR(f.canvas.LinePosition(), 1.0 / 6, 1e-9);
    f.canvas.PrintLeft("next", 0.5);
    f.canvas.GotoBottomLine();
    EXPECT_NEAR(f.canvas.LinePosition(), 11.0, 1e-9);
    f.canvas.DrawRule(0.3, 8.0);
    f.painter.end();
    EXPECT_EQ(f.find("first").page, 1);
    EXPECT_NEAR(f.baseline(f.find("last")), 11.0, 1e-3);
    EXPECT_EQ(f.find("next").page, 2);
    ASSERT_EQ(f.device.engine.lines.size(), 1u);
    EXPECT_NEAR(f.device.engine.lines[0].x1() / 72, 0.3, 1e-9);
    EXPECT_NEAR(f.device.engine.lines[0].x2() / 72, 8.0, 1e-9);
}

TEST(TPainterCanvas, TabsJustifyTextInTheirCells) {
    Fixture f;
    f.canvas.ClearTabs();
    f.canvas.SetTab(1.0, TReportCanvas::Justify::Left, 1.0, 5);
    f.canvas.SetTab(TReportCanvas::AfterPrevious, TReportCanvas::Justify::Center, 2.0, 0);
    f.canvas.SetTab(TReportCanvas::AfterPrevious, TReportCanvas::Justify::Right, 1.5, 10);
    f.canvas.PrintLeft("", 0.25);
    f.canvas.PrintLnTabs("pre\tleft\tmid\tright");
    f.painter.end();
    EXPECT_NEAR(f.left(f.find("pre")), 0.25, 1e-3);  // before the first tab: where we are
    EXPECT_NEAR(f.left(f.find("left")), 1.05, 1e-3); // 1.0 + 5/100
    const auto& mid = f.find("mid");                 // centred in 2.0 .. 4.0
    EXPECT_NEAR((f.left(mid) + f.rightEnd(mid)) / 2, 3.0, 1e-3);
    EXPECT_NEAR(f.rightEnd(f.find("right")), 5.4, 1e-3); // 4.0 + 1.5 - 10/100
    EXPECT_NEAR(f.canvas.LinePosition(), 2.0 / 6, 1e-9);
}

TEST(TPainterCanvas, PagesOutsideTheRangeAreNotDrawn) {
    RecordingDevice device;
    QPainter painter(&device);
    int newPages = 0;
    TPainterCanvas canvas(
        painter, QSizeF(8.5, 11), TReportMargins{0.5, 0.5, 0, 0}, [&] { return ++newPages, true; },
        2, 3);
    for (int page = 1; page <= 4; ++page) {
        canvas.PrintLeft("page " + std::to_string(page), 1);
        canvas.NewPage();
    }
    painter.end();
    ASSERT_EQ(device.engine.texts.size(), 2u);
    EXPECT_EQ(device.engine.texts[0].text, "page 2");
    EXPECT_EQ(device.engine.texts[1].text, "page 3");
    EXPECT_EQ(newPages, 1); // only between pages 2 and 3
    // margins move the first line: 0.5 + 1/6
    EXPECT_NEAR(device.engine.texts[0].pos.y() / 72, 0.5 + 1.0 / 6, 1e-3);
}
