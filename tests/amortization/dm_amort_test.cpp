// The schedule database object on an empty database made by the engine.

#include "amort_test_support.h"
#include "storage/dbase/amort_db_exception.h"
#include "storage/dbase/database_check.h"
#include "storage/dbase/dbf_date.h"
#include "storage/dbase/dbf_table.h"
#include "storage/dbase/empty_database.h"
#include "storage/dbase/schedule_tables.h"
#include "storage/dm_amort.h"
#include "storage/schedule_file.h"

#include "support/file_faults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace quorvant;
using dbase::DbfTable;
using dbase::TableLayout;
using quorvant::test::addRunningTotals;

namespace {

// A throwaway database for one test: a temporary folder, the account, schedule and row records the
// database object is attached to, and the object itself. Members are built in declaration order,
// so `folder` exists before `dm` is built from it, and `dm` is destroyed first, before the records
// it points to and before the folder is removed.
struct Database {
    QTemporaryDir dir;
    std::filesystem::path folder{dir.path().toStdString()};
    TAccountRecord account;
    TScheduleRecord schedule;
    std::vector<TschFlexRow> rows;
    TdmAmort dm{folder};

    // The members, `dm` included, are built before this body runs, so the empty tables are created
    // after the object already exists. Attaching hands the object pointers to this struct's own
    // records, which later code fills in place.
    explicit Database(TdmAmort::Mode mode = TdmAmort::ModeSave) {
        dbase::createEmptyDatabase(folder);
        dm.Attach(&account, &schedule, mode, &rows);
    }

    // Starts an account, sets the names and, if given, a typed number, then posts it and returns
    // the number the object reports. With no typed number, PostAccount assigns one, as the
    // numbering tests expect.
    std::string addAccount(const std::string& last, const std::string& first,
                           const std::string& typed = "") {
        dm.NewAccount();
        dm.Accounts().setText("LASTNAME", last);
        dm.Accounts().setText("FIRSTNAME", first);
        if (!typed.empty())
            dm.Accounts().setText("ACCOUNTNO", typed);
        dm.PostAccount();
        return dm.CurrentAccountNo();
    }
};

// Runs `action` and returns the code of the EQuorvantError it throws, or 0 if it throws nothing.
// No checked operation uses 0 as an error code, so a missing throw can never match an expected
// code by chance. Exceptions of any other type are not caught and reach the test.
int expectCode(const std::function<void()>& action) {
    try {
        action();
    } catch (const EQuorvantError& e) {
        return e.code();
    }
    return 0;
}

// A schedule whose every stored value fits its table field exactly: amounts
// in cents, rates within the field's decimals, user text of two characters.
TScheduleFile sampleSchedule(int rowCount) {
    TScheduleFile f;
    f.account.FIRSTNAME = "John";
    f.account.MI = "Q";
    f.account.LASTNAME = "Smith";
    f.account.BUSINESS = "Smith Hardware";
    f.account.ADDRESS1 = "1 Main St";
    f.account.CITY = "Springfield";
    f.account.ZIP = "12345";
    f.account.COUNTRY = "USA";
    f.account.PHONE1 = "555-0100";
    f.account.PHONE2EXT = "12";
    f.account.STATE = "IL";
    TScheduleRecord& s = f.schedule;
    s.Amount = 100000;
    // One payment fewer than rows: 25 rows give 24 payments, and a single row gives 0.
    s.NumPayments = static_cast<std::uint16_t>(rowCount - 1);
    s.Rate = 7.125f; // exact in binary and in N 7.5
    s.SolvedPayment = 673.72;
    // Dates are stored as the dbase day numbers of these calendar days, so they can be compared
    // with the stored D fields without any conversion.
    s.OrigDate = dbase::dayNumberOf(2020, 1, 15);
    s.FirstPmtDate = dbase::dayNumberOf(2020, 3, 1);
    s.PaymentCode = 6;
    s.CompoundingCode = 6;
    s.Points = 1.5f;
    s.AdvanceStart = true;
    s.TotalPayments = 242539.2;
    s.OddInterest = 12.34;
    s.OddDays = 16;
    s.BalloonPeriod = 7;
    s.OneTimeFees = 250;
    s.PointsAmount = 1500;
    s.DaysToFirst = 46;
    s.WholePeriods = 1;
    s.OddFraction = 0.5;
    s.DaysToLast = 10974;
    s.InterestPeriodsPerYear = 12;
    s.OptimizePayments = true;
    s.Collateral = "House";
    s.PropAddress = "2 Elm St";
    s.PropCity = "Springfield";
    s.PropState = "IL";
    s.Comment = "garage";
    s.BalloonAmount = 99.5;
    s.NumberOfRows = rowCount;
    for (int i = 0; i < rowCount; ++i) {
        TschFlexRow r;
        // Twelve rows per loan year: rows 0 to 11 are year 1 and row 12 starts year 2.
        r.LoanYear = static_cast<std::int16_t>(i / 12 + 1);
        // Row dates are 30 days apart from the first payment date, so every row stores a different
        // date.
        r.Date = s.FirstPmtDate + 30 * i;
        r.RowNo = static_cast<std::int16_t>(i);
        r.PmtNo = static_cast<std::int16_t>(i);
        // For i = 13 the label is "13/2".
        r.Label = std::to_string(i) + "/" + std::to_string(i / 12 + 1);
        r.DueDate = r.Date;
        // Alternates true and false, so both values of the flag go through the save and the read.
        r.DueDateCalc = i % 2 == 0;
        r.PenaltyDate = r.Date + 10;
        r.Payment = 673.72;
        r.PaymentCalc = true;
        r.ExtraPayment = i == 3 ? 100 : 0;
        r.Principal = 80.25 + i;
        r.Interest = 593.47 - i;
        r.Shortfall = i == 5 ? 1.25 : 0;
        r.Balance = 100000 - 80.25 * i;
        r.DaysLate = 30;
        // A negative value, so the round trip also carries the sign of a stored number.
        r.DaysInPeriod = -2;
        r.PeriodFraction = 1;
        r.RatePct = 7.125;
        r.RateChange = i == 0;
        r.AccrualRatePct = 7.125;
        r.PeriodRate = 0.59375;
        r.DailyRate = 0.01952055;
        r.MinPaymentDue = 673.72;
        r.Escrow = 120.5;
        r.LatePenalty = 15;
        r.OtherAmount = 2.5;
        r.EscrowBalance = 241;
        r.PenaltyBalance = 30;
        r.RowPmtFreq = 6;
        r.RowCompFreq = 6;
        r.Actual = i < 2;
        r.TransType = 1;
        r.TransFlag = 4;
        r.UserText = "ab";
        r.ClientRef = "C-" + std::to_string(i);
        r.Comment = "row " + std::to_string(i);
        f.rows.push_back(r);
    }
    // Runs once, after every row is built, so the running totals span the whole list. The expected
    // rows and the saved rows both carry its result.
    addRunningTotals(f.rows);
    return f;
}

// Saves `file` as a new loan of a new account made from its account record.
std::string saveNew(Database& d, const TScheduleFile& file) {
    // The object reads these records through the pointers given at Attach, so they are copied in
    // before any call. NewAccount takes its names from `d.account`, so the new account is numbered
    // from the file's names.
    d.account = file.account;
    d.schedule = file.schedule;
    d.rows = file.rows;
    d.dm.NewAccount();
    d.dm.PostAccount();
    d.dm.NewLoan();
    d.dm.Finish();
    return d.dm.CurrentLoanNo();
}

// The rows of `loan` as a fresh database object reads them from the files.
std::vector<TschFlexRow> savedRows(const Database& d, const std::string& loan) {
    // A second object on the same folder in get mode, so the rows come from the files and not from
    // anything the saving object still holds.
    TdmAmort reader(d.folder);
    TScheduleFile got;
    reader.Attach(&got.account, &got.schedule, TdmAmort::ModeGet, &got.rows);
    // A missing loan records a non-fatal failure and returns no rows, so the caller's comparison
    // fails as well.
    if (!reader.SelectLoan(loan)) {
        ADD_FAILURE() << "loan " << loan << " is not in the database";
        return {};
    }
    reader.Finish();
    return got.rows;
}

} // namespace

