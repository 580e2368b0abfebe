// The store of values over the schedule database, on databases made by the
// engine in temporary folders.

#include "amort_test_support.h"
#include "storage/schedule_store.h"

#include "core/foundation/errors.h"
#include "storage/dbase/database_check.h"
#include "storage/dbase/database_lock.h"
#include "storage/dbase/dbf_date.h"
#include "storage/dbase/dbf_table.h"
#include "storage/dbase/empty_database.h"
#include "storage/dbase/schedule_tables.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace quorvant;
using quorvant::test::addRunningTotals;

namespace {

struct Folder {
    QTemporaryDir dir;
    std::filesystem::path path{dir.path().toStdString()};
    explicit Folder(bool withDatabase = true) {
        if (withDatabase)
            dbase::createEmptyDatabase(path);
    }
};

StoredAccount person(const std::string& last, const std::string& first) {
    StoredAccount a;
    a.LASTNAME = last;
    a.FIRSTNAME = first;
    return a;
}

// Every value of a schedule fits its field exactly, so that it comes back
// as it went in.
struct Schedule {
    TScheduleRecord record;
    std::vector<TschFlexRow> rows;
};

Schedule sampleSchedule(int rowCount, double payment = 673.72) {
    Schedule s;
    s.record.Amount = 100000;
    s.record.NumPayments = static_cast<std::uint16_t>(rowCount);
    s.record.Rate = 7.125f;
    s.record.SolvedPayment = payment;
    s.record.OrigDate = dbase::dayNumberOf(2020, 1, 15);
    s.record.FirstPmtDate = dbase::dayNumberOf(2020, 3, 1);
    s.record.Points = 1.5f;
    s.record.OneTimeFees = 250;
    s.record.Collateral = "House";
    s.record.PropCity = "Springfield";
    s.record.Comment = "garage";
    s.record.NumberOfRows = rowCount;
    for (int i = 0; i < rowCount; ++i) {
        TschFlexRow r;
        r.LoanYear = static_cast<std::int16_t>(i / 12 + 1);
        r.Date = r.DueDate = s.record.FirstPmtDate + 30 * i;
        r.PenaltyDate = r.Date + 10;
        r.RowNo = r.PmtNo = static_cast<std::int16_t>(i + 1);
        r.Label = std::to_string(i + 1);
        r.Payment = payment;
        r.Principal = 80.25 + i;
        r.Interest = payment - r.Principal;
        r.Balance = 100000 - 80.25 * i;
        r.RatePct = 7.125;
        r.RowPmtFreq = 6;
        r.RowCompFreq = 6;
        r.UserText = "ab";
        r.Comment = "row " + std::to_string(i);
        s.rows.push_back(r);
    }
    addRunningTotals(s.rows);
    return s;
}

int codeOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EQuorvantError& e) {
        return e.code();
    }
    return 0;
}

} // namespace

TEST(ScheduleStore, AnAccountGoesInAndComesBackByValue) {
    Folder folder;
    ScheduleStore store(folder.path);
    StoredAccount smith = person("Smith", "John");
    smith.MI = "Q";
    smith.CITY = "Springfield";
    smith.SSNUMBER = "123-45-6789";
    smith.COMMENT = "prefers mail";
    smith.PHONE2EXT = "1234567"; // wider than the table's 4
    const std::string number = store.AddAccount(smith);
    EXPECT_EQ(number, "SMIJOH001");

    StoredAccount expected = smith;
    expected.ACCOUNTNO = number;
    expected.PHONE2EXT = "1234";
    EXPECT_EQ(ScheduleStore(folder.path).Account("smijoh001"), expected); // any case, read anew

    // An update without a number keeps it; one with a number renames.
    expected.CITY = "Bend";
    StoredAccount changed = expected;
    changed.ACCOUNTNO.clear();
    EXPECT_EQ(store.UpdateAccount(number, changed), number);
    EXPECT_EQ(store.Account(number), expected);
    expected.ACCOUNTNO = "JS-1";
    EXPECT_EQ(store.UpdateAccount(number, expected), "JS-1");
    EXPECT_FALSE(store.Account(number));
    EXPECT_EQ(store.Accounts(), std::vector<StoredAccount>{expected});
}

