#include "shell/error_box.h"

#include <QApplication>
#include <QMessageBox>

#include <stdexcept>

namespace quorvant {

QString messageText(const QString& message) {
    QString text = message;
    text.replace("\r\n", "\n");
    text.replace("\n\r", "\n");
    text.replace('\r', '\n');
    return text;
}

void showErrorBox(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), messageText(message),
                    QMessageBox::Ok, parent);
    box.exec();
}

bool runCommand(QWidget* parent, const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        showErrorBox(parent, QString::fromStdString(e.what()));
    }
    return false;
}

} // namespace quorvant
