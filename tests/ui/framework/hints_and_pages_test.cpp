#include "shell_fixture.h"

#include "ui/amortization/amort_simple_window.h"
#include "ui/calculators/refinance_window.h"
#include "ui/framework/launcher.h"

#include <QAction>
#include <QHelpEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

using namespace quorvant;
using namespace quorvant::test;

// The fields of the Refinance advisor stand in one column on every question
// page: a caption column of its own width on each page made them jump.
TEST_F(ShellTest, RefinanceFieldsStandInOneColumnOnEveryPage) {
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TadvRefinance*>(launcher.OpenCalculator("Refinance Advisor"));
    ASSERT_TRUE(w);
    const std::pair<int, const char*> pages[] = {{TadvRefinance::pgGeneral, "oedAsset"},
                                                 {TadvRefinance::pgCurrent, "oedCurrentLender"},
                                                 {TadvRefinance::pgPossible, "oedPossibleLender"}};
    std::vector<int> columns;
    for (const auto& [page, field] : pages) {
        w->showPage(page);
        QApplication::processEvents();
        auto* control = w->findChild<QWidget*>(field);
        ASSERT_TRUE(control && control->isVisible()) << field;
        columns.push_back(control->mapTo(w, QPoint(0, 0)).x());
    }
    EXPECT_EQ(columns[1], columns[0]);
    EXPECT_EQ(columns[2], columns[0]);
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {
// Whether hovering the widget shows a tooltip.
bool tooltipShows(QWidget* w) {
    QToolTip::hideText();
    QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(w, &hover);
    const bool shown = QToolTip::isVisible();
    QToolTip::hideText();
    return shown;
}
} // namespace

// "Show Hints" turns the fields' tooltips on and off, and "Show Toolbar
// Hints" the toolbar's, in a window opened afterwards and in one already open.
TEST_F(ShellTest, HintOptionsTurnFieldAndToolbarTooltipsOnAndOff) {
    settings().SetShowHints(false);
    settings().SetShowToolbarHints(false);
    TfrmLoanCalcMain launcher(session());
    auto* w =
        static_cast<TcalcAmortSimple*>(launcher.OpenCalculator("Basic Amortization Schedule"));
    ASSERT_TRUE(w);
    QApplication::processEvents();
    QWidget* pv = w->findChild<QWidget*>("oedPV");
    QToolButton* next = qobject_cast<QToolButton*>(
        w->findChild<QToolBar*>()->widgetForAction(w->action("btnNext")));
    ASSERT_TRUE(pv && next);
    EXPECT_TRUE(pv->toolTip().isEmpty());
    EXPECT_TRUE(w->years()->toolTip().isEmpty());
    EXPECT_FALSE(tooltipShows(next));

    launcher.preference("mnuShowHints")->trigger();
    EXPECT_TRUE(pv->toolTip().startsWith("Amount of Loan")) << pv->toolTip().toStdString();
    EXPECT_EQ(w->years()->toolTip(), "Select fiscal year ending.");
    EXPECT_FALSE(tooltipShows(next));

    launcher.preference("mnuShowToolbarHints")->trigger();
    EXPECT_TRUE(tooltipShows(next));
    launcher.preference("mnuShowHints")->trigger();
    EXPECT_TRUE(pv->toolTip().isEmpty());
    EXPECT_TRUE(tooltipShows(next));
    w->close();

    // a window opened now starts with the options as they are
    auto* again = launcher.OpenCalculator("Loan Calculator");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->findChild<QWidget*>("oedPV")->toolTip().isEmpty());
    again->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
