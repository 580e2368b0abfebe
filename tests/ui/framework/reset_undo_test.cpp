#include "shell_fixture.h"

#include "ui/amortization/amort_simple_window.h"
#include "ui/calculators/calculator_windows.h"
#include "ui/framework/launcher.h"
#include "ui/framework/numeric_edit.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

using namespace quorvant;
using namespace quorvant::test;

// Undo undoes every change since the last Calc: a Reset too, once or twice.
TEST_F(ShellTest, UndoAfterResetBringsBackTheLoan) {
    TfrmLoanCalcMain launcher(session());
    TCalcForm* w = launcher.OpenCalculator("Loan Calculator");
    edit(w, "oedPV")->setText("10000");
    edit(w, "oedNumPmts")->setText("360");
    edit(w, "oedRate")->setText("6");
    edit(w, "oedPmt")->setText("0");
    w->findChild<QComboBox*>("cbxPYR")->setCurrentIndex(7); // Quarterly
    press(w, "btnCalc");
    const QString payment = edit(w, "oedPmt")->text();
    const QString interest = edit(w, "oedInterest")->text();
    for (int resets : {1, 2}) {
        SCOPED_TRACE(resets);
        for (int i = 0; i < resets; ++i)
            press(w, "btnReset");
        EXPECT_EQ(edit(w, "oedPV")->value(), 0);
        press(w, "btnUndo");
        EXPECT_EQ(edit(w, "oedPV")->value(), 10000);
        EXPECT_EQ(edit(w, "oedNumPmts")->value(), 360);
        EXPECT_EQ(edit(w, "oedRate")->value(), 6);
        EXPECT_EQ(edit(w, "oedPmt")->text(), payment);
        EXPECT_EQ(edit(w, "oedInterest")->text(), interest);
        EXPECT_EQ(w->findChild<QComboBox*>("cbxPYR")->currentIndex(), 7);
    }
    // a Calc after the Reset makes the reset values the ones Undo returns to
    press(w, "btnReset");
    edit(w, "oedPV")->setText("5000");
    edit(w, "oedNumPmts")->setText("12");
    edit(w, "oedRate")->setText("12");
    press(w, "btnCalc");
    edit(w, "oedPV")->setText("7");
    press(w, "btnUndo");
    EXPECT_EQ(edit(w, "oedPV")->value(), 5000);
    w->close();
}

TEST_F(ShellTest, UndoAfterResetBringsBackTheScheduleLoanAndResetKeepsQuickSave) {
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(TbufSimpleAmort::KindCaption));
    edit(w, "oedPV")->setText("1200");
    edit(w, "oedNumPmts")->setText("12");
    edit(w, "oedRate")->setText("6");
    w->findChild<QDateEdit*>("oedOrgDate")->setDate(QDate(2004, 1, 1));
    w->findChild<QDateEdit*>("oedFirstPmtDate")->setDate(QDate(2004, 2, 1));
    ModalAnswer errors; // a failed Calc would show its message
    press(w, "btnCalc");
    ASSERT_TRUE(w->scheduleShown());
    // the user saves to the database from now on
    w->askOkCancel = [](const QString&) { return true; };
    w->action("mnuQuickSaveLoad")->trigger();
    ASSERT_FALSE(w->action("mnuQuickSaveLoad")->isChecked());

    press(w, "btnReset");
    EXPECT_EQ(edit(w, "oedPV")->value(), 0);
    EXPECT_FALSE(w->action("mnuQuickSaveLoad")->isChecked());
    EXPECT_TRUE(w->action("mnuPack")->isEnabled());
    press(w, "btnUndo");
    EXPECT_EQ(edit(w, "oedPV")->value(), 1200);
    EXPECT_EQ(edit(w, "oedNumPmts")->value(), 12);
    EXPECT_EQ(edit(w, "oedRate")->value(), 6);
    EXPECT_EQ(w->findChild<QDateEdit*>("oedOrgDate")->date(), QDate(2004, 1, 1));
    EXPECT_EQ(w->findChild<QDateEdit*>("oedFirstPmtDate")->date(), QDate(2004, 2, 1));
    EXPECT_FALSE(w->action("mnuQuickSaveLoad")->isChecked());
    // the values are the loan's again: Calc builds its schedule
    press(w, "btnCalc");
    EXPECT_TRUE(w->scheduleShown());
    EXPECT_EQ(w->statusText(3), "Last: 12");
    EXPECT_EQ(errors.count(), 0) << errors.text().toStdString();
    w->close();
}
