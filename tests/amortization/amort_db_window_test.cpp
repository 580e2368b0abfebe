// The saved schedules window driven through its widgets over a database in a
// temporary folder.

#include "ui/framework/shell_fixture.h"

#include "storage/dbase/database_check.h"
#include "storage/dbase/dbf_date.h"
#include "storage/dbase/empty_database.h"
#include "storage/schedule_store.h"
#include "support/child_process.h"
#include "ui/amortization/amort_db_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quorvant;

namespace {

// Types into a field as a user does: the text changes and the edit signal
// the window listens to fires.
void type(QLineEdit* edit, const QString& text) {
    // ASSERT_TRUE here returns only from this helper, not from the calling test.
    ASSERT_TRUE(edit);
    edit->setText(text);
    // setText alone emits textChanged but not textEdited, which Qt emits only for user edits, so
    // the signal is raised by hand.
    emit edit->textEdited(text);
}

// The three records Prepare takes by pointer: save mode writes them to the folder, and get mode
// fills them from it.
struct Records {
    TAccountRecord account;
    TScheduleRecord schedule;
    std::vector<TschFlexRow> rows;
};

// A three-payment loan. The rows are 30 days apart, each is due on its own date with a penalty
// date ten days later, and each pays 1700, leaving balances of 3350, 1700 and 50.
Records sampleLoan() {
    Records r;
    r.schedule.Amount = 5000;
    r.schedule.NumPayments = 3;
    r.schedule.Rate = 9.5f;
    const int first = dbase::dayNumberOf(2026, 2, 1);
    for (int i = 0; i < 3; ++i) {
        TschFlexRow row;
        row.Date = first + 30 * i;
        row.DueDate = row.Date;
        row.PenaltyDate = row.Date + 10;
        row.PmtNo = static_cast<std::int16_t>(i + 1);
        row.Payment = 1700;
        row.Balance = 5000 - 1650.0 * (i + 1);
        r.rows.push_back(row);
    }
    return r;
}

// Answers every message box with `button` and keeps the texts shown.
class BoxAnswers {
public:
    // The timer fires inside the nested event loop of the box's exec, so it can answer a box
    // opened by the code under test. It records the text before answering, and a box without the
    // chosen button is closed with Ok.
    BoxAnswers() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                if (QAbstractButton* b = box->button(button))
                    b->click(); // the answer the box hands back
                else
                    box->done(QMessageBox::Ok);
            }
        });
        timer_.start();
    }
    // Stays No until a test changes it; every later box then gets the new answer.
    QMessageBox::StandardButton button = QMessageBox::No;
    QStringList texts;

private:
    QTimer timer_;
};

// The text of a cell of the loan list.
QString loanCell(const TfrmAmortDb& w, int row) {
    // Column 0 of the grid, which the loan-list search test reads as the loan number.
    return w.loanGrid()->model()->index(row, 0).data().toString();
}

StoredAccount person(const char* last, const char* first) {
    StoredAccount account;
    account.LASTNAME = last;
    account.FIRSTNAME = first;
    return account;
}

// dir is declared first so it exists when path's initializer reads it. The constructor then lays
// down an empty database there, and the directory goes away with the object.
struct Folder {
    QTemporaryDir dir;
    std::filesystem::path path{dir.path().toStdString()};
    Folder() { dbase::createEmptyDatabase(path); }
};

} // namespace