TEST(ScheduleStore, AScheduleGoesInAndComesBackByValue) {
    Folder folder;
    ScheduleStore store(folder.path);
    const std::string smith = store.AddAccount(person("Smith", "John"));
    const Schedule schedule = sampleSchedule(25);
    const SavedLoan saved = store.SaveSchedule(smith, schedule.record, schedule.rows);
    EXPECT_EQ(saved.loanNo, "1");
    EXPECT_EQ(saved.accountNo, smith);

    const StoredLoan got = ScheduleStore(folder.path).LoadLoan("1");
    TScheduleRecord expected = schedule.record;
    expected.LoanNumber = "1";
    EXPECT_EQ(got.schedule, expected);
    EXPECT_EQ(got.rows, schedule.rows);
    EXPECT_EQ(got.account.ACCOUNTNO, smith);
    EXPECT_EQ(got.account.LASTNAME, "Smith");
    expected.NumberOfRows = 0; // a loan's record alone counts no rows
    EXPECT_EQ(store.Loan("1"), expected);
    EXPECT_EQ(store.RowCount("1"), 25u);

    // Replacing the schedule keeps the loan's property details.
    Schedule second = sampleSchedule(12, 700);
    second.record.PropCity = "Elsewhere";
    store.ReplaceSchedule(smith, "1", second.record, second.rows);
    const StoredLoan replaced = store.LoadLoan("1");
    EXPECT_EQ(replaced.rows, second.rows);
    EXPECT_EQ(replaced.schedule.SolvedPayment, 700);
    EXPECT_EQ(replaced.schedule.PropCity, "Springfield");
    // ... which are written on their own.
    second.record.PropCity = "Bend";
    store.UpdateLoanProperty("1", second.record);
    EXPECT_EQ(store.LoadLoan("1").schedule.PropCity, "Bend");
    EXPECT_EQ(store.RowCount("1"), 12u);
}

TEST(ScheduleStore, AScheduleOfANewAccountWritesBothOrNeither) {
    Folder folder;
    ScheduleStore store(folder.path);
    StoredAccount kim = person("Baker", "Kim");
    Schedule bad = sampleSchedule(3);
    bad.rows[2].DueDate = -5; // no storable date
    EXPECT_EQ(codeOf([&] { store.SaveScheduleOfNewAccount(kim, bad.record, bad.rows); }), 302);
    EXPECT_TRUE(store.Accounts().empty());
    EXPECT_TRUE(store.AllLoans().empty());

    const Schedule good = sampleSchedule(3);
    const SavedLoan saved = store.SaveScheduleOfNewAccount(kim, good.record, good.rows);
    EXPECT_EQ(saved.accountNo, "BAKKIM001");
    EXPECT_EQ(store.LoansOfAccount("BAKKIM001"), std::vector<std::string>{saved.loanNo});
    EXPECT_TRUE(dbase::checkDatabase(folder.path).ok());
}

