// Behaviour every calculator window shares: Enter, stale results, Undo.
#include "shell_fixture.h"

#include "ui/calculators/calculator_windows.h"
#include "ui/framework/help_window.h"
#include "ui/framework/launcher.h"
#include "ui/framework/numeric_edit.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

using namespace quorvant;
using namespace quorvant::test;

namespace {

const QString Loan = "Loan Calculator";

// Types into a field as the user does: the text, then the edit signal.
void userTypes(QWidget* w, const char* name, const QString& text) {
    auto* e = edit(w, name);
    e->setText(text);
    emit e->textEdited(text);
}

void typeLoan(QWidget* w, const char* pv, const char* n, const char* rate, const char* pmt) {
    userTypes(w, "oedPV", pv);
    userTypes(w, "oedNumPmts", n);
    userTypes(w, "oedRate", rate);
    userTypes(w, "oedPmt", pmt);
}

void pressEnterOn(QWidget* target) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

QColor markerColour(QWidget* w) {
    return w->findChild<QLabel*>("lAsteriskPmt")->palette().color(QPalette::WindowText);
}

} // namespace

// Enter on a focused button presses that button, not Calc; in a field it calculates.
TEST_F(ShellTest, EnterPressesTheFocusedButtonAndCalculatesFromAField) {
    TfrmLoanCalcMain launcher(session());
    TCalcForm* w = launcher.OpenCalculator(Loan);
    typeLoan(w, "0", "360", "6", "0"); // two unknowns: Calc would fail
    QGuiApplication::clipboard()->clear();
    ModalAnswer answer;
    auto* copy = w->findChild<QPushButton*>("btnCopy");
    copy->setFocus();
    pressEnterOn(copy);
    EXPECT_EQ(answer.count(), 0) << answer.text().toStdString();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("Loan Calculator 1"));

    userTypes(w, "oedPV", "10000");
    edit(w, "oedRate")->setFocus();
    pressEnterOn(edit(w, "oedRate"));
    EXPECT_EQ(edit(w, "oedPmt")->text(), "$59.96");
    w->close();
}

// An edit makes the shown results stale (greyed, marker red); Undo brings
// back the last calculation. A failed Calc keeps the typed inputs, shows the
// results as stale, and Undo returns to the last successful calculation.
TEST_F(ShellTest, StaleResultsAndUndoAfterAFailedCalc) {
    TfrmLoanCalcMain launcher(session());
    TCalcForm* w = launcher.OpenCalculator(Loan);
    QWidget* interest = w->findChild<QWidget*>("oedInterest");
    ASSERT_TRUE(interest);
    typeLoan(w, "10000", "360", "6", "0");
    w->findChild<QPushButton*>("btnCalc")->click();
    EXPECT_TRUE(interest->isEnabled());
    EXPECT_EQ(markerColour(w), TCalcForm::markerColour(true));

    userTypes(w, "oedPV", "20000");
    EXPECT_FALSE(interest->isEnabled());
    EXPECT_EQ(markerColour(w), TCalcForm::markerColour(false));
    w->findChild<QPushButton*>("btnUndo")->click();
    EXPECT_TRUE(interest->isEnabled());
    EXPECT_EQ(edit(w, "oedPV")->value(), 10000);
    EXPECT_EQ(markerColour(w), TCalcForm::markerColour(true));

    typeLoan(w, "0", "360", "6", "0");
    {
        ModalAnswer answer;
        w->findChild<QPushButton*>("btnCalc")->click();
        EXPECT_EQ(answer.text(), "Too many unknowns. Enter only one Zero value.");
    }
    EXPECT_EQ(edit(w, "oedPV")->value(), 0); // the typed inputs stay
    EXPECT_FALSE(interest->isEnabled());
    w->findChild<QPushButton*>("btnUndo")->click();
    EXPECT_EQ(edit(w, "oedPV")->value(), 10000);
    EXPECT_EQ(edit(w, "oedPmt")->text(), "$59.96");
    EXPECT_TRUE(interest->isEnabled());
    w->close();
}

// Preview and PDF are reachable from every window, with or without a
// printer.
TEST_F(ShellTest, PreviewAndPdfWithoutAPrinter) {
    TfrmLoanCalcMain launcher(session());
    TCalcForm* w = launcher.OpenCalculator(Loan);
    typeLoan(w, "10000", "360", "6", "0");
    w->findChild<QPushButton*>("btnCalc")->click();
    EXPECT_TRUE(w->findChild<QAction*>("mnuPrintPreview"));
    EXPECT_TRUE(w->findChild<QAction*>("mnuSaveAsPdf"));

    const QString pdf = dir.filePath("loan.pdf");
    ASSERT_TRUE(w->saveAsPdfTo(pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    w->close();
}

// With no printer, Print opens the report set-up instead of an error.
TEST_F(ShellTest, PrintWithoutAPrinterOpensTheReportSetup) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a printer ("
                     << QPrinterInfo::availablePrinterNames().join(", ").toStdString()
                     << "): Print goes to it instead of the Report Setup";
    TfrmLoanCalcMain launcher(session());
    TCalcForm* w = launcher.OpenCalculator(Loan);
    typeLoan(w, "10000", "360", "6", "0");
    w->findChild<QPushButton*>("btnCalc")->click();
    {
        QString seen;
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seen = modal->windowTitle();
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
            }
        });
        timer.start();
        w->findChild<QPushButton*>("btnPrint")->click();
        EXPECT_EQ(seen, "Report Setup");
    }
    w->close();
}

// Help opened from a modal dialog can be used while the dialog is open, and
// Enter in its search box runs the search rather than showing the contents.
TEST_F(ShellTest, HelpWorksFromAModalDialogAndSearchesOnEnter) {
    QDialog dialog;
    QWidget* helpParent = reinterpret_cast<QWidget*>(1);
    QTimer::singleShot(50, [&] {
        showHelp(HelpTopic::Contents);
        helpParent = THelpWindow::instance().parentWidget();
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(helpParent, &dialog); // in the dialog's family: not blocked by it

    THelpWindow& help = THelpWindow::instance(); // still there, or made again
    help.searchBox()->setText("balloon");
    pressEnterOn(help.searchBox());
    EXPECT_TRUE(help.browser()->toPlainText().startsWith("Topics containing"))
        << help.browser()->toPlainText().left(80).toStdString();
    help.close();
}