TEST(TfrmAmortDb, SavesUnderANewAccountAndGetsTheLoanBack) {
    test::ModalAnswer boxes; // answers (and counts) any box; none is expected
    Folder folder;
    Records original = sampleLoan();
    {
        // The save window lives in its own block, so it is destroyed before the get window opens
        // the same folder.
        TfrmAmortDb w(folder.path);
        ASSERT_TRUE(w.Prepare(&original.account, &original.schedule, TfrmAmortDb::ModeSave,
                              &original.rows));
        EXPECT_EQ(w.windowTitle(), "Amort Database - Save");
        EXPECT_EQ(w.CurrentPage(), TfrmAmortDb::PageAccount);
        EXPECT_EQ(w.button("btnNew")->text(), "New Acct");
        EXPECT_FALSE(w.button("btnNew")->isHidden());
        EXPECT_EQ(w.button("btnSaveGet")->text(), "&Save");
        EXPECT_FALSE(w.button("btnSaveGet")->isEnabled()); // only on the loan page
        EXPECT_EQ(w.searchList()->currentText(), "Last Name");
        EXPECT_FALSE(w.accountField("ACCOUNTNO")->isEnabled()); // until "User Input"

        w.button("btnNew")->click();
        type(w.accountField("LASTNAME"), "Smith");
        type(w.accountField("FIRSTNAME"), "John");
        type(w.accountField("SSNUMBER"), "123-45-6789");
        w.button("btnLoans")->click(); // posts the new account
        ASSERT_EQ(w.CurrentPage(), TfrmAmortDb::PageLoan);
        EXPECT_EQ(w.CurrentAccountNo(), "SMIJOH001");
        EXPECT_EQ(w.linkCountLabel()->text(), "There are no loans linked to this account.");
        EXPECT_EQ(w.button("btnNew")->text(), "New Loan");
        EXPECT_TRUE(w.button("btnSaveGet")->isEnabled());

        // On the loan page, New Loan links a loan to the account at once, before Save is clicked,
        // so the count already reads one.
        w.button("btnNew")->click();
        EXPECT_EQ(w.linkCountLabel()->text(), "There is one loan linked to this account.");
        type(w.loanField("PROPCITY"), "Bend");
        // Save stores the records given to Prepare together with the typed city, and ends the
        // dialog accepted.
        w.button("btnSaveGet")->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }

    Records got;
    TfrmAmortDb w(folder.path);
    // Get mode over the same folder shows its single account, and Get fills the empty records
    // handed to Prepare.
    ASSERT_TRUE(w.Prepare(&got.account, &got.schedule, TfrmAmortDb::ModeGet, &got.rows));
    EXPECT_EQ(w.windowTitle(), "Amort Database - Get");
    EXPECT_TRUE(w.button("btnNew")->isHidden());
    EXPECT_EQ(w.accountField("SSNUMBER")->text(), "123-45-6789"); // whole in its own field
    w.button("btnLoans")->click();
    EXPECT_TRUE(w.button("btnNew")->isHidden()); // on every page in get mode
    EXPECT_EQ(w.loanField("PROPCITY")->text(), "Bend");
    w.button("btnSaveGet")->click();
    ASSERT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(got.account.LASTNAME, "Smith");
    EXPECT_EQ(got.schedule.Amount, 5000);
    EXPECT_EQ(got.schedule.NumPayments, 3);
    // The rows are compared by due date and balance only.
    ASSERT_EQ(got.rows.size(), original.rows.size());
    for (std::size_t i = 0; i < got.rows.size(); ++i) {
        EXPECT_EQ(got.rows[i].DueDate, original.rows[i].DueDate);
        EXPECT_DOUBLE_EQ(got.rows[i].Balance, original.rows[i].Balance);
    }
    // Any box that did appear is reported with its text.
    EXPECT_EQ(boxes.count(), 0) << boxes.text().toStdString();
}