TEST(TdmAmortNumbering, AccountNumbersTakeTheHighestOfThePrefixPlusOne) {
    Database d;
    // One step adds an account and may first delete one, so the numbering is checked after gaps
    // appear.
    struct Step {
        const char* last;
        const char* first;
        const char* deleteFirst; // an account removed before this one is added
        const char* expected;
    };
    // SMIJOH001 and SMIJOH002 are the worked example for John Smith; after
    // SMIJOH001 is deleted a count of the prefix would give SMIJOH002 again.
    const Step steps[] = {
        {"Smith", "John", nullptr, "SMIJOH001"},
        {"Smith", "John", nullptr, "SMIJOH002"},
        {"smithers", "johanna", nullptr, "SMIJOH003"},
        {"Jones", "Al", nullptr, "JONAL001"},
        {"Smith", "John", "SMIJOH001", "SMIJOH004"},
        {"Smith", "John", "SMIJOH004", "SMIJOH004"}, // the highest itself is free again
        {"Li", "", nullptr, "LI001"},
        {"", "Madonna", nullptr, "MAD001"},
    };
    // Worked through: the prefix is the first three letters of the last name and the first name,
    // in capitals. "smithers", "johanna" give SMIJOH, share John Smith's counter and get 003.
    // "Jones", "Al" give JONAL. After SMIJOH001 is deleted, the highest number left is 003, so the
    // next is 004. Once 004 is deleted, 003 is again the highest, so 004 comes back.
    for (const Step& s : steps) {
        if (s.deleteFirst) {
            ASSERT_TRUE(d.dm.SelectAccount(s.deleteFirst));
            d.dm.Accounts().deleteRecord();
        }
        EXPECT_EQ(d.addAccount(s.last, s.first), s.expected) << s.last << ", " << s.first;
    }
}