TEST(ScheduleStore, AccountsAreListedAndFoundInEachOrder) {
    Folder folder;
    ScheduleStore store(folder.path);
    for (const auto& [last, first] :
         {std::pair{"Zorn", "Al"}, {"Smolen", "Sue"}, {"Adams", "Zed"}, {"Smith", "John"}})
        store.AddAccount(person(last, first));
    const auto lastNames = [&](AccountOrder order) {
        std::vector<std::string> names;
        for (const StoredAccount& a : store.Accounts(order))
            names.push_back(a.LASTNAME);
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(lastNames(AccountOrder::Number), (Names{"Adams", "Smith", "Smolen", "Zorn"}));
    EXPECT_EQ(lastNames(AccountOrder::LastName), (Names{"Adams", "Smith", "Smolen", "Zorn"}));
    EXPECT_EQ(lastNames(AccountOrder::FirstName), (Names{"Zorn", "Smith", "Smolen", "Adams"}));

    // Each case: order, typed text, the last name found ("" for none).
    const struct {
        AccountOrder order;
        const char* typed;
        const char* found;
    } cases[] = {
        {AccountOrder::LastName, "sm", "Smith"}, // any case; the first of two
        {AccountOrder::LastName, "SMO", "Smolen"}, {AccountOrder::LastName, "", "Adams"},
        {AccountOrder::LastName, "Smz", ""}, // the next key does not begin with it
        {AccountOrder::LastName, "zz", ""},  // past the last key
        {AccountOrder::FirstName, "su", "Smolen"}, {AccountOrder::Number, "zoral", "Zorn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto found = store.FindAccount(c.order, c.typed);
        EXPECT_EQ(found ? found->LASTNAME : "", c.found);
    }
}

TEST(ScheduleStore, RemovingALoanTakesItsLinksAndRowsAndAnAccountItself) {
    Folder folder;
    ScheduleStore store(folder.path);
    const std::string baker = store.AddAccount(person("Baker", "Kim"));
    const std::string carter = store.AddAccount(person("Carter", "Kim"));
    const Schedule s = sampleSchedule(4);
    const std::string shared = store.SaveSchedule(baker, s.record, s.rows).loanNo;
    const std::string own = store.SaveSchedule(carter, s.record, s.rows).loanNo;
    store.Link(carter, shared);
    store.Link(carter, shared); // once only
    EXPECT_EQ(store.LoansOfAccount(carter), (std::vector<std::string>{own, shared}));
    EXPECT_EQ(store.OtherLinks(baker, shared), 1);

    store.RemoveLoan(shared);
    EXPECT_EQ(store.AllLoans(), std::vector<std::string>{own});
    EXPECT_TRUE(store.AccountsOfLoan(shared).empty());
    EXPECT_TRUE(store.LoansOfAccount(baker).empty());
    EXPECT_EQ(store.RowCount(shared), 0u);
    EXPECT_FALSE(store.Loan(shared));

    store.RemoveAccount(baker);
    ASSERT_EQ(store.Accounts().size(), 1u);
    EXPECT_EQ(store.Accounts()[0].ACCOUNTNO, carter);
    EXPECT_EQ(ScheduleStore(folder.path).Accounts().size(), 1u);
}

TEST(ScheduleStore, PackReportsItsProgressAndDropsTheDeletedRecords) {
    Folder folder;
    ScheduleStore store(folder.path);
    const std::string smith = store.AddAccount(person("Smith", "John"));
    const Schedule s = sampleSchedule(30);
    store.SaveSchedule(smith, s.record, s.rows);
    store.RemoveLoan(store.SaveSchedule(smith, s.record, s.rows).loanNo);

    std::vector<int> progress;
    store.Pack([&](int percent) { progress.push_back(percent); });
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GE(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);

    dbase::DbfTable rows;
    rows.open(folder.path / "Trans.dbf", dbase::DbfTable::OpenMode::ReadOnly);
    EXPECT_EQ(rows.physicalRecordCount(), 30u);
    rows.close();
    // the store goes on after the pack, its tables opened anew
    EXPECT_EQ(store.LoadLoan("1").rows, s.rows);
    EXPECT_TRUE(dbase::checkDatabase(folder.path).ok());
}

TEST(ScheduleStore, NumberedErrors) {
    const Schedule s = sampleSchedule(2);
    struct Case {
        const char* what;
        std::function<void(ScheduleStore&)> action;
        int code;
    };
    const Case cases[] = {
        {"account of no one", [](ScheduleStore& st) { st.AddAccount({}); }, 300},
        {"save to no account",
         [&](ScheduleStore& st) { st.SaveSchedule("NONE", s.record, s.rows); }, 316},
        {"update no account", [](ScheduleStore& st) { st.UpdateAccount("NONE", {}); }, 316},
        {"remove no account", [](ScheduleStore& st) { st.RemoveAccount("NONE"); }, 316},
        {"load no loan", [](ScheduleStore& st) { st.LoadLoan("42"); }, 317},
        {"remove no loan", [](ScheduleStore& st) { st.RemoveLoan("42"); }, 317},
        {"property of no loan", [](ScheduleStore& st) { st.UpdateLoanProperty("42", {}); }, 317},
        {"replace no loan",
         [&](ScheduleStore& st) {
             st.ReplaceSchedule(st.AddAccount(person("Smith", "Al")), "42", s.record, s.rows);
         },
         317},
        {"replace without loan number",
         [&](ScheduleStore& st) { st.ReplaceSchedule("SMIAL001", "", s.record, s.rows); }, 301},
        {"loan of no account", [&](ScheduleStore& st) { st.AddLoan("", s.record); }, 300},
        {"database file as output",
         [](ScheduleStore& st) { st.RefuseDatabaseFile(st.Folder() / "Loans.DBF"); }, 318},
        {"database file reached by a link",
         [](ScheduleStore& st) {
             std::filesystem::create_symlink(st.Folder() / "Trans.dbf", st.Folder() / "out.amo");
             st.RefuseDatabaseFile(st.Folder() / "out.amo");
         },
         318},
    };
    for (const Case& c : cases) {
        Folder folder;
        ScheduleStore store(folder.path);
        EXPECT_EQ(codeOf([&] { c.action(store); }), c.code) << c.what;
    }
    // a file that is not the database's may be written
    Folder folder;
    EXPECT_EQ(codeOf([&] { ScheduleStore(folder.path).RefuseDatabaseFile(folder.path / "x.amo"); }),
              0);
}

TEST(ScheduleStore, AFolderWithoutADatabaseRaises315AndGainsNothing) {
    Folder empty(false);
    const std::function<void(ScheduleStore&)> actions[] = {
        [](ScheduleStore& st) { st.Accounts(); },
        [](ScheduleStore& st) { st.AddAccount(person("Smith", "John")); },
        [](ScheduleStore& st) { st.LoadLoan("1"); },
        [](ScheduleStore& st) { st.Pack(); },
        [](ScheduleStore& st) { st.DatabaseVersion(); },
    };
    for (const auto& action : actions) {
        ScheduleStore store(empty.path);
        EXPECT_EQ(codeOf([&] { action(store); }), 315);
    }
    EXPECT_TRUE(std::filesystem::is_empty(empty.path));
}

TEST(ScheduleStore, AChangeWhileAnotherHoldsTheLockHearsTheDatabaseIsBusy) {
    Folder folder;
    ScheduleStore store(folder.path);
    const std::string smith = store.AddAccount(person("Smith", "John"));
    const Schedule s = sampleSchedule(2);
    const std::string loan = store.SaveSchedule(smith, s.record, s.rows).loanNo;
    store.SetLockWait(std::chrono::milliseconds(50));
    {
        const dbase::DatabaseLock writer(folder.path);
        const std::function<void()> changes[] = {
            [&] { store.AddAccount(person("Baker", "Kim")); },
            [&] { store.SaveSchedule(smith, s.record, s.rows); },
            [&] { store.UpdateLoanProperty(loan, s.record); },
            [&] { store.RemoveLoan(loan); },
            [&] { store.Pack(); },
        };
        for (const auto& change : changes)
            EXPECT_EQ(codeOf(change), 314);
    }
    // nothing was changed meanwhile
    EXPECT_EQ(store.Accounts().size(), 1u);
    EXPECT_EQ(store.AllLoans(), std::vector<std::string>{loan});
    EXPECT_EQ(store.LoadLoan(loan).rows, s.rows);
}

TEST(ScheduleStore, TheListingShowsEachAccountWithItsLoansInLinkOrder) {
    Folder folder;
    ScheduleStore store(folder.path);
    const std::string smith = store.AddAccount(person("Smith", "John"));
    StoredAccount acme;
    acme.BUSINESS = "Acme";
    const std::string acmeNo = store.AddAccount(acme);
    store.AddAccount(person("Baker", "Kim"));
    const Schedule s = sampleSchedule(1);
    const std::string first = store.SaveSchedule(smith, s.record, s.rows).loanNo;
    const std::string shared = store.SaveSchedule(acmeNo, s.record, s.rows).loanNo;
    const std::string last = store.SaveSchedule(smith, s.record, s.rows).loanNo;
    store.Link(smith, shared);

    const std::vector<AccountListing> expected{
        {acmeNo, "", "", "Acme", {shared}},
        {"BAKKIM001", "Baker", "Kim", "", {}},
        {smith, "Smith", "John", "", {first, last, shared}},
    };
    EXPECT_EQ(acmeNo, "ACM001");
    EXPECT_EQ(store.ListAccounts(), expected);
    std::vector<AccountListing> visited;
    store.VisitAccounts([&](const AccountListing& a) { visited.push_back(a); });
    EXPECT_EQ(visited, expected);
}

// Every value the store maps is a text column of its table, and its width
// is the table's: a misspelt column would fail only when written.
TEST(ScheduleStore, MappedColumnsAreTextColumnsOfTheirTables) {
    const auto textColumn = [](const dbase::TableLayout& table, std::string_view name) {
        for (const dbase::FieldDef& f : table.fields)
            if (f.name == name)
                return f.type == 'C';
        return false;
    };
    for (const AccountColumn& c : AccountColumns)
        EXPECT_TRUE(textColumn(dbase::accountsTable(), c.name)) << c.name;
    for (const LoanPropertyColumn& c : LoanPropertyColumns)
        EXPECT_TRUE(textColumn(dbase::loansTable(), c.name)) << c.name;
    EXPECT_EQ(accountColumnWidth("PHONE2EXT"), 4u);
    EXPECT_EQ(accountColumnWidth("COMMENT"), 254u);
    EXPECT_EQ(loanColumnWidth("OTHERCOLLA"), 50u);
}
