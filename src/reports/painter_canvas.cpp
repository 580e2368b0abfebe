#include "reports/painter_canvas.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>

namespace quorvant {

TPainterCanvas::TPainterCanvas(QPainter& painter, QSizeF paperInches, TReportMargins margins,
                               std::function<bool()> newPage, int firstPage, int lastPage)
    : painter_(painter), paper_(paperInches), margins_(margins), newPage_(std::move(newPage)),
      firstPage_(firstPage), lastPage_(lastPage),
      dpiX_(painter.device() ? painter.device()->logicalDpiX() : 72),
      dpiY_(painter.device() ? painter.device()->logicalDpiY() : 72), y_(margins.top + LineHeight),
      x_(margins.left) {
    SetFont("Courier New", 10);
}

QFont TPainterCanvas::ReportFont(const std::string& name, double pointSize) {
    const QString family = QString::fromStdString(name);
    QFont font(family);
    // where the face is missing, a fixed-pitch face keeps a fixed-pitch layout
    const bool fixedPitch = family.contains("Courier", Qt::CaseInsensitive) ||
                            family.contains("Mono", Qt::CaseInsensitive);
    font.setStyleHint(fixedPitch ? QFont::TypeWriter : QFont::AnyStyle);
    font.setPointSizeF(pointSize > 0 ? pointSize : 10);
    return font;
}

void TPainterCanvas::SetFont(const std::string& name, double pointSize) {
    const QFont font = ReportFont(name, pointSize);
    font_.setFamily(font.family());
    font_.setStyleHint(font.styleHint());
    font_.setPointSizeF(font.pointSizeF());
    painter_.setFont(font_);
    metrics_.reset();
    // lines a sixth of an inch apart, further apart for a font taller than that
    const QFontMetricsF metrics(font_, painter_.device());
    lineHeight_ = std::max(LineHeight, metrics.height() / dpiY_);
}

void TPainterCanvas::SetTab(double position, Justify justify, double width, int margin) {
    if (position == AfterPrevious)
        position = tabs_.empty() ? margins_.left : tabs_.back().position + tabs_.back().width;
    tabs_.push_back({position, width, margin / 100.0, justify});
}

void TPainterCanvas::Bold(bool on) {
    font_.setBold(on);
    painter_.setFont(font_);
    metrics_.reset();
}
void TPainterCanvas::Italic(bool on) {
    font_.setItalic(on);
    painter_.setFont(font_);
    metrics_.reset();
}
void TPainterCanvas::Underline(bool on) {
    font_.setUnderline(on);
    painter_.setFont(font_);
    metrics_.reset();
}

double TPainterCanvas::textWidth(const QString& text) const {
    if (!metrics_)
        metrics_.emplace(font_, painter_.device());
    return metrics_->horizontalAdvance(text) / dpiX_;
}

void TPainterCanvas::drawAt(const QString& text, double x) {
    if (drawing())
        painter_.drawText(QPointF(x * dpiX_, y_ * dpiY_), text);
}

void TPainterCanvas::PrintLeft(const std::string& text, double x) {
    const QString t = QString::fromStdString(text);
    drawAt(t, x);
    x_ = x + textWidth(t);
}

void TPainterCanvas::PrintRight(const std::string& text, double x) {
    const QString t = QString::fromStdString(text);
    drawAt(t, x - textWidth(t));
    x_ = x;
}

void TPainterCanvas::PrintCenter(const std::string& text, double x) {
    const QString t = QString::fromStdString(text);
    const double w = textWidth(t);
    drawAt(t, x - w / 2);
    x_ = x + w / 2;
}

void TPainterCanvas::PrintTabs(const std::string& text) {
    std::size_t start = 0;
    std::size_t tab = 0;
    bool first = true;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\t', start), text.size());
        const std::string part = text.substr(start, end - start);
        if (first) {
            if (!part.empty())
                PrintLeft(part, x_);
            first = false;
        } else if (tab < tabs_.size()) {
            const Tab& t = tabs_[tab++];
            // trailing blanks of a left-justified cell and leading blanks of a
            // right-justified one do not move the text
            QString q = QString::fromStdString(part);
            switch (t.justify) {
            case Justify::Left:
                while (q.endsWith(' '))
                    q.chop(1);
                PrintLeft(q.toStdString(), t.position + t.margin);
                break;
            case Justify::Right:
                PrintRight(q.trimmed().toStdString(), t.position + t.width - t.margin);
                break;
            case Justify::Center:
                PrintCenter(q.trimmed().toStdString(), t.position + t.width / 2);
                break;
            }
            x_ = t.position + t.width;
        } else if (!part.empty()) {
            PrintLeft(part, x_);
        }
        if (end >= text.size())
            break;
        start = end + 1;
    }
}

void TPainterCanvas::NewLine() {
    x_ = margins_.left;
    y_ += lineHeight_;
    if (y_ > lastLine() + 1e-9)
        NewPage();
}

void TPainterCanvas::NewPage() {
    const bool wasDrawing = drawing();
    ++page_;
    if (wasDrawing && drawing() && newPage_)
        newPage_();
    y_ = firstLine();
    x_ = margins_.left;
}

int TPainterCanvas::LinesLeft() const {
    return static_cast<int>(std::floor((lastLine() - y_) / lineHeight_ + 1e-9)) + 1;
}

void TPainterCanvas::DrawRule(double x1, double x2) {
    // a rule is three quarters of a point wide: one pixel at 96 dots an inch
    DrawLine(x1, y_, x2, y_, 0.75);
}

void TPainterCanvas::DrawLine(double x1, double y1, double x2, double y2, double points) {
    if (!drawing())
        return;
    QPen pen(Qt::black);
    pen.setWidthF(points * dpiY_ / 72.0);
    painter_.save();
    painter_.setPen(pen);
    painter_.drawLine(QPointF(x1 * dpiX_, y1 * dpiY_), QPointF(x2 * dpiX_, y2 * dpiY_));
    painter_.restore();
}

void TPainterCanvas::FillRect(double x, double y, double width, double height, int grey) {
    if (!drawing())
        return;
    const int g = std::clamp(grey, 0, 255);
    QPen pen(Qt::black);
    pen.setWidthF(0.5 * dpiY_ / 72.0);
    painter_.save();
    painter_.setPen(pen);
    painter_.setBrush(QColor(g, g, g));
    painter_.drawRect(QRectF(x * dpiX_, y * dpiY_, width * dpiX_, height * dpiY_));
    painter_.restore();
}

} // namespace quorvant