// Typed numbers are kept as given. "SMIJOHX9" has a suffix that is not all digits, so it does not
// count, while "SMIJOH041" does: the next automatic number is 042.
TEST(TdmAmortNumbering, TypedNumbersStayAndForeignSuffixesAreIgnored) {
    Database d;
    EXPECT_EQ(d.addAccount("Smith", "John", "custom-7"), "custom-7");
    EXPECT_EQ(d.addAccount("Smith", "John", "SMIJOHX9"), "SMIJOHX9");
    EXPECT_EQ(d.addAccount("Smith", "John", "SMIJOH041"), "SMIJOH041");
    EXPECT_EQ(d.addAccount("Smith", "John"), "SMIJOH042");
    // an edit of an existing account is never renumbered
    ASSERT_TRUE(d.dm.SelectAccount("smijoh042"));
    // Editing and posting an existing record must keep its number: only a new account is numbered.
    d.dm.Accounts().edit();
    d.dm.Accounts().setText("FIRSTNAME", "Jack");
    d.dm.PostAccount();
    EXPECT_EQ(d.dm.CurrentAccountNo(), "SMIJOH042");
}

TEST(TdmAmortNumbering, AnAccountWithoutNamesOrNumberIsRefused) {
    Database d;
    d.dm.NewAccount();
    // Posting a new account with no last name, first name or typed number fails with code 300.
    EXPECT_EQ(expectCode([&] { d.dm.PostAccount(); }), 300);
}

TEST(TdmAmortNumbering, NewAccountIsPrefilledFromTheAccountRecordButNotMI) {
    Database d;
    // The sample account has a middle initial "Q", so the empty MI read back shows that this field
    // is not copied.
    d.account = sampleSchedule(1).account;
    d.dm.NewAccount();
    d.dm.PostAccount();
    EXPECT_EQ(d.dm.CurrentAccountNo(), "SMIJOH001");
    EXPECT_EQ(d.dm.Accounts().text("CITY"), "Springfield");
    EXPECT_EQ(d.dm.Accounts().text("BUSINESS"), "Smith Hardware");
    EXPECT_EQ(d.dm.Accounts().text("MI"), "");
    // Posting stamps a valid record date.
    EXPECT_NE(d.dm.Accounts().date("RECORDDATE"), dbase::BadDate);
}

// Loan numbers rise from 1. After loan 2 is deleted, the next loan is 3, not 2 again, and the
// account lists only 1 and 3.
TEST(TdmAmortLoans, LoanNumbersGrowAndAreNeverReused) {
    Database d;
    d.addAccount("Smith", "John");
    d.dm.NewLoan();
    EXPECT_EQ(d.dm.CurrentLoanNo(), "1");
    d.dm.NewLoan();
    EXPECT_EQ(d.dm.CurrentLoanNo(), "2");
    d.dm.DeleteLoan();
    d.dm.NewLoan();
    EXPECT_EQ(d.dm.CurrentLoanNo(), "3");
    EXPECT_EQ(d.dm.LoansOfCurrentAccount(), (std::vector<std::string>{"1", "3"}));
}

// Two accounts share one loan through link records, and deleting the loan must remove every link
// to it.
TEST(TdmAmortLoans, LinksSharedByTwoAccountsAndDeletingTheLoanRemovesBoth) {
    Database d;
    const std::string a = d.addAccount("Smith", "John");
    d.dm.NewLoan();
    const std::string loan = d.dm.CurrentLoanNo();
    const std::string b = d.addAccount("Doe", "Jane");
    d.dm.Link(b, loan);
    // Linking the same pair twice leaves one link, so each account still counts one other link
    // below.
    d.dm.Link(b, loan); // a second link of the same pair is not added
    d.dm.Link(a, loan);
    EXPECT_EQ(d.dm.AccountsOfLoan(loan), (std::vector<std::string>{a, b}));
    EXPECT_EQ(d.dm.OtherLinks(a, loan), 1);
    EXPECT_EQ(d.dm.OtherLinks(b, loan), 1);
    // OtherLinks counts the loan's links held by accounts other than the one given. An account
    // with no link sees both, giving 2.
    EXPECT_EQ(d.dm.OtherLinks("NOBODY", loan), 2);

    d.dm.Unlink(b, loan);
    EXPECT_EQ(d.dm.OtherLinks(a, loan), 0);
    // B is linked again, so the deletion below has two links to remove.
    d.dm.Link(b, loan);

    ASSERT_TRUE(d.dm.SelectLoan(loan));
    d.dm.DeleteLoan();
    EXPECT_TRUE(d.dm.AccountsOfLoan(loan).empty());
    EXPECT_TRUE(d.dm.LoansOfAccount(a).empty());
    EXPECT_TRUE(d.dm.LoansOfAccount(b).empty());
    EXPECT_FALSE(d.dm.SelectLoan(loan));
}

// RATE is N 7.5, so the width of seven characters limits the decimals once the integer part grows.
TEST(TdmAmortLoans, RatesWithMoreDecimalsThanTheFieldAreRounded) {
    Database d;
    d.addAccount("Smith", "John");
    struct Case {
        float rate;
        double stored; // RATE is N 7.5: "7.12346" has seven characters
    } cases[] = {{7.123456f, 7.12346}, {12.345678f, 12.3457}, {99.999999f, 100.0}, {0.5f, 0.5}};
    for (const Case& c : cases) {
        d.schedule.Rate = c.rate;
        // NewLoan writes the attached schedule's rate into the new loan record, which is read back
        // here.
        d.dm.NewLoan();
        EXPECT_DOUBLE_EQ(d.dm.Loans().number("RATE"), c.stored) << c.rate;
    }
}