TEST(TfrmAmortDb, AccountSearchFindsTheFirstNameBeginningWithTheTypedLetters) {
    test::ModalAnswer boxes;
    Folder folder;
    {
        // The accounts are added out of order, and the store closes at the end of the block,
        // before the window reads the folder.
        ScheduleStore store(folder.path);
        for (const auto& [last, first] :
             {std::pair{"Adams", "Ann"}, {"Smolen", "Sue"}, {"Smith", "John"}, {"Zorn", "Al"}})
            store.AddAccount(person(last, first));
    }
    Records r = sampleLoan();
    TfrmAmortDb w(folder.path);
    ASSERT_TRUE(w.Prepare(&r.account, &r.schedule, TfrmAmortDb::ModeSave, &r.rows));
    EXPECT_EQ(w.accountField("LASTNAME")->text(), "Adams"); // first in last-name order
    // Each case: list entry, typed text, the last name found.
    const struct {
        const char* list;
        const char* typed;
        const char* found;
    } cases[] = {
        {"Last Name", "sm", "Smith"}, // in either case; Smith sorts before Smolen
        {"Last Name", "SMO", "Smolen"},
        {"Last Name", "", "Adams"}, // an empty text matches the first account
        {"First Name", "su", "Smolen"},
        {"Account No", "ZOR", "Zorn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The list entry is set before the text because changing the entry empties the text. A
        // plain setText is enough to trigger the search, unlike the account fields, which are
        // filled through type().
        w.searchList()->setCurrentText(c.list);
        w.searchText()->setText(c.typed);
        EXPECT_EQ(w.accountField("LASTNAME")->text(), c.found);
    }
    // Changing the list entry empties the search text.
    w.searchList()->setCurrentText("Last Name");
    EXPECT_TRUE(w.searchText()->text().isEmpty());
    EXPECT_EQ(boxes.count(), 0) << boxes.text().toStdString();
}

TEST(TfrmAmortDb, LinkCountTexts) {
    EXPECT_EQ(TfrmAmortDb::LinkCountText(0), "There are no loans linked to this account.");
    EXPECT_EQ(TfrmAmortDb::LinkCountText(1), "There is one loan linked to this account.");
    EXPECT_EQ(TfrmAmortDb::LinkCountText(3), "There are 3 loans linked to this account.");
}

TEST(TfrmAmortDb, GetWithoutLoansKeepsTheWindowOpenAndLinkingSharesALoan) {
    test::ModalAnswer boxes;
    Folder folder;
    std::string loanNo;
    {
        Records r = sampleLoan();
        ScheduleStore store(folder.path);
        // Baker has no loans, and Carter's loan is the only one in the folder.
        store.AddAccount(person("Baker", "Kim"));
        const std::string carter = store.AddAccount(person("Carter", "Kim"));
        loanNo = store.SaveSchedule(carter, r.schedule, r.rows).loanNo; // Carter's only
    }
    Records got;
    TfrmAmortDb w(folder.path);
    ASSERT_TRUE(w.Prepare(&got.account, &got.schedule, TfrmAmortDb::ModeGet, &got.rows));
    ASSERT_EQ(w.accountField("LASTNAME")->text(), "Baker");
    // Nothing is selected on Baker's loan page, so Get shows one box, leaves the dialog not
    // accepted and leaves got.rows empty.
    w.button("btnLoans")->click();
    w.button("btnSaveGet")->click();
    EXPECT_EQ(boxes.text(), "No Loan selected");
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_TRUE(got.rows.empty());

    // Link Additional Loan: the list page offers every loan; Link Loan links it.
    w.button("btnLinkAdditional")->click();
    ASSERT_EQ(w.CurrentPage(), TfrmAmortDb::PageLoanList);
    EXPECT_FALSE(w.button("btnCancel")->isEnabled());
    // Only Carter's loan exists, so the one row is the one that Link Loan links to Baker.
    ASSERT_EQ(w.loanGrid()->model()->rowCount(), 1);
    w.button("btnLinkLoan")->click();
    EXPECT_EQ(w.CurrentPage(), TfrmAmortDb::PageLoan);
    EXPECT_EQ(w.linkCountLabel()->text(), "There is one loan linked to this account.");
    // Now shared by two accounts, the link to Baker may be removed.
    w.button("btnRemoveLink")->click();
    EXPECT_EQ(w.linkCountLabel()->text(), "There are no loans linked to this account.");
    // Carter's link remains, so the loan still has one account and nothing was deleted.
    EXPECT_EQ(w.Database().AccountsOfLoan(loanNo).size(), 1u);
    // The only box is still the one from Get: linking and removing the link asked nothing.
    EXPECT_EQ(boxes.count(), 1) << boxes.text().toStdString();
}

TEST(TfrmAmortDb, LinkedAccountsAndOnlyLinksAreKeptAndSharedLoansWarnBeforeDeleting) {
    Folder folder;
    std::string loanNo;
    {
        Records r = sampleLoan();
        ScheduleStore store(folder.path);
        store.AddAccount(person("Baker", "Kim"));
        const std::string carter = store.AddAccount(person("Carter", "Kim"));
        loanNo = store.SaveSchedule(carter, r.schedule, r.rows).loanNo; // Carter's
        // The test expects BAKKIM001 to be the number the store gave Baker.
        store.Link("BAKKIM001", loanNo);                                // and Baker's
    }
    Records r = sampleLoan();
    TfrmAmortDb w(folder.path);
    ASSERT_TRUE(w.Prepare(&r.account, &r.schedule, TfrmAmortDb::ModeSave, &r.rows));
    ASSERT_EQ(w.accountField("LASTNAME")->text(), "Baker");
    // Created after Prepare, so its texts hold only the boxes from the calls below; each box is
    // answered No until the button is changed.
    BoxAnswers boxes;

    w.NavigateAccount("Delete"); // refused: Baker has a loan
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith("There's at least one loan linked to this account."));
    EXPECT_EQ(w.Database().Accounts().size(), 2u);

    w.ShowPage(TfrmAmortDb::PageLoan);
    // With both Baker and Carter linked, the question warns about the other accounts, and the
    // default No keeps the loan.
    w.NavigateLoan("Delete"); // answered No
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_TRUE(boxes.texts[1].startsWith("This loan is linked to other Accounts."));
    EXPECT_TRUE(boxes.texts[1].endsWith("Delete this loan?"));
    EXPECT_EQ(w.Database().AllLoans().size(), 1u);

    // Removing Baker's link asks nothing because Carter still holds the loan.
    w.RemoveLinkClick(); // Carter keeps the loan
    EXPECT_EQ(w.linkCountLabel()->text(), "There are no loans linked to this account.");
    EXPECT_EQ(boxes.texts.size(), 2);

    w.ShowPage(TfrmAmortDb::PageAccount);
    w.NavigateAccount("Next");
    ASSERT_EQ(w.accountField("LASTNAME")->text(), "Carter");
    w.ShowPage(TfrmAmortDb::PageLoan);
    // Carter's link is now the loan's only one, so the removal is refused with a box and the count
    // stays at one.
    w.RemoveLinkClick(); // the only link stays
    ASSERT_EQ(boxes.texts.size(), 3);
    EXPECT_TRUE(boxes.texts[2].startsWith("This is the only link for this loan"));
    EXPECT_EQ(w.linkCountLabel()->text(), "There is one loan linked to this account.");

    boxes.button = QMessageBox::Yes;
    // With Yes the loan goes, and every link to it goes with it, so Carter's count drops to none.
    w.NavigateLoan("Delete"); // no other links: the short question
    ASSERT_EQ(boxes.texts.size(), 4);
    EXPECT_EQ(boxes.texts[3], "Delete this loan?");
    EXPECT_TRUE(w.Database().AllLoans().empty());
    EXPECT_TRUE(w.Database().AccountsOfLoan(loanNo).empty());
    EXPECT_EQ(w.linkCountLabel()->text(), "There are no loans linked to this account.");
}

