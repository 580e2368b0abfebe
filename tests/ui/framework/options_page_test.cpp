// The Options page and back, as a user turns to it: the window was sized
// for both pages, so nothing is cut on either and no page scrolls sideways.

#include "shell_fixture.h"
#include "ui/calculators/calculator_windows.h"
#include "ui/framework/launcher.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QTabWidget>

using namespace quorvant;
using namespace quorvant::test;

TEST_F(ShellTest, OptionsPageAndBackKeepTheWindowAndCutNothing) {
    TfrmLoanCalcMain launcher(session());
    for (const char* kind :
         {"Loan Calculator", TbufAcceleratedPmt::KindCaption, TbufBalloonPmt::KindCaption,
          TbufRemainingBalance::KindCaption, TbufInterest::KindCaption}) {
        SCOPED_TRACE(kind);
        TCalcForm* w = launcher.OpenCalculator(kind);
        ASSERT_TRUE(w);
        QApplication::processEvents();
        const int width = w->width();
        auto* scroll = w->findChild<QScrollArea*>();
        ASSERT_TRUE(scroll);
        QTabWidget* pages = w->pageControl();
        for (int page : {pages->count() - 1, 0}) {
            pages->setCurrentIndex(page);
            QApplication::processEvents();
            SCOPED_TRACE(pages->tabText(page).toStdString());
            EXPECT_EQ(w->width(), width);
            // the pages fit the window: nothing to scroll to the side
            EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
            for (auto* combo : pages->currentWidget()->findChildren<QComboBox*>())
                EXPECT_GE(combo->width(), combo->sizeHint().width())
                    << combo->objectName().toStdString();
        }
        w->close();
    }
}