TEST(TdmAmortFinish, GetAfterSaveGivesBackTheScheduleFile) {
    Database d;
    const TScheduleFile original = sampleSchedule(25);
    const std::string loan = saveNew(d, original);
    EXPECT_EQ(d.dm.RowCount(loan), 25u);

    TdmAmort reader(d.folder);
    TScheduleFile got;
    // BalloonAmount is not stored, so the reader's copy is preset to the original and the
    // full-record comparison still holds.
    got.schedule.BalloonAmount = original.schedule.BalloonAmount; // not stored: kept as found
    reader.Attach(&got.account, &got.schedule, TdmAmort::ModeGet, &got.rows);
    ASSERT_TRUE(reader.SelectAccount("SMIJOH001"));
    ASSERT_TRUE(reader.SelectLoan(loan));
    reader.Finish();

    TScheduleFile expected = original;
    expected.account.ACCOUNTNO = "SMIJOH001";
    // The sample account has MI "Q", but a new account leaves it empty, so the expectation is
    // changed to match.
    expected.account.MI = ""; // a new account takes no middle initial from the record
    expected.schedule.LoanNumber = loan;
    EXPECT_EQ(got.account, expected.account);
    EXPECT_EQ(got.schedule, expected.schedule);
    ASSERT_EQ(got.rows.size(), expected.rows.size());
    for (std::size_t i = 0; i < got.rows.size(); ++i)
        EXPECT_EQ(got.rows[i], expected.rows[i]) << "row " << i;
    // Equal encodings show that no field differs, including any the comparison operators might not
    // cover.
    EXPECT_EQ(EncodeScheduleFile(got), EncodeScheduleFile(expected));
}

// Each Finish replaces the loan's rows with the attached list: 30 rows, then 12, then none.
TEST(TdmAmortFinish, SavingAgainReplacesTheRows) {
    Database d;
    const std::string loan = saveNew(d, sampleSchedule(30));
    d.rows = sampleSchedule(12).rows;
    d.dm.Finish();
    EXPECT_EQ(d.dm.RowCount(loan), 12u);
    d.rows.clear();
    // An empty list is saved too, and leaves the loan with no rows.
    d.dm.Finish();
    EXPECT_EQ(d.dm.RowCount(loan), 0u);
}

TEST(TdmAmortFinish, AFailurePartWayLeavesTheSavedScheduleIntact) {
    Database d;
    const TScheduleFile first = sampleSchedule(20);
    const std::string loan = saveNew(d, first);
    d.rows = sampleSchedule(40).rows;
    for (auto& r : d.rows)
        r.Comment = "second save";
    // Trans.dbf is the table that holds the schedule rows, the file the fault below targets.
    const auto rowsFile = d.folder / "Trans.dbf";
    const auto sizeBefore = std::filesystem::file_size(rowsFile);
    {
        // the disk fills up part-way through the new rows
        const file_faults::FailWrites full(file_faults::failAfterBytes("Trans.dbf", 5000, ENOSPC));
        EXPECT_THROW(d.dm.Finish(), EQuorvantError);
    }
    // The loan still has the 20 rows of the first save, not some of the 40.
    EXPECT_EQ(d.dm.RowCount(loan), 20u);
    // the rows that never became part of the table gave their room back
    EXPECT_EQ(std::filesystem::file_size(rowsFile), sizeBefore);

    // read back from the files by a fresh object
    EXPECT_EQ(savedRows(d, loan), first.rows);
}

// The first save of a loan just made fails (a value too large for its field):
// the loan goes again with its link, no loan stays without rows.
TEST(TdmAmortFinish, AFailedFirstSaveLeavesNoLoanWithoutRows) {
    // Loan 1 is saved normally first, so the failed loan is number 2 and the database already has
    // content to damage.
    Database d;
    saveNew(d, sampleSchedule(5));
    const TScheduleFile second = sampleSchedule(8);
    d.schedule = second.schedule;
    d.rows = second.rows;
    d.rows[6].DaysLate = 1000000000; // DAYSLATE is N 8
    // The attached rows already hold the value that does not fit, so the loan is made first and
    // the failure comes only at Finish.
    d.dm.NewLoan();
    const std::string loan = d.dm.CurrentLoanNo();
    EXPECT_EQ(loan, "2");
    EXPECT_THROW(d.dm.Finish(), EQuorvantError);
    // After the failure the object has no current loan, and neither the loan nor its links can be
    // found.
    EXPECT_FALSE(d.dm.HasCurrentLoan());
    EXPECT_FALSE(d.dm.SelectLoan(loan));
    EXPECT_TRUE(d.dm.AccountsOfLoan(loan).empty());
    EXPECT_EQ(d.dm.AllLoans(), std::vector<std::string>{"1"});
    // Running the database check afterwards confirms that the failed save left the tables
    // consistent.
    EXPECT_TRUE(dbase::checkDatabase(d.folder).ok());
}

