#include "support/help_pages.h"
#include "ui/calculators/refinance_window.h"
#include "ui/framework/help_window.h"
#include "ui/framework/launcher.h"
#include "ui/framework/numeric_edit.h"
#include "ui/framework/shell_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvant;
using namespace quorvant::test;

namespace {

const QString Refinance = "Refinance Advisor";

void type(QWidget* w, const char* name, const QString& text) {
    auto* e = w->findChild<QLineEdit*>(name);
    ASSERT_TRUE(e) << name;
    e->setText(text);
    emit e->textEdited(text);
}
QPushButton* button(QWidget* w, const char* name) {
    return w->findChild<QPushButton*>(name);
}
QString memo(QWidget* w) {
    return w->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
}

// Two loans alike but for the closing costs of 250: a loss of exactly 250.
void enterSameLoans(QWidget* w) {
    type(w, "oedSoldAfter", "10");
    type(w, "oedCurrentloanbalance", "100000");
    type(w, "oedPmtsRemaining", "360");
    type(w, "oedCurrentRate", "8");
    type(w, "oedNewPV", "100000");
    type(w, "oedNumPmts", "360");
    type(w, "oedPossibleRate", "8");
    type(w, "oedMisc", "250");
    w->findChild<QComboBox*>("cbxDeduct")->setCurrentIndex(1);
}

class RefinanceWindowTest : public ShellTest {
protected:
    TadvRefinance* open(TfrmLoanCalcMain& launcher) {
        launcher.kindButton("btnRefinance")->click();
        return static_cast<TadvRefinance*>(launcher.kindSlots(Refinance)[0].data());
    }
};

} // namespace

TEST(RefinanceFileName, ExtensionOnTheFileNameOnly) {
    const struct {
        const char* chosen;
        const char* saved;
    } cases[] = {
        {"", ""}, // a cancelled dialog stays empty
        {"/home/u/analysis", "/home/u/analysis.ref"},
        {"/home/u/my.docs/analysis", "/home/u/my.docs/analysis.ref"},
        {"/home/u/analysis.txt", "/home/u/analysis.ref"},
        {"/home/u/analysis.ref", "/home/u/analysis.ref"},
        {"/home/u/a.b.c", "/home/u/a.b.ref"},
        {"/home/u/.hidden", "/home/u/.hidden.ref"},
        {"analysis", "analysis.ref"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withFileExtension(c.chosen, "ref"), QString(c.saved)) << c.chosen;
}

TEST_F(RefinanceWindowTest, LauncherOpensTheAdvisorOnItsFirstPage) {
    TfrmLoanCalcMain launcher(session());
    ASSERT_TRUE(launcher.kindButton("btnRefinance")->isEnabled());
    TadvRefinance* w = open(launcher);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Refinance Advisor 1");
    EXPECT_EQ(launcher.windowsMenu()->actions().size(), 1);
    EXPECT_EQ(w->pageControl()->count(), 5);
    EXPECT_EQ(w->pageControl()->currentIndex(), TadvRefinance::pgGeneral);
    EXPECT_FALSE(button(w, "btnPrior")->isEnabled());
    EXPECT_TRUE(button(w, "btnNext")->isEnabled());
    EXPECT_FALSE(button(w, "btnCalc")->isVisible());
    EXPECT_EQ(button(w, "btnNext")->toolTip(), "Next step");
    EXPECT_EQ(button(w, "btnPrior")->toolTip(), "Prior step");
    // the report title has no window number
    EXPECT_EQ(w->refinanceBuffer().Title(), "Refinance Advisor");
    EXPECT_EQ(w->findChild<QLabel*>("lPoints")->text(), "Poin&ts? (%):");
    // a second window, then no more
    launcher.kindButton("btnRefinance")->click();
    EXPECT_TRUE(launcher.kindSlots(Refinance)[1]);
}

// The narrative has no caption: the question pages' caption column does
// not push it to the right, where its lines were cut off.
TEST_F(RefinanceWindowTest, TheNarrativeTakesTheResultsPagesWholeWidth) {
    TfrmLoanCalcMain launcher(session());
    TadvRefinance* w = open(launcher);
    ASSERT_TRUE(w);
    w->show();
    w->pageControl()->setCurrentIndex(TadvRefinance::pgResults);
    QApplication::processEvents();
    auto* narrative = w->findChild<QPlainTextEdit*>("Memo1");
    QWidget* box = narrative->parentWidget();
    const int left = narrative->mapTo(box, QPoint(0, 0)).x();
    const int right = box->width() - (left + narrative->width());
    EXPECT_LT(left, right + 40) << "left " << left << ", right " << right;
}

TEST_F(RefinanceWindowTest, NextWalksThePagesAndCalcShowsTheNarrative) {
    TfrmLoanCalcMain launcher(session());
    TadvRefinance* w = open(launcher);
    ASSERT_TRUE(w);
    enterSameLoans(w);
    QPushButton* next = button(w, "btnNext");
    next->click();
    EXPECT_EQ(w->pageControl()->currentIndex(), TadvRefinance::pgCurrent);
    EXPECT_EQ(next->text(), "Ne&xt");
    EXPECT_TRUE(memo(w).isEmpty());
    next->click();
    EXPECT_EQ(w->pageControl()->currentIndex(), TadvRefinance::pgPossible);
    EXPECT_EQ(next->text(), "&Calc");
    button(w, "btnPrior")->click();
    EXPECT_EQ(w->pageControl()->currentIndex(), TadvRefinance::pgCurrent);
    EXPECT_EQ(next->text(), "Ne&xt");
    next->click();
    // Enter in a field of the last question page runs the analysis
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w->findChild<QLineEdit*>("oedPossibleLender"), &enter);
    EXPECT_EQ(w->pageControl()->currentIndex(), TadvRefinance::pgResults);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_NE(memo(w).indexOf("Bottom line? Your total LOSS will be -$250.00."), -1)
        << memo(w).toStdString();

    // the Options page disables the commands that need the record
    w->showPage(TadvRefinance::pgOptions);
    for (const char* name : {"btnPrint", "btnCopy", "btnReset", "btnUndo", "btnPrior", "btnNext"})
        EXPECT_FALSE(button(w, name)->isEnabled()) << name;
    w->showPage(TadvRefinance::pgGeneral);
    EXPECT_TRUE(button(w, "btnCopy")->isEnabled());

    // a second window starts with the inputs of the first, without its narrative
    launcher.kindButton("btnRefinance")->click();
    auto* second = static_cast<TadvRefinance*>(launcher.kindSlots(Refinance)[1].data());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->findChild<TNumericEdit*>("oedMisc")->value(), 250);
    EXPECT_TRUE(memo(second).isEmpty());
}

