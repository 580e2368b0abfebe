#include "ui/framework/date_edit.h"

#include <QKeyEvent>

namespace quorvant {

namespace {

bool isSeparator(const QString& text) {
    return text == "/" || text == "-" || text == "." || text == " ";
}

} // namespace

TDateEdit::TDateEdit(QWidget* parent) : QDateEdit(parent) {}

void TDateEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (isSeparator(text) && movedOnByItself_) {
        movedOnByItself_ = false;
        event->accept();
        return;
    }
    const int section = currentSectionIndex();
    QDateEdit::keyPressEvent(event);
    movedOnByItself_ = text.size() == 1 && text[0].isDigit() && currentSectionIndex() != section;
}

void TDateEdit::focusInEvent(QFocusEvent* event) {
    movedOnByItself_ = false;
    QDateEdit::focusInEvent(event);
}

} // namespace quorvant
