#include "ui/framework/main_form.h"

#include "storage/settings_store.h"
#include "ui/framework/launcher.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

namespace quorvant {

TfrmMain::TfrmMain(TSession& session, QObject* parent)
    : QObject(parent), session_(session), store_(session.Settings()) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && wantsResolutionMessage(screen->size().width(), store_.RunTimes()))
        QMessageBox::information(nullptr, QApplication::applicationName(), resolutionMessage());
    launcher_ = new TfrmLoanCalcMain(session_);
    launcher_->setAttribute(Qt::WA_DeleteOnClose);
    connect(launcher_, &QObject::destroyed, qApp, &QCoreApplication::quit);
}

TfrmMain::~TfrmMain() {
    delete launcher_.data();
}

bool TfrmMain::wantsResolutionMessage(int screenWidth, int runTimes) {
    return screenWidth < 800 && runTimes < 5;
}

QString TfrmMain::resolutionMessage() {
    return QString("Your monitor is not set to a high enough resolution.\n\nPlease increase "
                   "resolution for best results.\n\nThe minimum resolution should be ") +
           "800" + " x " + "600" + "\n\n" + "This message will not display after " + "5" +
           " times.";
}

void TfrmMain::start() {
    launcher_->show();
}

} // namespace quorvant