TEST(TfrmAmortDb, LoanListSearchComparesTheTypedTextOverItsLength) {
    Folder folder;
    {
        Records r = sampleLoan();
        ScheduleStore store(folder.path);
        // AddLoan links each of the three loans to Baker, and the cases below expect them numbered
        // 1, 2 and 3.
        const std::string baker = store.AddAccount(person("Baker", ""));
        for (int i = 0; i < 3; ++i)
            store.AddLoan(baker, r.schedule);
    }
    Records r = sampleLoan();
    TfrmAmortDb w(folder.path);
    ASSERT_TRUE(w.Prepare(&r.account, &r.schedule, TfrmAmortDb::ModeSave, &r.rows));
    w.ShowPage(TfrmAmortDb::PageLoan);
    w.button("btnLinkAdditional")->click();
    ASSERT_EQ(w.CurrentPage(), TfrmAmortDb::PageLoanList);
    ASSERT_EQ(w.loanGrid()->model()->rowCount(), 3);
    auto* text = w.findChild<QLineEdit*>("edLoanSearch");
    auto* op = w.findChild<QComboBox*>("cbLoanOp");
    // Each case: operator, typed text, search from the start or continue,
    // the loan number found (loans 1, 2 and 3 in loan-number order).
    const struct {
        const char* op;
        const char* typed;
        bool fromStart;
        const char* found;
    } cases[] = {
        {"=", "2", true, "2"},
        {">", "1", true, "2"},
        {">", "1", false, "3"}, // Continue goes on after the current loan
        {"<", "3", true, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + c.typed);
        // Changing the operator clears the text and turns Continue off, so the operator is set
        // only when it differs, and always before the text.
        if (op->currentText() != c.op)
            op->setCurrentText(c.op);
        text->setText(c.typed);
        // With fromStart false the search continues after the current row: once ">" with "1" has
        // found 2, it goes on to 3.
        w.SearchLoans(c.fromStart);
        EXPECT_TRUE(w.button("btnContinue")->isEnabled());
        ASSERT_GE(w.loanGrid()->currentIndex().row(), 0);
        EXPECT_EQ(loanCell(w, w.loanGrid()->currentIndex().row()), c.found);
    }
    // Changing the operator empties the text and disables Continue.
    op->setCurrentText("=");
    EXPECT_TRUE(text->text().isEmpty());
    EXPECT_FALSE(w.button("btnContinue")->isEnabled());
    // Don't Link returns to the loan page without linking, and Baker keeps the three loans from
    // the setup.
    w.button("btnDontLink")->click();
    EXPECT_EQ(w.CurrentPage(), TfrmAmortDb::PageLoan);
    EXPECT_EQ(w.linkCountLabel()->text(), "There are 3 loans linked to this account.");
}

