#include "shell_fixture.h"
#include "support/help_pages.h"

#include "ui/calculators/calculator_windows.h"
#include "ui/framework/help_window.h"
#include "ui/framework/launcher.h"
#include "ui/framework/numeric_edit.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>
#include <utility>
#include <vector>

using namespace quorvant;
using namespace quorvant::test;

namespace {

// Types into a field as the user does: the text and its edit signal.
void type(QWidget* w, const char* name, const QString& text) {
    auto* e = w->findChild<QLineEdit*>(name);
    ASSERT_TRUE(e) << name;
    e->setText(text);
    emit e->textEdited(text);
}
void choose(QWidget* w, const char* name, int index) {
    w->findChild<QComboBox*>(name)->setCurrentIndex(index);
}

// One calculator kind: how to open it, a calculation with its known result
// (the worked examples of the buffer tests), and a calculation that fails.
struct Kind {
    const char* caption;
    const char* button;
    std::vector<std::pair<const char*, QString>> inputs;
    std::vector<std::pair<const char*, QString>> results;
    std::function<void(QWidget*)> breakIt; // makes the inputs fail
    QString message;                       // ... with a message starting so
    const char* storedName; // a floating value of the last calculation the failure left alone
    double storedValue;
};

const Kind kinds[] = {
    {"Accelerated Payment Calculator",
     "btnAccPay",
     {{"oedPV", "10000"},
      {"oedNumPmts", "12"},
      {"oedRate", "12"},
      {"oedIncAfter", "1"},
      {"oedExtraPd", "100"}},
     {{"oedNewNumPmts", "11"}, {"oedIntSaved", "$65.49"}},
     [](QWidget* w) { choose(w, "cbxCmpPYR", 0); }, // Continuous
     "Internal Error - compounding period equals 0.",
     "E&xtra Amount Paid?:",
     100},
    {"Balloon Payment Calculator",
     "btnBallPmt",
     {{"oedPV", "10000"}, {"oedRate", "12"}, {"oedPeriodDue", "24"}, {"oedPmt", "200"}},
     {}, // the balloon: see BalloonMarkerTurnsRedOnEdit
     [](QWidget* w) {
         type(w, "oedFV", "0");
         type(w, "oedPeriodDue", "0");
     },
     "No unknowns. Enter '0' for unknown.",
     "&Amount of Loan?:",
     10000},
    {"Remaining Balance Calculator",
     "btnRemBal",
     {{"oedPV", "10000"}, {"oedNumPmts", "360"}, {"oedRate", "6"}, {"oedBalAfter", "360"}},
     {{"oedPmt", "$59.96"}, {"oedFV", "$0.00"}},
     [](QWidget* w) { type(w, "oedBalAfter", "0"); },
     "Total periods must be greater than remaining balance period",
     "&Amount of Loan?:",
     10000},
    {"Compound/Simple Interest Calculator",
     "btnCompSimpInt",
     {{"oedPV", "1000"}, {"oedNumDays", "365"}, {"oedRate", "10"}},
     {{"oedFV", "$1,100.00"},
      {"oedInterest", "$100.00"},
      {"oedAPY", "10.0000"},
      {"oedDailyRate", "0.027397"}},
     [](QWidget* w) { type(w, "oedPV", "0"); },
     "PV or Amount can't be zero.",
     "Annual &Rate? (%):",
     10},
};

void fill(QWidget* w, const Kind& k) {
    for (const auto& [name, text] : k.inputs)
        type(w, name, text);
    if (k.caption == std::string("Compound/Simple Interest Calculator")) {
        choose(w, "cbxCmpPYR", 11);   // Simple
        choose(w, "cbxRateBasis", 1); // Actual/365
    }
}

} // namespace

TEST_F(ShellTest, EachCalculatorOpensFromTheLauncherAndCalculates) {
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.caption);
        TfrmLoanCalcMain launcher(session());
        QPushButton* button = launcher.kindButton(k.button);
        ASSERT_TRUE(button->isEnabled());
        button->click();
        button->click();
        TCalcForm* w = launcher.kindSlots(k.caption)[0];
        ASSERT_TRUE(w && launcher.kindSlots(k.caption)[1]);
        EXPECT_EQ(launcher.windowsMenu()->actions().size(), 2);
        EXPECT_EQ(launcher.kindSlots(k.caption)[1]->windowTitle(), QString(k.caption) + " 2");
        launcher.kindSlots(k.caption)[1]->close();

        fill(w, k);
        press(w, "btnCalc");
        for (const auto& [name, text] : k.results)
            EXPECT_EQ(edit(w, name)->text(), text) << name;

        // Undo shows the calculated record again
        const auto& [firstInput, firstText] = *k.inputs.begin();
        type(w, firstInput, "1");
        press(w, "btnUndo");
        EXPECT_EQ(edit(w, firstInput)->value(), firstText.toDouble()) << firstInput;

        // a failing Calc shows its message and keeps what was typed
        const QString results =
            edit(w, k.results.empty() ? "oedInterest" : k.results.begin()->first)->text();
        k.breakIt(w);
        const double typed = edit(w, firstInput)->value();
        {
            ModalAnswer answer;
            press(w, "btnCalc");
            EXPECT_EQ(answer.count(), 1);
            EXPECT_TRUE(answer.text().startsWith(k.message)) << answer.text().toStdString();
        }
        EXPECT_EQ(edit(w, firstInput)->value(), typed);
        EXPECT_EQ(edit(w, k.results.empty() ? "oedInterest" : k.results.begin()->first)->text(),
                  results);
        press(w, "btnUndo"); // back to the calculated record, then close
        w->close();
        TStRegIniEx& store = settings();
        store.SetCurrentKey(KindKey(k.caption));
        EXPECT_EQ(store.ReadFloat(k.storedName, 0), k.storedValue);
    }
}

