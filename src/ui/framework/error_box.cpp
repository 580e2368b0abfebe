#include "ui/framework/error_box.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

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
    // wide enough for its whole title: a short message would cut it off
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int titleWidth = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160;
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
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