TEST(TfrmAmortDb, AnAccountEditStaysInTheWindowUntilPostedOrDropped) {
    Folder folder;
    {
        ScheduleStore store(folder.path);
        store.AddAccount(person("Baker", "Kim"));
        store.AddAccount(person("Carter", "Kim"));
    }
    // A fresh store on each call reads the account from disk rather than from the window, and a
    // missing account gives an empty city.
    const auto storedCity = [&](const char* accountNo) {
        return ScheduleStore(folder.path).Account(accountNo).value_or(StoredAccount{}).CITY;
    };
    Records r = sampleLoan();
    TfrmAmortDb w(folder.path);
    ASSERT_TRUE(w.Prepare(&r.account, &r.schedule, TfrmAmortDb::ModeSave, &r.rows));
    BoxAnswers boxes;

    type(w.accountField("CITY"), "Bend");
    EXPECT_EQ(storedCity("BAKKIM001"), ""); // not stored while edited
    // Cancel drops the edit, so the field shows the stored, empty city again.
    w.NavigateAccount("Cancel");
    EXPECT_EQ(w.accountField("CITY")->text(), "");

    type(w.accountField("CITY"), "Salem");
    w.NavigateAccount("Post");
    EXPECT_EQ(storedCity("BAKKIM001"), "Salem");

    // Moving on with an edit asks first: No drops it, Yes stores it.
    type(w.accountField("CITY"), "Eugene");
    // The default No answer drops Eugene, and Next still moves on.
    w.NavigateAccount("Next");
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], "Save changes?");
    EXPECT_EQ(w.accountField("LASTNAME")->text(), "Carter");
    EXPECT_EQ(storedCity("BAKKIM001"), "Salem");
    boxes.button = QMessageBox::Yes;
    type(w.accountField("CITY"), "Medford");
    // With Yes, Medford is stored for Carter before Prior moves back to Baker, whose stored Salem
    // is shown.
    w.NavigateAccount("Prior");
    EXPECT_EQ(storedCity("CARKIM001"), "Medford");
    EXPECT_EQ(w.accountField("LASTNAME")->text(), "Baker");
    EXPECT_EQ(w.accountField("CITY")->text(), "Salem");
}

