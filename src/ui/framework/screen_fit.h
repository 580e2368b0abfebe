#pragma once

#include <QPoint>
#include <QRect>
#include <QScrollArea>
#include <QSize>

class QApplication;

namespace quorvant {

// What a window's title bar and borders take beyond its client area when the
// window manager has not told yet.
inline constexpr QSize FrameAllowance{16, 40};

// A size no larger than the room, in each direction on its own.
QSize fitSize(const QSize& wanted, const QSize& room);
// The corner of a frame of `frame` size at `wanted`, moved the least so that
// the frame lies in `area` (its left and top edges first when it is larger).
QPoint placeInArea(const QPoint& wanted, const QSize& frame, const QRect& area);
// The room on the screen a window is on (or would open on at `at`).
QRect availableArea(const QWidget* window);

// A scroll area that asks for its page's own size, and for its page's
// minimum only up to a limit: a window larger than the screen scrolls
// instead of leaving its buttons off the screen.
class TFitScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit TFitScrollArea(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The largest minimum the area asks for; no limit by default.
    void setLimit(const QSize& limit);

private:
    QSize limit_{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
};

// Keeps every window and dialog the program shows on the screen it opens on:
// one larger than the screen's room shrinks to it (down to what its layout
// needs) and moves onto it.
void keepWindowsOnScreen(QApplication& app);
// Does that for one window at once, with the room given.
void fitWindowInArea(QWidget* window, const QRect& area);

} // namespace quorvant