// The new rows reach the file but not the count that makes them part of the
// table: the old rows stay, counted and unmarked.
TEST(TdmAmortFinish, AFailureBeforeTheRowCountLeavesTheSavedScheduleIntact) {
    Database d;
    const TScheduleFile first = sampleSchedule(20);
    const std::string loan = saveNew(d, first);
    d.rows = sampleSchedule(40).rows;
    {
        // every write of the rows succeeds but the header's (the count)
        const file_faults::FailWrites failing(file_faults::failWritesTo(
            "Trans.dbf", [](const file_faults::Write& w) { return w.offset >= 0 && w.offset < 32; },
            EIO));
        EXPECT_THROW(d.dm.Finish(), EQuorvantError);
    }
    // The count was never written, so the table still ends after the old rows and those 20 are the
    // ones counted.
    EXPECT_EQ(d.dm.RowCount(loan), 20u);

    EXPECT_EQ(savedRows(d, loan), first.rows);

    // the next save goes through and replaces them
    d.dm.Finish();
    EXPECT_EQ(d.dm.RowCount(loan), 40u);
    EXPECT_EQ(savedRows(d, loan), d.rows);
}

TEST(TdmAmortErrors, NumberedErrorsOfTheOperations) {
    struct Case {
        const char* what;
        std::function<void(Database&)> action;
        int code;
    };
    // Each case runs on its own fresh Database, so what one action leaves behind does not affect
    // the next.
    const Case cases[] = {
        {"attach without records",
         [](Database& d) { d.dm.Attach(nullptr, &d.schedule, TdmAmort::ModeGet, &d.rows); }, 305},
        {"closed database",
         [](Database& d) {
             // An object built on the folder but never attached.
             TdmAmort closed(d.folder);
             closed.NewAccount();
         },
         304},
        {"save without account",
         [](Database& d) {
             // The selection finds no account, so Finish has no account to save under.
             d.dm.SelectAccount("NONE");
             d.dm.Finish();
         },
         300},
        {"save without loan",
         [](Database& d) {
             d.addAccount("Smith", "John");
             d.dm.Finish();
         },
         301},
        {"bad due date",
         [](Database& d) {
             d.addAccount("Smith", "John");
             d.dm.NewLoan();
             d.rows.resize(1);
             // A negative due date cannot be stored as a date, and the save fails with 302.
             d.rows[0].DueDate = -5;
             d.dm.Finish();
         },
         302},
        {"bad penalty date",
         [](Database& d) {
             d.addAccount("Smith", "John");
             d.dm.NewLoan();
             d.rows.resize(1);
             // A day number too large for a date field, for which the save fails with 303.
             d.rows[0].PenaltyDate = 9000000;
             d.dm.Finish();
         },
         303},
        {"link without account", [](Database& d) { d.dm.Link("", "1"); }, 300},
        {"link without loan", [](Database& d) { d.dm.Link("A", " "); }, 301},
    };
    for (const Case& c : cases) {
        Database d;
        EXPECT_EQ(expectCode([&] { c.action(d); }), c.code) << c.what;
    }
    // every numbered error is of the database's own type with its message
    for (int code = 300; code <= 313; ++code) {
        const EAmortDB e(code);
        EXPECT_EQ(e.code(), code);
        EXPECT_NE(std::string(e.what()), "Unknown Error ");
    }
    EXPECT_STREQ(EAmortDB(399).what(), "Unknown Error ");
    EXPECT_EQ(EAmortDBVer().code(), 313);
}

TEST(TdmAmortVersion, CurrentDatabaseAndSystemTableWithoutDBVER) {
    Database d;
    // A database made by the engine is version 2.0.
    EXPECT_DOUBLE_EQ(d.dm.DatabaseVersion(), 2.0);
    EXPECT_TRUE(TdmAmort::IsCurrentVersion(d.dm.DatabaseVersion()));

    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    auto fields = dbase::systemTable().fields;
    fields.pop_back(); // the earlier layout: no DBVER
    DbfTable::create(folder / "Sysinfo.dbf", fields);
    TdmAmort old(folder);
    // A system table without the DBVER field reads as version -1, which is not current.
    EXPECT_DOUBLE_EQ(old.DatabaseVersion(), -1);
    EXPECT_FALSE(TdmAmort::IsCurrentVersion(-1));
}

TEST(TdmAmortMaskedSSNumber, ShowsOnlyTheLastFourDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"123-45-6789", "***-**-6789"}, {"", ""}, {"6789", "6789"}, {"12-345", "*2-345"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(MaskedSSNumber(in), out) << in;
}

// ---- an independent reader of the tables

