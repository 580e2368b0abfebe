#include "shell_fixture.h"

#include "ui/amortization/amort_simple_window.h"
#include "ui/calculators/calculator_windows.h"
#include "ui/calculators/refinance_window.h"
#include "ui/framework/launcher.h"
#include "ui/framework/report_setup_dialog.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStatusBar>

#include <functional>

using namespace quorvant;
using namespace quorvant::test;

namespace {

// Answers the "Report Setup" dialog with a PDF file when it shows.
void answerSetupWithFile(const QString& path) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, path] {
        if (auto* d = qobject_cast<TReportSetupDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            d->fileButton()->setChecked(true);
            d->fileEdit()->setText(path);
            d->accept();
        }
    });
    timer->start();
}

QString statusMessage(QWidget* w) {
    auto* bar = w->findChild<QStatusBar*>();
    return bar ? bar->currentMessage() : QString();
}

TcalcAmortSimple* scheduleWindow(TfrmLoanCalcMain& launcher) {
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(TbufSimpleAmort::KindCaption));
    w->findChild<QLineEdit*>("oedPV")->setText("1200");
    w->findChild<QLineEdit*>("oedNumPmts")->setText("12");
    w->findChild<QLineEdit*>("oedRate")->setText("6");
    w->findChild<QDateEdit*>("oedOrgDate")->setDate(QDate(2004, 1, 1));
    w->findChild<QDateEdit*>("oedFirstPmtDate")->setDate(QDate(2004, 2, 1));
    w->btnCalcClick();
    return w;
}

} // namespace

// A name typed without an extension gets the file's own; a name with one
// keeps it. Each save says in the status strip which file it wrote.
TEST_F(ShellTest, SavedFilesGetTheirExtensionAndAreConfirmed) {
    TfrmLoanCalcMain launcher(session());
    TcalcAmortSimple* w = scheduleWindow(launcher);
    ASSERT_TRUE(w->scheduleShown());
    ModalAnswer errors;
    struct Save {
        const char* typed;
        const char* written;
        std::function<void(const QString&)> save;
    };
    const Save saves[] = {
        {"sched30", "sched30.csv",
         [w](const QString& path) {
             w->chooseFile = [path](bool, const QString&, const QString&) { return path; };
             w->action("mnuExportCsv")->trigger();
         }},
        {"sched30.txt", "sched30.txt",
         [w](const QString& path) {
             w->chooseFile = [path](bool, const QString&, const QString&) { return path; };
             w->action("mnuExportCsv")->trigger();
         }},
        {"accel_report", "accel_report.pdf",
         [w](const QString& path) {
             w->askLoanDetails = [](TScheduleRecord&) { return false; };
             answerSetupWithFile(path);
             w->btnPrintClick();
         }},
        {"preview", "preview.pdf",
         [w](const QString& path) {
             answerSetupWithFile(path);
             w->printPreview();
         }},
        {"loan", "loan.amo",
         [w](const QString& path) {
             w->askLoanDetails = [](TScheduleRecord&) { return false; };
             w->chooseFile = [path](bool, const QString&, const QString&) { return path; };
             w->btnSaveClick();
         }},
    };
    for (const Save& s : saves) {
        SCOPED_TRACE(s.typed);
        s.save(dir.filePath(s.typed));
        const QString written = dir.filePath(s.written);
        EXPECT_TRUE(QFile::exists(written));
        if (QString(s.typed) != s.written) {
            EXPECT_FALSE(QFile::exists(dir.filePath(s.typed)));
        }
        EXPECT_EQ(statusMessage(w), "Saved " + QDir::toNativeSeparators(written));
    }
    EXPECT_EQ(errors.count(), 0) << errors.text().toStdString();
    w->close();
}

TEST_F(ShellTest, SaveAsPdfAndARefinanceAnalysisAreConfirmed) {
    TfrmLoanCalcMain launcher(session());
    TCalcForm* loan = launcher.OpenCalculator(TbufLoan::KindCaption);
    const QString pdf = dir.filePath("loan.pdf");
    ASSERT_TRUE(loan->saveAsPdfTo(pdf));
    EXPECT_EQ(statusMessage(loan), "Saved " + QDir::toNativeSeparators(pdf));
    loan->close();

    launcher.OpenCalculator(TbufRefinance::KindCaption);
    auto* refinance =
        static_cast<TadvRefinance*>(launcher.kindSlots(TbufRefinance::KindCaption)[0].data());
    const QString file = dir.filePath("analysis.ref");
    refinance->saveAnalysis(file);
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(statusMessage(refinance), "Saved " + QDir::toNativeSeparators(file));
    refinance->close();
}
