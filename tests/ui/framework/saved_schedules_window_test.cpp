#include "shell_fixture.h"

#include "storage/dbase/empty_database.h"
#include "storage/schedule_store.h"
#include "ui/amortization/amort_db_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace quorvant;
using namespace quorvant::test;

// A new account starts with empty phones and numbered by the program, and
// Save works from the Account page: the account is posted and the loan
// saved under it.
TEST_F(ShellTest, ANewAccountSavesFromTheAccountPage) {
    ModalAnswer boxes; // none is expected
    const std::filesystem::path folder = dir.filePath("db").toStdString();
    std::filesystem::create_directories(folder);
    dbase::createEmptyDatabase(folder);
    TAccountRecord account;
    account.FIRSTNAME = "John";
    account.LASTNAME = "Smith";
    account.PHONE1 = "--";
    account.PHONE2 = "--";
    TScheduleRecord schedule;
    std::vector<TschFlexRow> rows(3);
    for (int i = 0; i < 3; ++i)
        rows[static_cast<std::size_t>(i)].RowNo = i;
    TfrmAmortDb w(folder);
    ASSERT_TRUE(w.Prepare(&account, &schedule, TfrmAmortDb::ModeSave, &rows));
    w.button("btnNew")->click();
    EXPECT_EQ(w.accountField("PHONE1")->text(), "");
    EXPECT_EQ(w.accountField("PHONE2")->text(), "");
    EXPECT_EQ(w.accountField("LASTNAME")->text(), "Smith");
    const auto radios = w.findChildren<QRadioButton*>();
    int checked = 0;
    for (QRadioButton* r : radios)
        checked += r->isChecked() && (r->text() == "Auto Generate" || r->text() == "User Input");
    EXPECT_EQ(checked, 1);
    ASSERT_EQ(w.CurrentPage(), TfrmAmortDb::PageAccount);
    EXPECT_TRUE(w.button("btnSaveGet")->isEnabled());
    w.button("btnSaveGet")->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.count(), 0) << boxes.text().toStdString();
    ScheduleStore store(folder);
    const auto loans = store.AllLoans();
    ASSERT_EQ(loans.size(), 1u);
    EXPECT_EQ(store.RowCount(loans[0]), 3u);
}

// The saved schedules window hands the list of changes to the database with
// the rows, and back.
TEST_F(ShellTest, TheSavedSchedulesWindowSavesAndGetsTheChanges) {
    ModalAnswer boxes; // none is expected
    const std::filesystem::path folder = dir.filePath("db").toStdString();
    std::filesystem::create_directories(folder);
    dbase::createEmptyDatabase(folder);
    TAccountRecord account;
    account.LASTNAME = "Smith";
    TScheduleRecord schedule;
    std::vector<TschFlexRow> rows(3);
    for (int i = 0; i < 3; ++i)
        rows[static_cast<std::size_t>(i)].RowNo = i;
    TScheduleChanges changes;
    changes.List.resize(1);
    changes.List[0].Kind = ChangeKind::LumpSum;
    changes.List[0].Amount = MoneyFromFloat(5000);
    changes.List[0].StartDate = 40000;
    {
        TfrmAmortDb w(folder);
        ASSERT_TRUE(w.Prepare(&account, &schedule, TfrmAmortDb::ModeSave, &rows, &changes));
        w.button("btnNew")->click();
        w.button("btnSaveGet")->click();
        ASSERT_EQ(w.result(), QDialog::Accepted);
    }
    TAccountRecord gotAccount;
    TScheduleRecord gotSchedule;
    std::vector<TschFlexRow> gotRows;
    TScheduleChanges gotChanges;
    TfrmAmortDb w(folder);
    ASSERT_TRUE(w.Prepare(&gotAccount, &gotSchedule, TfrmAmortDb::ModeGet, &gotRows, &gotChanges));
    w.ShowPage(TfrmAmortDb::PageLoan);
    w.button("btnSaveGet")->click();
    ASSERT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(gotRows.size(), 3u);
    EXPECT_EQ(gotChanges, changes);
    EXPECT_EQ(boxes.count(), 0) << boxes.text().toStdString();
}