namespace {

// The folder of the Perl helper scripts, set by the build.
const std::filesystem::path scripts = QUORVANT_XBASE_SCRIPTS;

bool haveXBase() {
    // True when perl exits with status 0 after loading the XBase module, so the tests below can be
    // skipped where it is missing.
    return std::system("perl -MXBase -e1 >/dev/null 2>&1") == 0;
}

// The stored records of a table as Perl's XBase reads them: "deleted|LOANNO" lines.
std::vector<std::string> xbaseRecords(const std::filesystem::path& table) {
    const std::string command =
        "perl '" + (scripts / "xbase_dump.pl").string() + "' '" + table.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    // Reads the script's whole output until fread returns 0.
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    // A nonzero exit status of the script fails the test, even if it printed some records.
    EXPECT_EQ(::pclose(pipe), 0) << command;
    std::vector<std::string> records;
    std::size_t at = 0;
    // Each "REC " line becomes the text up to its second bar. "REC 1|2|..." gives "1|2". The
    // search starts at index 2, past the flag's bar at index 1.
    while ((at = out.find("REC ", at)) != std::string::npos) {
        const auto end = out.find('\n', at);
        const std::string line = out.substr(at + 4, end - at - 4);
        const auto second = line.find('|', 2);
        records.push_back(line.substr(0, second));
        // On a last line without a newline, `end` is npos and the next find from npos also gives
        // npos, which ends the loop.
        at = end;
    }
    return records;
}

std::size_t countOf(const std::vector<std::string>& records, const std::string& record) {
    return static_cast<std::size_t>(std::count(records.begin(), records.end(), record));
}

} // namespace

// An outside reader sees deleted records too: "1|" marks them, "0|" marks live ones.
TEST(TdmAmortXBase, TheReaderFindsExactlyTheSavedRowsAfterSavesDeletesAndPack) {
    if (!haveXBase())
        GTEST_SKIP() << "perl with the XBase module (libdbd-xbase-perl) is not installed";
    Database d;
    const std::string first = saveNew(d, sampleSchedule(15));
    d.dm.NewLoan();
    d.rows = sampleSchedule(9).rows;
    d.dm.Finish();
    const std::string second = d.dm.CurrentLoanNo();
    // Resaving the second loan marks its 9 old rows deleted and appends 6 new ones, as the counts
    // below expect.
    d.rows = sampleSchedule(6).rows; // saved again: 9 rows replaced by 6
    d.dm.Finish();

    const auto trans = d.folder / "Trans.dbf";
    auto records = xbaseRecords(trans);
    EXPECT_EQ(countOf(records, "0|" + first), 15u);
    EXPECT_EQ(countOf(records, "0|" + second), 6u);
    EXPECT_EQ(countOf(records, "1|" + second), 9u);

    ASSERT_TRUE(d.dm.SelectLoan(first));
    d.dm.DeleteLoan();
    // Pack removes the deleted records from all tables: only the second loan's 6 rows, its loan
    // record and its one link remain.
    d.dm.Pack();
    records = xbaseRecords(trans);
    EXPECT_EQ(records, std::vector<std::string>(6, "0|" + second));
    EXPECT_EQ(xbaseRecords(d.folder / "Loans.DBF"), std::vector<std::string>{"0|" + second});
    EXPECT_EQ(xbaseRecords(d.folder / "XREF.DBF"), std::vector<std::string>{"0|" + second});

    // the object reopened its tables after the pack and still reads the loan
    EXPECT_EQ(d.dm.RowCount(second), 6u);
    d.dm.RebuildIndexes();
    EXPECT_EQ(d.dm.RowCount(second), 6u);
}

// ---- upgrade from the earlier layout

