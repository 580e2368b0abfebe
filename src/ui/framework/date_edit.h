#pragma once

#include <QDateEdit>

namespace quorvant {

// A date field that takes a date as people type it: "01/15/2027" gives
// that date. A date field moves on to the next part of the date by itself
// once a part is full ("01" fills the month), so the separator typed after
// it would otherwise skip the day as well and leave another date; here a
// separator typed right after such a move is taken as the move already made.
// A separator typed after a part that is not full ("1/") still moves on.
class TDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TDateEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool movedOnByItself_ = false;
};

} // namespace quorvant