TEST_F(RefinanceWindowTest, AnErrorKeepsTheInputsAndThePreviousNarrative) {
    TfrmLoanCalcMain launcher(session());
    TadvRefinance* w = open(launcher);
    ASSERT_TRUE(w);
    enterSameLoans(w);
    w->showPage(TadvRefinance::pgPossible);
    button(w, "btnNext")->click();
    const QString before = memo(w);
    ASSERT_FALSE(before.isEmpty());
    w->showPage(TadvRefinance::pgGeneral);
    type(w, "oedSoldAfter", "0"); // error 121
    w->showPage(TadvRefinance::pgPossible);
    {
        ModalAnswer answer;
        button(w, "btnNext")->click();
        EXPECT_EQ(answer.text(), "'Property will be sold after? (Yrs):' can't be zero.");
    }
    EXPECT_EQ(memo(w), before);
    EXPECT_EQ(w->findChild<QLineEdit*>("oedSoldAfter")->text(), "0");
    EXPECT_EQ(w->findChild<TNumericEdit*>("oedMisc")->value(), 250);
}

TEST_F(RefinanceWindowTest, SaveAndLoadThroughTheBuffer) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/analysis.ref";
    TfrmLoanCalcMain launcher(session());
    TadvRefinance* w = open(launcher);
    ASSERT_TRUE(w);
    enterSameLoans(w);
    type(w, "oedAsset", "Home");
    w->findChild<QComboBox*>("cbxPossiblePYR")->setCurrentIndex(4);
    w->saveAnalysis(file);
    EXPECT_EQ(QFileInfo(file).size(), 8662);

    type(w, "oedAsset", "Changed");
    w->findChild<QComboBox*>("cbxPossiblePYR")->setCurrentIndex(5);
    w->loadAnalysis(file);
    EXPECT_EQ(w->findChild<QLineEdit*>("oedAsset")->text(), "Home");
    EXPECT_EQ(w->findChild<QComboBox*>("cbxPossiblePYR")->currentIndex(), 4);
    EXPECT_EQ(w->findChild<TNumericEdit*>("oedMisc")->value(), 250);

    // a damaged file: the message, and the window keeps what it shows
    {
        QFile bad(dir.path() + "/bad.ref");
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(100, '\0'));
    }
    type(w, "oedAsset", "Typed");
    {
        ModalAnswer answer;
        w->loadAnalysis(dir.path() + "/bad.ref");
        EXPECT_EQ(answer.text(), "Version Mismatch");
    }
    EXPECT_EQ(w->findChild<QLineEdit*>("oedAsset")->text(), "Typed");
    EXPECT_EQ(w->refinanceBuffer().Record.Asset, "Home");
}

TEST_F(RefinanceWindowTest, EveryFieldAndButtonHasItsHelpPage) {
    TfrmLoanCalcMain launcher(session());
    TadvRefinance* w = open(launcher);
    ASSERT_TRUE(w);
    std::vector<QWidget*> controls;
    for (const auto& f : w->fields())
        if (f.kind != FieldKind::Result)
            controls.push_back(f.control);
    controls.push_back(button(w, "btnPrior"));
    controls.push_back(button(w, "btnNext"));
    for (QWidget* c : controls)
        test::expectHelpPageOf(c->property("helpTopic").toInt(), c->objectName().toStdString());
    EXPECT_EQ(THelpWindow::pageOf(TbufRefinance::HelpTopic), "refinance.html");
    // the Options page of every calculator shares its topic
    EXPECT_EQ(THelpWindow::pageOf(TbufRefinance::OptionsHelpTopic), "options.html");
}
