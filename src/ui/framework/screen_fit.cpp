#include "ui/framework/screen_fit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

#include <algorithm>

namespace quorvant {

QSize fitSize(const QSize& wanted, const QSize& room) {
    return QSize(std::min(wanted.width(), room.width()), std::min(wanted.height(), room.height()));
}

QPoint placeInArea(const QPoint& wanted, const QSize& frame, const QRect& area) {
    const int x =
        std::max(area.left(), std::min(wanted.x(), area.left() + area.width() - frame.width()));
    const int y =
        std::max(area.top(), std::min(wanted.y(), area.top() + area.height() - frame.height()));
    return {x, y};
}

QRect availableArea(const QWidget* window) {
    const QScreen* screen = QGuiApplication::screenAt(window->frameGeometry().center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

TFitScrollArea::TFitScrollArea(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
}

QSize TFitScrollArea::sizeHint() const {
    const int f = 2 * frameWidth();
    if (!widget())
        return QScrollArea::sizeHint();
    return widget()->sizeHint().expandedTo(widget()->minimumSize()) + QSize(f, f);
}

QSize TFitScrollArea::minimumSizeHint() const {
    const int f = 2 * frameWidth();
    if (!widget())
        return QScrollArea::minimumSizeHint();
    const QSize page = widget()->minimumSizeHint().expandedTo(widget()->minimumSize());
    return fitSize(page + QSize(f, f), limit_);
}

void TFitScrollArea::setLimit(const QSize& limit) {
    if (limit == limit_)
        return;
    limit_ = limit;
    updateGeometry();
}

void fitWindowInArea(QWidget* window, const QRect& area) {
    const QRect frame = window->frameGeometry();
    QSize chrome = frame.size() - window->size();
    if (chrome.width() <= 0 && chrome.height() <= 0)
        chrome = FrameAllowance;
    const QSize room = area.size() - chrome;
    // a window with a scrolling page (its buttons outside it) gives up from
    // the page what the screen lacks
    auto* scroll = window->findChild<TFitScrollArea*>();
    if (QLayout* layout = window->layout(); scroll && layout) {
        scroll->setLimit(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        layout->invalidate();
        layout->activate();
        const QSize over = (layout->totalMinimumSize() - room).expandedTo(QSize(0, 0));
        if (over.width() > 0 || over.height() > 0) {
            scroll->setLimit((scroll->minimumSizeHint() - over).expandedTo(QSize(160, 120)));
            layout->invalidate();
            layout->activate();
        }
    }
    const QSize wished = window->minimumSize();
    if (wished.width() > room.width() || wished.height() > room.height())
        window->setMinimumSize(fitSize(wished, room));
    const QSize size = fitSize(window->size(), room);
    if (size != window->size())
        window->resize(size);
    const QPoint corner = placeInArea(frame.topLeft(), size + chrome, area);
    if (corner != frame.topLeft())
        window->move(corner);
}

namespace {
class TOnScreenFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // calculator windows fit themselves, with a scrolling page
            // (a window's type, not its flags: every window's flags hold the
            // bit of Qt::Window that Qt::Popup holds too)
            if (w->isWindow() && !w->inherits("quorvant::TCalcForm") &&
                w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
                fitWindowInArea(w, availableArea(w));
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void keepWindowsOnScreen(QApplication& app) {
    app.installEventFilter(new TOnScreenFilter(&app));
}

} // namespace quorvant
