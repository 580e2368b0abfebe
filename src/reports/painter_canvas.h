#pragma once

#include "reports/report_canvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QSizeF>

#include <functional>
#include <optional>
#include <vector>

namespace quorvant {

// The report canvas on a QPainter. The painter's origin is the paper's top
// left corner; `newPage` starts a new page on the device (false on failure).
// Pages outside [firstPage, lastPage] are laid out but not drawn.
class TPainterCanvas : public TReportCanvas {
public:
    TPainterCanvas(QPainter& painter, QSizeF paperInches, TReportMargins margins,
                   std::function<bool()> newPage, int firstPage = 1, int lastPage = 9999);

    void SetFont(const std::string& name, double pointSize) override;
    void ClearTabs() override { tabs_.clear(); }
    void SetTab(double position, Justify justify, double width, int margin) override;
    void SetLinePosition(double y) override { y_ = y; }
    double LinePosition() const override { return y_; }
    double PageWidth() const override { return paper_.width(); }
    void Bold(bool on) override;
    void Italic(bool on) override;
    void Underline(bool on) override;
    void PrintCenter(const std::string& text, double x) override;
    void PrintLeft(const std::string& text, double x) override;
    void PrintRight(const std::string& text, double x) override;
    void PrintTabs(const std::string& text) override;
    void NewLine() override;
    void NewPage() override;
    int LinesLeft() const override;
    void GotoBottomLine() override { y_ = lastLine(); }
    void GotoFirstLine() override { y_ = firstLine(); }
    void DrawRule(double x1, double x2) override;
    void DrawLine(double x1, double y1, double x2, double y2, double points = 0.75) override;
    void FillRect(double x, double y, double width, double height, int grey) override;
    int PageNumber() const override { return page_; }

    // The least line spacing, in inches; a taller font spaces its lines by
    // its height.
    static constexpr double LineHeight = 1.0 / 6.0;
    double lineHeight() const { return lineHeight_; }
    // The font a report font name and size print in: a fixed-pitch face
    // stands in for a missing fixed-pitch one.
    static QFont ReportFont(const std::string& name, double pointSize);

    // The font in use, for tests and measurements.
    const QFont& font() const { return font_; }

private:
    struct Tab {
        double position, width, margin;
        Justify justify;
    };
    double firstLine() const { return margins_.top + lineHeight_; }
    double lastLine() const { return paper_.height() - margins_.bottom; }
    bool drawing() const { return page_ >= firstPage_ && page_ <= lastPage_; }
    double textWidth(const QString& text) const;
    void drawAt(const QString& text, double x);

    QPainter& painter_;
    QSizeF paper_;
    TReportMargins margins_;
    std::function<bool()> newPage_;
    int firstPage_, lastPage_;
    double dpiX_, dpiY_;
    QFont font_;
    // the metrics of font_, made when first asked after a change of font:
    // making them anew for every text measured costs more than drawing it
    mutable std::optional<QFontMetricsF> metrics_;
    std::vector<Tab> tabs_;
    double lineHeight_ = LineHeight;
    double y_;
    double x_;
    int page_ = 1;
};

} // namespace quorvant
