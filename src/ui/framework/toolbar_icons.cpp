/*
 * Supplies toolbar icons, taken from the icon theme when it has the named icon and otherwise
 * painted from vector shapes. An icon engine does the painting. Its pixmap path builds a
 * transparent pixmap at device size and hands it to paint. paint maps a 16 by 16 design grid onto
 * the requested rectangle, takes its ink from the application palette's button text colour and
 * draws the chosen glyph. spokenName separately turns a button hint into plain text by dropping
 * bracketed key names and trailing full stops.
 */
#include "ui/framework/toolbar_icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QRegularExpression>

namespace quorvant {

namespace {

// Fills a closed three-point path with the ink and strokes no outline, so the current pen adds no
// border to the arrowheads.
void fillTriangle(QPainter& p, const QColor& ink, QPointF a, QPointF b, QPointF c) {
    QPainterPath t;
    t.moveTo(a);
    t.lineTo(b);
    t.lineTo(c);
    t.closeSubpath();
    p.fillPath(t, ink);
}

class TGlyphIconEngine : public QIconEngine {
public:
    explicit TGlyphIconEngine(ToolGlyph glyph) : glyph_(glyph) {}
    // Qt copies an engine-backed icon through clone, so the copy has to carry the same glyph.
    QIconEngine* clone() const override { return new TGlyphIconEngine(glyph_); }
    QString key() const override { return "quorvant-glyph"; }

    // Pixmaps at scale 1 go through the same path as scaled ones.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // The pixmap holds size times scale device pixels, and setDevicePixelRatio makes it report
        // the logical size, so painting into the logical rectangle fills all of it. For 16 x 16 at
        // scale 2 that is 32 x 32 pixels shown as a 16 x 16 icon. The transparent fill keeps the
        // parts the glyph leaves uncovered see-through.
        QPixmap pm(size * scale);
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const QPalette pal = QApplication::palette();
        // Disabled mode takes the palette's disabled text colour; Normal, Active and Selected all
        // use the active group.
        QColor ink = pal.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                               QPalette::ButtonText);
        // Saving here and restoring at the end leaves the caller's painter with its own pen,
        // brush, font and transform.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // a 16 x 16 drawing, scaled to the rectangle
        const double s = std::min(rect.width(), rect.height()) / 16.0;
        // Centres the square drawing in the rectangle. For 24 x 20, s is 1.25, the drawing is 20
        // wide, and it is moved 2 across and 0 down.
        p->translate(rect.x() + (rect.width() - 16 * s) / 2,
                     rect.y() + (rect.height() - 16 * s) / 2);
        p->scale(s, s);
        // The pen width is in grid units, so it thickens as the scale grows.
        QPen pen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        // Puts the triangle's base on one vertical line and its tip 5 units away. With right
        // false, the base is at x + 5 and the tip at x, so it points left; right true mirrors it.
        // With x = 5.5 both span 5.5 to 10.5 across and 3 to 13 down.
        auto triangle = [&](double x, bool right) {
            fillTriangle(*p, ink, {right ? x : x + 5, 3}, {right ? x + 5 : x, 8},
                         {right ? x : x + 5, 13});
        };
        switch (glyph_) {
        case ToolGlyph::First:
            p->drawLine(QPointF(4, 3), QPointF(4, 13));
            triangle(5.5, false);
            break;
        case ToolGlyph::Prior:
            triangle(5.5, false);
            break;
        case ToolGlyph::Next:
            triangle(5.5, true);
            break;
        case ToolGlyph::Last:
            triangle(5.5, true);
            p->drawLine(QPointF(12, 3), QPointF(12, 13));
            break;
        case ToolGlyph::Calc: // a calculator: the display and the keys
            p->drawRoundedRect(QRectF(3, 1.5, 10, 13), 1.5, 1.5);
            p->drawRect(QRectF(5, 3.5, 6, 3));
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 3; ++c)
                    p->fillRect(QRectF(5 + c * 2.2, 8.5 + r * 2.5, 1.4, 1.4), ink);
            break;
        case ToolGlyph::Save: // a disk
            p->drawRect(QRectF(2.5, 2.5, 11, 11));
            p->drawRect(QRectF(5, 2.5, 6, 4));
            p->drawRect(QRectF(4.5, 9, 7, 4.5));
            break;
        case ToolGlyph::Open: { // a folder
            QPainterPath f;
            f.moveTo(1.5, 13);
            f.lineTo(1.5, 3.5);
            f.lineTo(6, 3.5);
            f.lineTo(7.5, 5);
            f.lineTo(14.5, 5);
            f.lineTo(14.5, 13);
            f.closeSubpath();
            p->drawPath(f);
            p->drawLine(QPointF(1.5, 7.5), QPointF(14.5, 7.5));
            break;
        }
        case ToolGlyph::Print: // a printer and its sheet
            p->drawRect(QRectF(4.5, 1.5, 7, 4.5));
            p->drawRect(QRectF(1.5, 6, 13, 6));
            p->drawRect(QRectF(4.5, 10, 7, 4.5));
            break;
        case ToolGlyph::Copy: // two sheets
            p->drawRect(QRectF(2, 2, 8, 9.5));
            p->drawRect(QRectF(6, 5, 8, 9.5));
            break;
        case ToolGlyph::Reset: { // a circular arrow
            // Qt arc angles are in sixteenths of a degree: the arc starts at 100 degrees and turns
            // 290 counter-clockwise, leaving a gap near the top for the arrowhead.
            p->drawArc(QRectF(3, 3, 10, 10), 100 * 16, 290 * 16);
            fillTriangle(*p, ink, {7.5, 0.8}, {10.5, 3}, {7.5, 5.2});
            break;
        }
        case ToolGlyph::Undo: { // an arrow bending back
            QPainterPath a;
            a.moveTo(4, 6.5);
            a.lineTo(10, 6.5);
            a.cubicTo(15, 6.5, 15, 13.5, 10, 13.5);
            a.lineTo(7, 13.5);
            p->drawPath(a);
            fillTriangle(*p, ink, {1.5, 6.5}, {5.5, 3.5}, {5.5, 9.5});
            break;
        }
        case ToolGlyph::Help: {
            p->drawEllipse(QRectF(1.5, 1.5, 13, 13));
            QFont f = QApplication::font();
            f.setBold(true);
            // A pixel size given in grid units scales with the painter just as the lines do.
            f.setPixelSize(10);
            p->setFont(f);
            p->drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, "?");
            break;
        }
        case ToolGlyph::Close:
            p->drawLine(QPointF(4, 4), QPointF(12, 12));
            p->drawLine(QPointF(12, 4), QPointF(4, 12));
            break;
        }
        p->restore();
    }

private:
    ToolGlyph glyph_;
};

} // namespace

QIcon toolbarIcon(const QString& themeName, ToolGlyph glyph) {
    // fromTheme returns the painted icon when the theme has no icon of that name, and the fallback
    // QIcon takes over the engine.
    return QIcon::fromTheme(themeName, QIcon(new TGlyphIconEngine(glyph)));
}

// Bracketed keys are removed wherever they stand, together with the spaces before them, and then
// every trailing full stop is dropped. For example, "Print... [Ctrl][P]" becomes "Print". An
// unclosed "[" is left in place because the pattern needs the closing bracket.
QString spokenName(const QString& hint) {
    QString name = hint;
    // the keys: "[Ctrl][PgUp]", "[F1]"
    static const QRegularExpression keys(R"(\s*(\[[^\]]*\])+)");
    name.remove(keys);
    name = name.trimmed();
    while (name.endsWith('.'))
        name.chop(1);
    return name;
}

} // namespace quorvant
