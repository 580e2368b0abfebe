// The Changes page of the schedule window: the table the user types, the
// schedule Calc builds with it, the comparison, errors, Reset and files.
#include "ui/framework/shell_fixture.h"

#include "storage/dbase/empty_database.h"
#include "storage/schedule_store.h"
#include "ui/amortization/amort_simple_window.h"
#include "ui/amortization/changes_page.h"
#include "ui/framework/launcher.h"
#include "ui/framework/numeric_edit.h"

#include <QAbstractItemModel>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace quorvant;
using namespace quorvant::test;

namespace {

const QString Amort = "Basic Amortization Schedule";

// 100,000 at 6 % over 30 years from 2026: 599.55 a month.
TcalcAmortSimple* openWithLoan(TfrmLoanCalcMain& launcher) {
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(Amort));
    w->findChild<TNumericEdit*>("oedPV")->setText("100000");
    w->findChild<TNumericEdit*>("oedNumPmts")->setText("360");
    w->findChild<TNumericEdit*>("oedRate")->setText("6");
    w->findChild<QDateEdit*>("oedOrgDate")->setDate(QDate(2026, 1, 1));
    w->findChild<QDateEdit*>("oedFirstPmtDate")->setDate(QDate(2026, 2, 1));
    return w;
}

QPushButton* button(QWidget* w, const char* name) {
    return w->findChild<QPushButton*>(name);
}

} // namespace

TEST_F(ShellTest, ChangesPageBuildsAndComparesTheSchedule) {
    TfrmLoanCalcMain launcher(session());
    auto* w = openWithLoan(launcher);
    auto* page = w->changesPage();
    ASSERT_TRUE(page);
    EXPECT_NE(w->pageControl()->indexOf(page), -1);

    // A plain schedule: no Extra and Rate columns, no comparison.
    button(w, "btnCalc")->click();
    ASSERT_TRUE(w->scheduleShown());
    EXPECT_TRUE(w->grid()->isColumnHidden(6));
    EXPECT_TRUE(page->comparisonText(0, 1).isEmpty());

    // Typing a change makes the schedule stale, as any input does.
    button(page, "btnAddLump")->click();
    EXPECT_FALSE(w->scheduleShown());
    EXPECT_TRUE(button(w, "btnCalc")->isEnabled());
    page->setRow(0, ChangeKind::LumpSum, "06/15/2027", "$5,000.00");
    button(page, "btnAddExtra")->click();
    page->setRow(1, ChangeKind::Extra, "1", "100");
    button(w, "btnCalc")->click();
    ASSERT_TRUE(w->scheduleShown());

    // the grid shows the extra principal on the rows that carry it
    auto* model = w->grid()->model();
    EXPECT_FALSE(w->grid()->isColumnHidden(6));
    EXPECT_EQ(model->headerData(6, Qt::Horizontal).toString(), "Extra");
    EXPECT_EQ(model->index(18, 6).data().toString(), "5,100.00"); // 2027-07-01
    EXPECT_EQ(model->index(18, 2).data().toString(), "599.55");
    // the comparison: the plain loan pays 360 payments and 115,838.19 of
    // interest (each month's interest the balance x 0.005 rounded half up,
    // replayed in Python's decimal module); the changes pay it off sooner
    EXPECT_EQ(page->comparisonText(1, 0), "360");
    EXPECT_EQ(page->comparisonText(2, 0), "$115,838.45");
    const int payments = page->comparisonText(1, 1).toInt();
    EXPECT_GT(payments, 200);
    EXPECT_LT(payments, 300);
    EXPECT_EQ(page->comparisonText(4, 1), QString::number(360 - payments));
    const auto& b = w->amortBuffer();
    EXPECT_EQ(b.Schedule.InterestSaved(),
              b.Schedule.Results.BaselineInterest - b.Schedule.Results.FinanceCharge);
    w->close();
}

TEST_F(ShellTest, ChangesPageErrorsKeepTheUserOnThePage) {
    TfrmLoanCalcMain launcher(session());
    auto* w = openWithLoan(launcher);
    auto* page = w->changesPage();
    button(page, "btnAddRate")->click();
    page->setRow(0, ChangeKind::RateChange, "13/45/2030", "7");
    {
        ModalAnswer answer;
        button(w, "btnCalc")->click();
        EXPECT_NE(answer.text().indexOf("Changes, row 1 (New rate): '13/45/2030' is not a date"),
                  -1)
            << answer.text().toStdString();
    }
    EXPECT_EQ(w->pageControl()->currentWidget(), page);
    EXPECT_FALSE(w->scheduleShown());

    // a rate no payment can cover is refused with its date
    page->setRow(0, ChangeKind::RateChange, "01/01/2030", "40");
    {
        ModalAnswer answer;
        button(w, "btnCalc")->click();
        EXPECT_NE(answer.text().indexOf("From 2030-01-01 the payment of 599.55"), -1)
            << answer.text().toStdString();
    }
    EXPECT_FALSE(w->scheduleShown());
    w->close();
}