namespace {

using dbase::FieldDef;

// The earlier layout, as far as the upgrade reads it.
const std::vector<FieldDef> earlierAccounts = {
    {"ACCOUNTNO", 'C', 20, 0}, {"LASTNAME", 'C', 25, 0},  {"FIRSTNAME", 'C', 25, 0},
    {"MI", 'C', 1, 0},         {"ADDRESS1", 'C', 40, 0},  {"CITY", 'C', 40, 0},
    {"STATE", 'C', 2, 0},      {"RECORDDATE", 'D', 8, 0}, {"RECORDTIME", 'C', 8, 0},
    {"COMMENT", 'C', 254, 0},
};
// Field definitions are name, type, width and decimals, with the old field names the upgrade
// reads.
const std::vector<FieldDef> earlierLoans = {
    {"LOANNO", 'C', 9, 0},      {"COLLATERIA", 'C', 25, 0}, {"PROPADDRES", 'C', 40, 0},
    {"BLOCKNO", 'C', 8, 0},     {"LOTNO", 'C', 8, 0},       {"PROPCITY", 'C', 40, 0},
    {"PROPSTATE", 'C', 2, 0},   {"PROPZIP", 'C', 10, 0},    {"PROPCNTRY", 'C', 40, 0},
    {"OTHERCOLLA", 'C', 50, 0}, {"INITAMT", 'N', 11, 2},    {"INITTERM", 'N', 5, 0},
    {"INITRATE", 'N', 7, 3},    {"REGPMT", 'N', 11, 2},     {"ORIGDATE", 'D', 8, 0},
    {"FRSTPMTDT", 'D', 8, 0},   {"PMTSPERYR", 'N', 2, 0},   {"CMPPERYR", 'N', 2, 0},
    {"AMORTMTHD", 'N', 2, 0},   {"RATEBASIS", 'N', 2, 0},   {"POINTS", 'N', 7, 3},
    {"PNTSMTHD", 'N', 1, 0},
};
const std::vector<FieldDef> earlierLinks = {
    {"LOANNO", 'C', 9, 0}, {"ACCOUNTNO", 'C', 20, 0}, {"PRIMARY", 'C', 1, 0},
    {"USERID", 'C', 6, 0}, {"RECORDDATE", 'D', 8, 0}, {"RECORDTIME", 'C', 8, 0},
};
const std::vector<FieldDef> earlierRows = {
    {"LOANNO", 'C', 9, 0},     {"TRANSDATE", 'D', 8, 0},  {"TRANSNO", 'N', 5, 0},
    {"PMTNOYR", 'C', 8, 0},    {"DUEDATE", 'D', 8, 0},    {"PMT", 'N', 15, 2},
    {"PRINCIPAL", 'N', 15, 2}, {"INTEREST", 'N', 15, 2},  {"PRINBAL", 'N', 15, 2},
    {"DAYSLATE", 'N', 8, 0},   {"RATE", 'N', 12, 8},      {"USERID", 'C', 2, 0},
    {"RECORDDATE", 'D', 8, 0}, {"RECORDTIME", 'C', 8, 0}, {"CLIREFNO", 'C', 8, 0},
    {"COMMENT", 'C', 127, 0},
};
// the system record had no database version yet
const std::vector<FieldDef> earlierSystem = {
    {"LASTLOANNO", 'N', 9, 0}, {"LASTACCTNO", 'C', 20, 0}, {"INSTALDATE", 'D', 8, 0},
    {"RUNCNT", 'N', 6, 0},     {"LASTRUNDAT", 'D', 8, 0},  {"BAKUPDATE", 'D', 8, 0},
    {"BAKUPCNTS", 'N', 6, 0},  {"SAVECNTS", 'N', 6, 0},    {"USERLAST", 'C', 25, 0},
    {"USERFIRST", 'C', 25, 0}, {"USERID", 'C', 9, 0},      {"COMPANY", 'C', 40, 0},
    {"ADDRESS1", 'C', 40, 0},  {"ADDRESS2", 'C', 40, 0},   {"CITY", 'C', 40, 0},
    {"STATE", 'C', 2, 0},      {"ZIP", 'C', 10, 0},        {"COUNTRY", 'C', 25, 0},
};

// Opens the table exclusively, appends one record, lets `fill` set its fields and posts it.
void appendRecord(const std::filesystem::path& path, const std::function<void(DbfTable&)>& fill) {
    DbfTable t;
    t.open(path, DbfTable::OpenMode::Exclusive, false);
    t.append();
    fill(t);
    t.post();
}

// A small database of the earlier layout: one account, one loan of the
// earlier monthly code 2 with 2 rows, its link, and the system record.
void makeEarlierDatabase(const std::filesystem::path& folder) {
    // The five tables of the earlier layout, under the file names the upgrade and its backups use.
    DbfTable::create(folder / "Accnts.dbf", earlierAccounts);
    DbfTable::create(folder / "Loans.DBF", earlierLoans);
    DbfTable::create(folder / "XREF.DBF", earlierLinks);
    DbfTable::create(folder / "Trans.dbf", earlierRows);
    DbfTable::create(folder / "Sysinfo.dbf", earlierSystem);
    appendRecord(folder / "Accnts.dbf", [](DbfTable& t) {
        t.setText("ACCOUNTNO", "SMIJOH001");
        t.setText("LASTNAME", "Smith");
        t.setText("FIRSTNAME", "John");
        t.setText("CITY", "Springfield");
    });
    appendRecord(folder / "Loans.DBF", [](DbfTable& t) {
        t.setText("LOANNO", "7");
        t.setText("COLLATERIA", "Boat");
        t.setNumber("INITAMT", 5000);
        t.setInteger("INITTERM", 24);
        t.setNumber("INITRATE", 9.5);
        t.setNumber("REGPMT", 229.58);
        t.setDate("ORIGDATE", dbase::dayNumberOf(1998, 5, 1));
        t.setDate("FRSTPMTDT", dbase::dayNumberOf(1998, 6, 1));
        // Earlier payment code 2, which the upgrade maps to monthly, as checked below.
        t.setInteger("PMTSPERYR", 2);
        t.setInteger("CMPPERYR", 2);
        t.setInteger("AMORTMTHD", 5);
        t.setInteger("RATEBASIS", 1);
        t.setInteger("PNTSMTHD", 0);
    });
    appendRecord(folder / "XREF.DBF", [](DbfTable& t) {
        t.setText("LOANNO", "7");
        t.setText("ACCOUNTNO", "SMIJOH001");
    });
    for (int i = 1; i <= 2; ++i)
        appendRecord(folder / "Trans.dbf", [i](DbfTable& t) {
            t.setText("LOANNO", "7");
            t.setInteger("TRANSNO", i);
            t.setNumber("PMT", 229.58);
            // Row 2's balance is 5000 - 380 = 4620, the value checked after the upgrade.
            t.setNumber("PRINBAL", 5000 - 190.0 * i);
            t.setText("CLIREFNO", "R" + std::to_string(i));
        });
    // The last loan number 7 has to carry over, so the next loan is 8.
    appendRecord(folder / "Sysinfo.dbf", [](DbfTable& t) { t.setInteger("LASTLOANNO", 7); });
}

} // namespace

