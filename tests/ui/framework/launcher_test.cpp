#include "shell_fixture.h"

#include "ui/calculators/calculator_windows.h"
#include "ui/framework/help_window.h"
#include "ui/framework/launcher.h"
#include "ui/framework/main_form.h"
#include "ui/framework/numeric_edit.h"
#include "ui/framework/small_dialogs.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>

using namespace quorvant;
using namespace quorvant::test;

namespace {
const QString Loan = "Loan Calculator";
}

TEST_F(ShellTest, LoanButtonOpensTwoWindowsThenTheMaximumMessage) {
    TfrmLoanCalcMain launcher(session());
    QPushButton* button = launcher.kindButton("btnLoan");
    ASSERT_TRUE(button->isEnabled());
    button->click();
    button->click();
    auto first = launcher.kindSlots(Loan)[0];
    auto second = launcher.kindSlots(Loan)[1];
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->windowTitle(), "Loan Calculator 1");
    EXPECT_EQ(second->windowTitle(), "Loan Calculator 2");
    EXPECT_EQ(launcher.windowsMenu()->actions().size(), 2);
    {
        ModalAnswer answer;
        button->click();
        EXPECT_EQ(answer.text(), "Maximum number of this calculator displayed.");
    }
    // closing window 1 frees its slot; the next window is number 1 again
    first->close();
    QApplication::processEvents();
    EXPECT_FALSE(launcher.kindSlots(Loan)[0]);
    EXPECT_EQ(launcher.windowsMenu()->actions().size(), 1);
    button->click();
    ASSERT_TRUE(launcher.kindSlots(Loan)[0]);
    EXPECT_EQ(launcher.kindSlots(Loan)[0]->windowTitle(), "Loan Calculator 1");
    EXPECT_EQ(launcher.kindSlots(Loan)[1], second);
    // every kind the launcher offers opens
    for (const char* name : {"btnLoan", "btnAccPay", "btnBallPmt", "btnRemBal", "btnCompSimpInt",
                             "btnAmortization", "btnRefinance"})
        EXPECT_TRUE(launcher.kindButton(name)->isEnabled()) << name;
}

TEST_F(ShellTest, ButtonHintsFollowThePreference) {
    TfrmLoanCalcMain launcher(session());
    QAction* hints = launcher.preference("mnuShowButtonHints");
    EXPECT_TRUE(hints->isChecked());
    EXPECT_EQ(launcher.kindButton("btnLoan")->toolTip(),
              "Solve for any unknown\namount of loan, rate, term or payment amount.");
    hints->setChecked(false);
    EXPECT_TRUE(launcher.kindButton("btnLoan")->toolTip().isEmpty());
    EXPECT_FALSE(settings().ShowButtonHints());
    // a window opened now has no hints on its buttons
    TCalcForm* w = launcher.OpenCalculator(Loan);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->findChild<QPushButton*>("btnCalc")->toolTip().isEmpty());
    w->close();
}

TEST_F(ShellTest, LauncherPositionIsStoredOnScreen) {
    {
        TfrmLoanCalcMain launcher(session());
        launcher.show();
        launcher.move(-40, -10); // partly off the left and top edges
        launcher.close();
    }
    restartSettings();
    TStRegIniEx& store = settings();
    store.SetCurrentKey(ProductKey);
    EXPECT_EQ(store.ReadInteger("Left", 0), 1);
    EXPECT_EQ(store.ReadInteger("Top", 0), 1);
}

TEST(Gradient, BandsCoverTheHeightAndStayInRange) {
    EXPECT_TRUE(TGradientBackground::bands(0).empty());
    for (int h : {1, 7, 255, 326, 1000}) {
        const auto bands = TGradientBackground::bands(h);
        int covered = 0;
        for (const auto& b : bands) {
            EXPECT_EQ(b.top, covered);
            covered += b.height;
            EXPECT_GE(b.blue, 0);
            EXPECT_LE(b.blue, 255);
        }
        EXPECT_EQ(covered, h);
        // from near black at the top to bright blue at the bottom
        EXPECT_LE(bands.front().blue, bands.back().blue);
    }
    EXPECT_EQ(TGradientBackground::bands(1000).back().blue, 255);
}

TEST(HelpTopics, NumbersMapToPages) {
    EXPECT_EQ(THelpWindow::pageOf(125), "loan.html");
    EXPECT_EQ(THelpWindow::pageOf(98), "help_on_help.html");
    EXPECT_EQ(THelpWindow::pageOf(424242), "contents.html");
    THelpWindow::instance().showTopic(125);
    EXPECT_TRUE(THelpWindow::instance().browser()->toPlainText().contains(
        "Enter a zero '0' for the unknown value"));
    THelpWindow::instance().close();
}

TEST(StartUp, ResolutionMessageOnNarrowScreensForFiveRuns) {
    EXPECT_TRUE(TfrmMain::wantsResolutionMessage(640, 0));
    EXPECT_TRUE(TfrmMain::wantsResolutionMessage(640, 4));
    EXPECT_FALSE(TfrmMain::wantsResolutionMessage(640, 5));
    EXPECT_FALSE(TfrmMain::wantsResolutionMessage(800, 0));
    EXPECT_TRUE(
        TfrmMain::resolutionMessage().endsWith("This message will not display after 5 times."));
}

TEST(TipOfTheDay, NextTipWrapsAround) {
    const int last = static_cast<int>(TipList().size()) - 1;
    TTipDialog tip(nullptr, last);
    EXPECT_EQ(tip.tipIndex(), last);
    tip.nextTip();
    EXPECT_EQ(tip.tipIndex(), 0);
    EXPECT_EQ(TipList().size(), 18);
}

// Closing the launcher with calculators open, as the program does it (the
// launcher deletes itself on close and its end quits the program): the
// calculators close first and keep their last calculation; nothing touches
// the launcher after it is gone (the program used to crash here).
TEST_F(ShellTest, ClosingTheLauncherClosesItsCalculatorsFirst) {
    TfrmMain main(session());
    main.start();
    QPointer<TfrmLoanCalcMain> launcher = main.launcher();
    QPointer<TCalcForm> one = launcher->OpenCalculator(Loan);
    QPointer<TCalcForm> two = launcher->OpenCalculator("Remaining Balance Calculator");
    QPointer<TCalcForm> other = launcher->OpenCalculator("Accelerated Payment Calculator");
    ASSERT_TRUE(one && two && other);
    // window 1 keeps its last calculation (chosen on its options page)
    one->pageControl()->setCurrentIndex(1);
    one->findChild<QRadioButton*>("rbLastCalc")->click();
    one->pageControl()->setCurrentIndex(0);
    one->findChild<TNumericEdit*>("oedPV")->setText("12345");
    one->findChild<TNumericEdit*>("oedNumPmts")->setText("12");
    one->findChild<TNumericEdit*>("oedRate")->setText("6");
    one->btnCalcClick();
    ASSERT_GT(one->findChild<TNumericEdit*>("oedPmt")->value(), 0);
    launcher->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(launcher);
    EXPECT_FALSE(one);
    EXPECT_FALSE(two);
    EXPECT_FALSE(other);
    restartSettings();
    TfrmLoanCalcMain again(session());
    TCalcForm* w = again.OpenCalculator(Loan);
    EXPECT_EQ(w->findChild<TNumericEdit*>("oedPV")->value(), 12345);
    w->close();
}