// While "Delete record?" is open another program saves a loan to the
// account; Yes then finds the loan under the database's lock and deletes
// nothing: the loan stays listed under its account.
TEST(TfrmAmortDb, AnAccountGainingALoanWhileTheQuestionIsOpenIsKept) {
    Folder folder;
    std::string account;
    {
        ScheduleStore store(folder.path);
        account = store.AddAccount(person("Baker", "Kim"));
    }
    Records r = sampleLoan();
    TfrmAmortDb w(folder.path);
    ASSERT_TRUE(w.Prepare(&r.account, &r.schedule, TfrmAmortDb::ModeSave, &r.rows));
    ASSERT_EQ(w.CurrentAccountNo(), account);

    // The test answers the boxes itself so that it can act while the first question is still open.
    QStringList texts;
    // Staying at -1 means the question never came; the child's 0 means its save got loan number 1.
    int saved = -1;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        texts << box->text();
        if (box->text() == "Delete record?") // the other program saves meanwhile
            saved = test::runInChild([&] {
                Records other = sampleLoan();
                return ScheduleStore(folder.path)
                                   .SaveSchedule(account, other.schedule, other.rows)
                                   .loanNo == "1"
                           ? 0
                           : 1;
            });
        // Yes answers the question; the refusal that follows has no Yes button, so it is closed
        // with Ok.
        if (QAbstractButton* yes = box->button(QMessageBox::Yes))
            yes->click();
        else
            box->done(QMessageBox::Ok);
    });
    timer.start();
    w.NavigateAccount("Delete");
    // NavigateAccount returns only once both modal boxes are closed, so the timer can be stopped
    // here.
    timer.stop();
    EXPECT_EQ(saved, 0);
    ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts[1].contains("at least one loan linked")) << texts[1].toStdString();
    ScheduleStore reader(folder.path);
    // The account keeps exactly the loan that the other program saved.
    EXPECT_EQ(reader.LoansOfAccount(account), std::vector<std::string>{"1"});
    EXPECT_TRUE(dbase::checkDatabase(folder.path).ok());
}

// Refresh shows the accounts another program added since the window opened.
TEST(TfrmAmortDb, RefreshReadsTheAccountsAnotherProgramAdded) {
    Folder folder;
    {
        ScheduleStore store(folder.path);
        store.AddAccount(person("Baker", "Kim"));
    }
    Records r = sampleLoan();
    TfrmAmortDb w(folder.path);
    ASSERT_TRUE(w.Prepare(&r.account, &r.schedule, TfrmAmortDb::ModeSave, &r.rows));
    {
        // The second store closes at the end of its block, before Refresh reads the folder.
        ScheduleStore other(folder.path);
        other.AddAccount(person("Carter", "Lee"));
    }
    w.NavigateAccount("Refresh");
    EXPECT_EQ(w.accountField("LASTNAME")->text(), "Baker"); // the account shown stays
    // Last now reaches Carter, whom the window did not list before Refresh.
    w.NavigateAccount("Last");
    EXPECT_EQ(w.accountField("LASTNAME")->text(), "Carter");
}
