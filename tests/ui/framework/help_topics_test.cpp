#include "shell_fixture.h"

#include "amortization/text_canvas.h"
#include "calculators/buf_simple_amort.h"
#include "ui/framework/global_options_dialog.h"
#include "ui/framework/help_window.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTextBrowser>

#include <set>

using namespace quorvant;
using namespace quorvant::test;

// A topic number opens one page: a number listed twice would open the first
// page for both fields.
TEST(HelpTopics, EachNumberIsListedOnce) {
    std::set<int> seen;
    for (const auto& [number, page] : THelpWindow::topicPages())
        EXPECT_TRUE(seen.insert(number).second) << number << " " << page.toStdString();
    // the schedule's points and rate basis have pages of their own
    EXPECT_EQ(THelpWindow::pageOf(114), "amortization.html#points");
    EXPECT_EQ(THelpWindow::pageOf(116), "amort_options.html#ratebasis");
    EXPECT_EQ(THelpWindow::pageOf(70), "refinance.html#points");
    EXPECT_EQ(THelpWindow::pageOf(44), "interest.html#ratebasis");
}

TEST_F(ShellTest, F1InGlobalOptionsOpensItsPage) {
    TfrmGlobalSettings dialog(settings(), session().Format());
    dialog.show();
    THelpWindow::instance().browser()->clear();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(dialog.findChild<QLineEdit*>("edPreparer"), &f1);
    EXPECT_TRUE(
        THelpWindow::instance().browser()->source().toString().endsWith("global_options.html"))
        << THelpWindow::instance().browser()->source().toString().toStdString();
    THelpWindow::instance().close();
}

// "Prepared By:" on the schedule report is the Global Options' preparer.
TEST_F(ShellTest, TheScheduleReportIsPreparedByThePreparer) {
    settings().SetName("Registered Owner");
    settings().SetPreparer("Pat Preparer");
    TbufSimpleAmort buffer(&session());
    buffer.Record.PV = 1200;
    buffer.Record.NumPmts = 12;
    buffer.Record.Rate = 6;
    buffer.Record.OrgDate = DMYtoDate(1, 1, 2004);
    buffer.Record.FirstPmtDate = DMYtoDate(1, 2, 2004);
    buffer.Calculate();
    for (bool details : {false, true}) {
        buffer.PrintDetails = details;
        test::TextCanvas canvas;
        buffer.PrintReport(canvas);
        EXPECT_TRUE(canvas.contains("Pat Preparer")) << details;
        EXPECT_FALSE(canvas.contains("Registered Owner")) << details;
    }
}
