#include "shell_fixture.h"

#include "ui/calculators/calculator_windows.h"
#include "ui/framework/launcher.h"
#include "ui/framework/numeric_edit.h"

#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace quorvant;
using namespace quorvant::test;

namespace {

// Types a loan into the window's fields, as the user would.
void type(QWidget* w, double pv, int n, double rate, double pmt) {
    edit(w, "oedPV")->setText(QString::number(pv));
    edit(w, "oedNumPmts")->setText(QString::number(n));
    edit(w, "oedRate")->setText(QString::number(rate));
    edit(w, "oedPmt")->setText(QString::number(pmt));
}

const QString Loan = "Loan Calculator";

} // namespace

TEST_F(ShellTest, CalcSolvesMarksAndCopies) {
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcLoan*>(launcher.OpenCalculator(Loan));
    ASSERT_TRUE(w);
    type(w, 10000, 360, 6, 0);
    press(w, "btnCalc");
    EXPECT_EQ(edit(w, "oedPmt")->text(), "$59.96");
    EXPECT_EQ(edit(w, "oedInterest")->text(), "$11,580.73");
    auto* marker = w->findChild<QLabel*>("lAsteriskPmt");
    EXPECT_FALSE(marker->isHidden());
    EXPECT_TRUE(w->findChild<QLabel*>("lAsteriskPV")->isHidden());
    EXPECT_EQ(marker->palette().color(QPalette::WindowText), TCalcForm::markerColour(true));
    EXPECT_TRUE(w->calculated());

    press(w, "btnCopy");
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith("Loan Calculator 1\r\n\r\nAmount of Loan?:               "
                                "$10,000.00\r\n"))
        << text.toStdString();
    w->close();
}

TEST_F(ShellTest, ErrorInCalcShowsTheMessageAndKeepsTheInputs) {
    TfrmLoanCalcMain launcher(session());
    TCalcForm* w = launcher.OpenCalculator(Loan);
    type(w, 0, 360, 6, 0);
    ModalAnswer answer;
    press(w, "btnCalc");
    EXPECT_EQ(answer.text(), "Too many unknowns. Enter only one Zero value.");
    EXPECT_EQ(edit(w, "oedPV")->value(), 0);
    EXPECT_EQ(edit(w, "oedNumPmts")->value(), 360);
    EXPECT_EQ(edit(w, "oedRate")->value(), 6);
    EXPECT_FALSE(w->calculated());
    EXPECT_TRUE(w->findChild<QLabel*>("lAsteriskPmt")->isHidden());
    w->close();
}

TEST_F(ShellTest, UndoRestoresTheCalculatedRecord) {
    TfrmLoanCalcMain launcher(session());
    TCalcForm* w = launcher.OpenCalculator(Loan);
    type(w, 10000, 360, 6, 0);
    press(w, "btnCalc");
    edit(w, "oedPmt")->setText("123.45");
    edit(w, "oedNumPmts")->setText("12");
    press(w, "btnUndo");
    EXPECT_EQ(edit(w, "oedPmt")->value(), 59.96);
    EXPECT_EQ(edit(w, "oedNumPmts")->value(), 360);
    w->close();
}

TEST_F(ShellTest, SecondWindowStartsFromTheLatestCalculation) {
    TfrmLoanCalcMain launcher(session());
    TCalcForm* first = launcher.OpenCalculator(Loan);
    type(first, 25000, 60, 7.5, 0);
    first->findChild<QComboBox*>("cbxPYR")->setCurrentIndex(7); // Quarterly
    press(first, "btnCalc");
    const QString payment = edit(first, "oedPmt")->text();
    TCalcForm* second = launcher.OpenCalculator(Loan);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->windowTitle(), "Loan Calculator 2");
    EXPECT_EQ(edit(second, "oedPV")->value(), 25000);
    EXPECT_EQ(edit(second, "oedPmt")->text(), payment);
    EXPECT_EQ(second->findChild<QComboBox*>("cbxPYR")->currentIndex(), 7);
    // once the first closes, a new window goes back to its Options choice
    first->close();
    second->close();
    QApplication::processEvents();
    TCalcForm* third = launcher.OpenCalculator(Loan);
    EXPECT_EQ(edit(third, "oedPV")->value(), 25000); // the last calculation, written on close
    third->close();
}

TEST_F(ShellTest, LeavingTheOptionsPageWritesTheDefaultsAtOnce) {
    TfrmLoanCalcMain launcher(session());
    TCalcForm* w = launcher.OpenCalculator(Loan);
    QTabWidget* pages = w->pageControl();
    pages->setCurrentIndex(1);
    // a fresh installation: Monthly, Monthly, Arrears, Normal and a rate of 0
    EXPECT_EQ(w->findChild<QComboBox*>("cbxDefaultPYR")->currentText(), "Monthly");
    EXPECT_EQ(w->findChild<QComboBox*>("cbxDefaultCmpPYR")->currentText(), "Monthly");
    EXPECT_EQ(w->findChild<QComboBox*>("cbxDefaultPmtMthd")->currentText(), "Arrears");
    EXPECT_EQ(w->findChild<QComboBox*>("cbxDefaultAmortMthd")->currentText(), "Normal");
    // the Local Defaults are enabled only with Defaults and Local
    EXPECT_FALSE(w->findChild<QComboBox*>("cbxDefaultPYR")->isEnabled());
    w->findChild<QRadioButton*>("rbDefaults")->click();
    w->findChild<QRadioButton*>("rbLocal")->click();
    EXPECT_TRUE(w->findChild<QComboBox*>("cbxDefaultPYR")->isEnabled());
    w->findChild<QComboBox*>("cbxDefaultPYR")->setCurrentIndex(1); // Weekly
    edit(w, "oedDefaultRate")->setText("7.25");
    pages->setCurrentIndex(0);

    TStRegIniEx& store = settings();
    store.SetCurrentKey(KindKey("Loan Calculator"));
    EXPECT_EQ(store.ReadInteger("DefaultPayme&nt Period?:", -1), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(store.ReadFloat("DefaultAnnual &Rate? (%):", 0)), 7.25f);
    EXPECT_TRUE(store.ReadBoolean("DefaultDefaults", false));
    EXPECT_TRUE(store.ReadBoolean("DefaultLocal", false));
    EXPECT_FALSE(store.ReadBoolean("DefaultLast entered calculation", true));

    // Reset then loads the local defaults
    press(w, "btnReset");
    EXPECT_EQ(w->findChild<QComboBox*>("cbxPYR")->currentIndex(), 1);
    EXPECT_EQ(edit(w, "oedRate")->value(), 7.25);
    w->close();
}