TEST(TdmAmortUpgrade, ConvertsTheEarlierLayoutAndKeepsNumberedBackups) {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    makeEarlierDatabase(folder);
    TdmAmort dm(folder);
    // The earlier system table has no DBVER, so the version reads -1 before the upgrade.
    EXPECT_DOUBLE_EQ(dm.DatabaseVersion(), -1);
    dm.Upgrade();
    EXPECT_DOUBLE_EQ(dm.DatabaseVersion(), 2.0);
    EXPECT_TRUE(dbase::checkDatabase(folder).ok());
    // Each original table is kept with the backup number 1 added before its extension.
    for (const char* backup :
         {"Accnts1.dbf", "Loans1.DBF", "XREF1.DBF", "Trans1.dbf", "Sysinfo1.dbf"})
        EXPECT_TRUE(std::filesystem::exists(folder / backup)) << backup;

    TScheduleFile got;
    dm.Attach(&got.account, &got.schedule, TdmAmort::ModeGet, &got.rows);
    ASSERT_TRUE(dm.SelectAccount("SMIJOH001"));
    EXPECT_EQ(dm.LoansOfCurrentAccount(), std::vector<std::string>{"7"});
    ASSERT_TRUE(dm.SelectLoan("7"));
    dm.Finish();
    EXPECT_EQ(got.account.CITY, "Springfield");
    EXPECT_EQ(got.schedule.Amount, 5000);
    EXPECT_EQ(got.schedule.NumPayments, 24);
    EXPECT_FLOAT_EQ(got.schedule.Rate, 9.5f);
    // earlier code 2: PYR 6 (monthly), CMPPYR 3; AMORTMTHD 5: method 0 with the
    // US rule; RATEBASIS 1: basis 3; PNTSMTHD 0: points paid code 1
    EXPECT_EQ(got.schedule.PaymentCode, 6);
    EXPECT_EQ(got.schedule.CompoundingCode, 3);
    EXPECT_EQ(got.schedule.AmortMethod, 0);
    EXPECT_TRUE(got.schedule.ApplyUSRule);
    EXPECT_EQ(got.schedule.RateBasisCode, 3);
    EXPECT_EQ(got.schedule.PointsHow, 1);
    EXPECT_FALSE(got.schedule.AdvanceStart);
    EXPECT_EQ(got.schedule.Collateral, "Boat");
    ASSERT_EQ(got.rows.size(), 2u);
    EXPECT_EQ(got.rows[1].ClientRef, "R2");
    EXPECT_DOUBLE_EQ(got.rows[1].Balance, 4620);
    // the loan counter carried over: the next loan is 8
    EXPECT_EQ(dm.NextLoanNumber(), "8");
    // The tables are closed so the second object below opens the same files on its own.
    dm.CloseAll();

    // A current database is never touched by a second upgrade.
    const auto before = std::filesystem::last_write_time(folder / "Loans.DBF");
    TdmAmort again(folder);
    again.Upgrade();
    EXPECT_EQ(std::filesystem::last_write_time(folder / "Loans.DBF"), before);
    EXPECT_FALSE(std::filesystem::exists(folder / "Loans2.DBF"));
}

TEST(TdmAmortUpgrade, ASecondEarlierDatabaseTakesTheNextBackupNumber) {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    makeEarlierDatabase(folder);
    TdmAmort(folder).Upgrade();
    // Removes every current table and its index, so an earlier database can be made again in the
    // same folder.
    for (const TableLayout* layout : dbase::scheduleTables()) {
        std::filesystem::remove(folder / layout->fileName);
        if (!layout->indexName.empty())
            std::filesystem::remove(folder / layout->indexName);
    }
    makeEarlierDatabase(folder);
    TdmAmort(folder).Upgrade();
    // Number 1 is taken by the first backups, so this upgrade takes 2.
    EXPECT_TRUE(std::filesystem::exists(folder / "Accnts2.dbf"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Trans2.dbf"));
}

TEST(TdmAmortUpgrade, RefusesWithoutTouchingTheFolder) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> spoil;
        int code;
    };
    const Case cases[] = {
        {"missing schedule rows",
         [](const std::filesystem::path& f) { std::filesystem::remove(f / "Trans.dbf"); }, 311},
        {"loans not of the earlier layout",
         [](const std::filesystem::path& f) {
             std::filesystem::remove(f / "Loans.DBF");
             DbfTable::create(f / "Loans.DBF", dbase::loansTable().fields);
         },
         312},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const std::filesystem::path folder = dir.path().toStdString();
        makeEarlierDatabase(folder);
        c.spoil(folder);
        // Name and size of every file, sorted because directory order is unspecified. A refused
        // upgrade must leave this list unchanged: no backups, no rewritten tables.
        std::vector<std::string> before;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            before.push_back(e.path().filename().string() + ":" +
                             std::to_string(std::filesystem::file_size(e.path())));
        std::sort(before.begin(), before.end());
        TdmAmort dm(folder);
        EXPECT_EQ(expectCode([&] { dm.Upgrade(); }), c.code) << c.what;
        std::vector<std::string> after;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            after.push_back(e.path().filename().string() + ":" +
                            std::to_string(std::filesystem::file_size(e.path())));
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before) << c.what;
    }
}