TEST_F(ShellTest, EachCalculatorRestoresItsLastCalculationAndWritesItsOptions) {
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.caption);
        {
            TfrmLoanCalcMain launcher(session());
            TCalcForm* w = launcher.OpenCalculator(k.caption);
            fill(w, k);
            press(w, "btnCalc");
            // the Options page: Defaults, Local, a rate of 7.25 written on leaving it
            w->pageControl()->setCurrentIndex(1);
            w->findChild<QRadioButton*>("rbDefaults")->click();
            w->findChild<QRadioButton*>("rbLocal")->click();
            edit(w, "oedDefaultRate")->setText("7.25");
            w->pageControl()->setCurrentIndex(0);
            TStRegIniEx& store = settings();
            store.SetCurrentKey(KindKey(k.caption));
            EXPECT_FLOAT_EQ(static_cast<float>(store.ReadFloat("DefaultAnnual &Rate? (%):", 0)),
                            7.25f);
            EXPECT_TRUE(store.ReadBoolean("DefaultLocal", false));
            // back to the last calculation, so that closing writes it
            w->pageControl()->setCurrentIndex(1);
            w->findChild<QRadioButton*>("rbLastCalc")->click();
            w->pageControl()->setCurrentIndex(0);
            w->close();
        }
        restartSettings();
        TfrmLoanCalcMain launcher(session());
        TCalcForm* w = launcher.OpenCalculator(k.caption);
        for (const auto& [name, text] : k.inputs)
            EXPECT_EQ(edit(w, name)->value(), text.toDouble()) << name;
        w->close();
    }
}

TEST_F(ShellTest, BalloonMarkerTurnsRedOnEdit) {
    TfrmLoanCalcMain launcher(session());
    TCalcForm* w = launcher.OpenCalculator("Balloon Payment Calculator");
    fill(w, kinds[1]);
    press(w, "btnCalc");
    auto* marker = w->findChild<QLabel*>("lAsteriskFV");
    EXPECT_FALSE(marker->isHidden());
    EXPECT_TRUE(w->findChild<QLabel*>("lAsteriskPV")->isHidden());
    EXPECT_EQ(marker->palette().color(QPalette::WindowText), TCalcForm::markerColour(true));
    type(w, "oedPV", "9000");
    EXPECT_FALSE(marker->isHidden());
    EXPECT_EQ(marker->palette().color(QPalette::WindowText), TCalcForm::markerColour(false));
    w->close();
}

TEST_F(ShellTest, InterestDaysAndDatesFollowEachOther) {
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcInterest*>(launcher.OpenCalculator(TbufInterest::KindCaption));
    auto* start = w->findChild<QDateEdit*>("oedStartDate");
    auto* end = w->findChild<QDateEdit*>("oedEndDate");
    auto* endDay = w->findChild<QLineEdit*>("EndDay");
    ASSERT_TRUE(start && end && endDay);
    EXPECT_EQ(endDay->focusPolicy(), Qt::NoFocus);

    start->setDate(QDate(2004, 1, 1));
    emit start->editingFinished();
    // 90 days from 1 January 2004 (a leap year): 31 March, a Wednesday
    type(w, "oedNumDays", "90");
    EXPECT_EQ(end->date(), QDate(2004, 3, 31));
    EXPECT_EQ(endDay->text(), QLocale().dayName(3));
    // a negative count moves the start date back from the end date
    type(w, "oedNumDays", "-10");
    EXPECT_EQ(start->date(), QDate(2004, 3, 21));
    EXPECT_EQ(end->date(), QDate(2004, 3, 31));
    // leaving a date gives the days between the two, negative when the end comes first
    end->setDate(QDate(2004, 3, 1));
    emit end->editingFinished();
    EXPECT_EQ(edit(w, "oedNumDays")->value(), -20);
    EXPECT_EQ(start->date(), QDate(2004, 3, 21)); // the count written back moves nothing
    // 0 days changes nothing
    type(w, "oedNumDays", "0");
    EXPECT_EQ(start->date(), QDate(2004, 3, 21));
    EXPECT_EQ(end->date(), QDate(2004, 3, 1));
    w->close();
}

TEST_F(ShellTest, EveryFieldOfTheNewCalculatorsHasItsHelpTopic) {
    TfrmLoanCalcMain launcher(session());
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.caption);
        TCalcForm* w = launcher.OpenCalculator(k.caption);
        for (const auto& f : w->fields()) {
            if (f.kind == FieldKind::Result)
                continue;
            test::expectHelpPageOf(f.control->property("helpTopic").toInt(),
                                   f.control->objectName().toStdString());
        }
        w->close();
    }
    EXPECT_EQ(THelpWindow::pageOf(TbufInterest::HelpTopic), "interest.html");
    EXPECT_EQ(THelpWindow::pageOf(92), "balloon.html");
}