TEST_F(ShellTest, LastCalculationAndPositionComeBackAtTheNextStart) {
    {
        TfrmLoanCalcMain launcher(session());
        TCalcForm* w = launcher.OpenCalculator(Loan);
        type(w, 5000, 24, 9, 0);
        w->findChild<QComboBox*>("cbxAmortMthd")->setCurrentIndex(2); // Fixed Principal
        press(w, "btnCalc");
        w->move(130, 140);
        w->close();
    }
    restartSettings();
    TStRegIniEx& store = settings();
    store.SetCurrentKey(KindKey("Loan Calculator"));
    EXPECT_EQ(store.ReadFloat("&Amount of Loan?:", 0), 5000);
    EXPECT_EQ(store.ReadInteger("Amorti&zing Method?:", 0), 2);
    EXPECT_EQ(store.ReadInteger("Run times", 0), 1);
    store.SetCurrentKey(WindowKey("Loan Calculator", 1));
    EXPECT_EQ(store.ReadInteger("Left", 0), 130);

    TfrmLoanCalcMain launcher(session());
    TCalcForm* w = launcher.OpenCalculator(Loan);
    EXPECT_EQ(edit(w, "oedPV")->value(), 5000);
    EXPECT_EQ(edit(w, "oedNumPmts")->value(), 24);
    EXPECT_EQ(w->findChild<QComboBox*>("cbxAmortMthd")->currentText(), "Fixed Principal");
    EXPECT_EQ(w->x(), 130);
    EXPECT_EQ(w->y(), 140);
    w->close();
}

TEST_F(ShellTest, CountFieldRefusesMoreThanTheRecordHolds) {
    TfrmLoanCalcMain launcher(session());
    TCalcForm* w = launcher.OpenCalculator(Loan);
    type(w, 10000, 40000, 6, 0);
    ModalAnswer answer;
    press(w, "btnCalc");
    EXPECT_EQ(answer.text(), "Total Periods? (#): can't be more than 32,767.");
    w->close();
}

TEST(TNumericEdit, MasksShapeTextAndValue) {
    TNumericEdit money(TNumericEdit::Kind::Money, TNumberFormat::us());
    money.setValue(1234567.891);
    EXPECT_EQ(money.text(), "$1,234,567.89");
    EXPECT_EQ(money.value(), 1234567.89);
    TNumericEdit rate(TNumericEdit::Kind::Rate, TNumberFormat::us());
    rate.setValue(6.5);
    EXPECT_EQ(rate.text(), "6.5000");
    TNumericEdit count(TNumericEdit::Kind::Count, TNumberFormat::us());
    count.setValue(1560);
    EXPECT_EQ(count.text(), "1,560");
    // the mask limits what can be typed: 2 integer digits and 4 decimals for a rate
    int pos = 0;
    QString typed = "123.5";
    EXPECT_EQ(rate.validator()->validate(typed, pos), QValidator::Invalid);
    typed = "12.12345";
    EXPECT_EQ(rate.validator()->validate(typed, pos), QValidator::Invalid);
    typed = "12.1234";
    EXPECT_EQ(rate.validator()->validate(typed, pos), QValidator::Acceptable);
    typed = "$10,000.5";
    EXPECT_EQ(money.validator()->validate(typed, pos), QValidator::Acceptable);
    typed = "10a";
    EXPECT_EQ(money.validator()->validate(typed, pos), QValidator::Invalid);
    // a locale mask: 8 integer digits
    money.setMask("##,###,###.##CC");
    EXPECT_EQ(money.integerDigits(), 8);
}

TEST_F(ShellTest, TabWalksTheFieldsInPageOrderThenTheButtons) {
    TfrmLoanCalcMain launcher(session());
    TCalcForm* w = launcher.OpenCalculator(Loan);
    const char* order[] = {"oedPV",     "oedNumPmts", "oedRate",      "oedPmt",  "cbxPYR",
                           "cbxCmpPYR", "cbxPmtMthd", "cbxAmortMthd", "btnCalc", "btnReset",
                           "btnUndo",   "btnCopy",    "btnPrint",     "btnHelp", "btnClose"};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget* from = w->findChild<QWidget*>(order[i - 1]);
        ASSERT_TRUE(from) << order[i - 1];
        // the next widget Tab can reach
        QWidget* next = from->nextInFocusChain();
        while (next != from && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisibleTo(w) ||
                                !next->isEnabled()))
            next = next->nextInFocusChain();
        EXPECT_EQ(next->objectName(), order[i]) << order[i - 1];
    }
    w->close();
}
