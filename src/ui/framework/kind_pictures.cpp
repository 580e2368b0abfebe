#include "ui/framework/kind_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cstring>

namespace quorvant {

namespace {

// One 32 x 32 picture: a rounded tile with a drawing of the calculator's subject.
QPixmap draw(const char* name, bool pressed) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tile = pressed ? QColor(20, 60, 120) : QColor(30, 90, 170);
    p.setBrush(tile);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    QFont f("DejaVu Sans");
    f.setBold(true);
    auto text = [&](const QString& t, int size) {
        f.setPixelSize(size);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, t);
    };
    if (!std::strcmp(name, "btnLoan")) {
        text("$", 22);
    } else if (!std::strcmp(name, "btnAccPay")) {
        // a rising arrow: payments speeded up
        p.drawLine(7, 24, 24, 8);
        p.drawLine(24, 8, 17, 9);
        p.drawLine(24, 8, 23, 15);
    } else if (!std::strcmp(name, "btnCompSimpInt")) {
        text("%", 20);
    } else if (!std::strcmp(name, "btnBallPmt")) {
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(10, 5, 12, 14));
        p.drawLine(16, 19, 16, 27);
    } else if (!std::strcmp(name, "btnRemBal")) {
        // a falling balance
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRectF(6 + i * 5.5, 8 + i * 4, 4, 18 - i * 4), Qt::white);
    } else if (!std::strcmp(name, "btnAmortization")) {
        for (int y = 9; y <= 23; y += 7)
            p.drawLine(7, y, 25, y);
        p.drawLine(13, 6, 13, 26);
    } else if (!std::strcmp(name, "btnRefinance")) {
        QPainterPath arc;
        arc.arcMoveTo(QRectF(7, 7, 18, 18), 30);
        arc.arcTo(QRectF(7, 7, 18, 18), 30, 300);
        p.drawPath(arc);
        p.drawLine(24, 12, 25, 6);
        p.drawLine(24, 12, 18, 11);
    }
    return pm;
}

} // namespace

QIcon kindPicture(const char* buttonName) {
    QIcon icon;
    icon.addPixmap(draw(buttonName, false), QIcon::Normal);
    icon.addPixmap(draw(buttonName, true), QIcon::Active);
    return icon;
}

} // namespace quorvant
