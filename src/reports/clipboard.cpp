#include "reports/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace quorvant {

void putOnClipboard(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(text));
}

} // namespace quorvant