TEST_F(ShellTest, ChangesGoWithTheScheduleFileAndResetClearsThem) {
    QTemporaryDir folder;
    const QString path = folder.filePath("changes.amo");
    TfrmLoanCalcMain launcher(session());
    auto* w = openWithLoan(launcher);
    auto* page = w->changesPage();
    page->setRow(0, ChangeKind::Extra, "12", "250", "12", "12/31/2035");
    page->setRow(1, ChangeKind::RateChange, "01/01/2031", "7.25", "", "", true);
    page->lowersPayment()->setChecked(true);
    button(w, "btnCalc")->click();
    ASSERT_TRUE(w->scheduleShown());
    const auto rows = w->amortBuffer().Schedule.Rows;
    ASSERT_TRUE(w->saveScheduleFile(path));

    // Reset empties the page; Undo brings the changes back
    button(w, "btnReset")->click();
    EXPECT_EQ(page->table()->rowCount(), 0);
    button(w, "btnUndo")->click();
    EXPECT_EQ(page->table()->rowCount(), 2);

    button(w, "btnReset")->click();
    ASSERT_TRUE(w->loadScheduleFile(path));
    EXPECT_EQ(page->table()->rowCount(), 2);
    EXPECT_EQ(page->table()->item(0, TScheduleChangesPage::cFrom)->text(), "12");
    EXPECT_EQ(page->table()->item(0, TScheduleChangesPage::cUntil)->text(), "12/31/2035");
    EXPECT_EQ(page->table()->item(1, TScheduleChangesPage::cValue)->text(), "7.2500");
    EXPECT_TRUE(page->lowersPayment()->isChecked());
    EXPECT_EQ(w->amortBuffer().Schedule.Rows, rows);
    w->close();
}

// The schedule database keeps the list of changes with the rows: a loan got
// back is built again with its changes, as Calc built it. A loan saved with
// changed rows but without the list (by an earlier release) is shown as it
// was saved, and the status bar says why.
TEST_F(ShellTest, ChangesGoWithTheScheduleDatabase) {
    QTemporaryDir folder;
    const std::filesystem::path db = folder.filePath("db").toStdString();
    dbase::createEmptyDatabase(db);
    std::string loan;
    bool withList = true;
    TfrmLoanCalcMain launcher(session());
    auto* w = openWithLoan(launcher);
    w->action("mnuQuickSaveLoad")->setChecked(false);
    w->runScheduleDatabase = [&](TbufSimpleAmort& buffer, int mode) {
        ScheduleStore store(db);
        if (mode == 1) {
            StoredAccount account;
            account.LASTNAME = "Smith";
            loan = store
                       .SaveScheduleOfNewAccount(account, buffer.ScheduleRecord(),
                                                 buffer.Schedule.Rows,
                                                 withList ? buffer.Changes : TScheduleChanges{})
                       .loanNo;
            return true;
        }
        StoredLoan got = store.LoadLoan(loan);
        buffer.ScheduleRecord() = got.schedule;
        buffer.Schedule.Rows = got.rows;
        buffer.Changes = got.changes;
        return true;
    };
    auto* page = w->changesPage();
    page->setRow(0, ChangeKind::Extra, "12", "250", "12", "12/31/2035");
    page->setRow(1, ChangeKind::RateChange, "01/01/2031", "7.25", "", "", true);
    button(w, "btnCalc")->click();
    ASSERT_TRUE(w->scheduleShown());
    const auto rows = w->amortBuffer().Schedule.Rows;
    const auto changes = w->amortBuffer().Changes;
    const Money saved = w->amortBuffer().Schedule.InterestSaved();
    ASSERT_EQ(changes.List.size(), 2u);
    w->btnSaveClick();
    auto* status = w->findChild<QStatusBar*>();
    status->clearMessage();

    button(w, "btnReset")->click();
    w->btnOpenClick();
    ASSERT_TRUE(w->scheduleShown());
    EXPECT_EQ(w->amortBuffer().Changes, changes);
    EXPECT_EQ(page->table()->rowCount(), 2);
    EXPECT_EQ(w->amortBuffer().Schedule.Rows, rows);
    EXPECT_EQ(w->amortBuffer().Schedule.InterestSaved(), saved); // the comparison is made again
    EXPECT_TRUE(status->currentMessage().isEmpty()) << status->currentMessage().toStdString();

    withList = false;
    w->btnSaveClick();
    status->clearMessage();
    button(w, "btnReset")->click();
    w->btnOpenClick();
    ASSERT_TRUE(w->scheduleShown());
    EXPECT_TRUE(w->amortBuffer().Changes.empty());
    const auto& shown = w->amortBuffer().Schedule.Rows;
    ASSERT_EQ(shown.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(shown[i].ExtraPayment, rows[i].ExtraPayment) << i;
        EXPECT_EQ(shown[i].Balance, rows[i].Balance) << i;
    }
    EXPECT_NE(status->currentMessage().indexOf("without their list"), -1)
        << status->currentMessage().toStdString();
    w->close();
}
