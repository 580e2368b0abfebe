#include "dbase_test_support.h"

#include "core/foundation/errors.h"
#include "storage/dbase/amort_db_exception.h"
#include "storage/dbase/database_check.h"
#include "storage/dbase/empty_database.h"
#include "storage/dbase/schedule_tables.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace quorvant;
using namespace quorvant::dbase;
using Mode = DbfTable::OpenMode;

// Field counts and record lengths (1 + the sum of the widths) added up by
// hand from the published table layouts, as a check on every width.
TEST(ScheduleTables, LayoutsHaveTheirFieldsAndWidths) {
    struct Case {
        const TableLayout& layout;
        const char* file;
        std::size_t fields;
        int recordLength;
    } cases[] = {
        {accountsTable(), "Accnts.dbf", 19, 599}, {loansTable(), "Loans.DBF", 52, 680},
        {linksTable(), "XREF.DBF", 6, 53},        {scheduleRowsTable(), "Trans.dbf", 47, 475},
        {systemTable(), "Sysinfo.dbf", 19, 333},  {scheduleChangesTable(), "Changes.dbf", 13, 91},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.layout.fileName, c.file);
        EXPECT_EQ(c.layout.fields.size(), c.fields) << c.file;
        const int length = std::accumulate(c.layout.fields.begin(), c.layout.fields.end(), 1,
                                           [](int n, const FieldDef& f) { return n + f.width; });
        EXPECT_EQ(length, c.recordLength) << c.file;
    }
    EXPECT_EQ(loansTable().fields[10], (FieldDef{"PV", 'N', 11, 2}));
    EXPECT_EQ(loansTable().fields[12], (FieldDef{"RATE", 'N', 7, 5}));
    EXPECT_EQ(loansTable().fields[18], (FieldDef{"POINTS", 'N', 7, 5}));
    EXPECT_EQ(systemTable().fields[18], (FieldDef{"DBVER", 'N', 5, 2}));
    EXPECT_EQ(scheduleRowsTable().fields[46], (FieldDef{"COMMENT", 'C', 127, 0}));
    EXPECT_EQ(accountsTable().tags.size(), 6u);
    EXPECT_EQ(linksTable().tags,
              (std::vector<TagDef>{{"ACCOUNTNO", "UPPER(ACCOUNTNO)"}, {"LOANNO", "LOANNO"}}));
}

TEST(EmptyDatabase, HoldsItsTablesAndTheSystemRecord) {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString() + "/db";
    createEmptyDatabase(folder);
    EXPECT_EQ(dbase_test::folderNames(folder),
              (std::vector<std::string>{"Accnts.dbf", "Changes.dbf", "Loans.DBF", "Sysinfo.dbf",
                                        "Trans.dbf", "XREF.DBF", "accnts.nsx", "changes.nsx",
                                        "loans.nsx", "trans.nsx", "xref.nsx"}));
    DbfTable sysinfo;
    sysinfo.open(folder / "Sysinfo.dbf", Mode::Shared);
    ASSERT_EQ(sysinfo.recordCount(), 1u);
    EXPECT_EQ(sysinfo.integer("LASTLOANNO"), 0);
    EXPECT_EQ(sysinfo.text("DBVER"), "2.00");
    EXPECT_EQ(databaseVersion(sysinfo), 2.0);
    sysinfo.close();

    DbfTable accounts;
    accounts.open(folder / "Accnts.dbf", Mode::Shared);
    EXPECT_EQ(accounts.fields(), accountsTable().fields);
    EXPECT_EQ(accounts.tagNames(), (std::vector<std::string>{"ACCOUNTNO", "LASTNAME", "FIRSTNAME",
                                                             "SSNUMBER", "CITY", "STATE"}));
    accounts.close();

    const DatabaseCheck check = checkDatabase(folder);
    EXPECT_TRUE(check.ok());
    for (const auto& table : check.tables) {
        EXPECT_TRUE(table.ok()) << table.layout->fileName;
        EXPECT_EQ(table.records, table.layout == &systemTable() ? 1u : 0u);
    }
}

TEST(EmptyDatabase, NeverOverwritesATable) {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    DbfTable::create(folder / "loans.dbf", {{"LOANNO", 'C', 9, 0}}); // the same table in any case
    const std::string before = dbase_test::fileBytes(folder / "loans.dbf");
    try {
        createEmptyDatabase(folder);
        FAIL() << "overwrote a table";
    } catch (const EQuorvantError& e) {
        EXPECT_NE(std::string(e.what()).find("loans.dbf"), std::string::npos) << e.what();
    }
    EXPECT_EQ(dbase_test::folderNames(folder), std::vector<std::string>{"loans.dbf"});
    EXPECT_EQ(dbase_test::fileBytes(folder / "loans.dbf"), before);
}

TEST(EmptyDatabase, ATableThatCannotBeMadeRaisesItsNumberAndLeavesNothing) {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    // a folder where the schedule rows table should go: the first three tables
    // are made, the fourth cannot be
    std::filesystem::create_directory(folder / "Trans.dbf");
    try {
        createEmptyDatabase(folder);
        FAIL() << "made a table over a folder";
    } catch (const EAmortDB& e) {
        EXPECT_EQ(e.code(), 309);
        EXPECT_STREQ(e.what(), "Trans.dbf not created.");
    }
    EXPECT_EQ(dbase_test::folderNames(folder), std::vector<std::string>{"Trans.dbf"});
}

TEST(DatabaseCheck, ReportsLayoutsUnlikeTheExpectedOnes) {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    createEmptyDatabase(folder);
    // a loans table of the earlier layout: INITAMT where PV is
    std::filesystem::remove(folder / "Loans.DBF");
    auto fields = loansTable().fields;
    fields[10] = {"INITAMT", 'N', 11, 2};
    DbfTable::create(folder / "Loans.DBF", fields);
    // a system table without DBVER
    std::filesystem::remove(folder / "Sysinfo.dbf");
    fields = systemTable().fields;
    fields.pop_back();
    DbfTable::create(folder / "Sysinfo.dbf", fields);
    std::filesystem::remove(folder / "xref.nsx");
    std::filesystem::remove(folder / "Trans.dbf");

    const DatabaseCheck check = checkDatabase(folder);
    EXPECT_FALSE(check.ok());
    EXPECT_EQ(check.version, -1);
    EXPECT_TRUE(check.tables[0].ok());
    EXPECT_EQ(check.tables[1].differences,
              std::vector<std::string>{"field 11: expected PV N 11.2, found INITAMT N 11.2"});
    EXPECT_EQ(check.tables[2].differences,
              std::vector<std::string>{"index file xref.nsx is missing"});
    EXPECT_FALSE(check.tables[3].file);
    EXPECT_EQ(check.tables[4].differences,
              std::vector<std::string>{"field 19: expected DBVER N 5.2, missing"});
}

// Records that contradict each other, as two writers without a lock left
// them: numbers given twice, rows and links of a loan that is not there, a
// loan hidden as no account it is linked to exists.
TEST(DatabaseCheck, FindsNumbersGivenTwiceAndRowsOfMissingLoans) {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    createEmptyDatabase(folder);
    const auto append = [&](const char* file,
                            std::vector<std::pair<const char*, const char*>> records) {
        DbfTable t;
        t.open(folder / file, DbfTable::OpenMode::Exclusive, false);
        for (const auto& [field, value] : records) {
            t.append();
            t.setText(field, value);
            t.post();
        }
    };
    append("Accnts.dbf",
           {{"ACCOUNTNO", "SMIJOH001"}, {"ACCOUNTNO", "smijoh001"}, {"ACCOUNTNO", "BAKKIM001"}});
    append("Loans.DBF", {{"LOANNO", "1"}, {"LOANNO", "2"}, {"LOANNO", "2"}});
    append("XREF.DBF", {{"LOANNO", "1"}, {"LOANNO", "9"}});
    append("Trans.dbf", {{"LOANNO", "1"}, {"LOANNO", "7"}, {"LOANNO", "7"}, {"LOANNO", "8"}});
    ASSERT_TRUE(checkDatabase(folder).tables[0].ok());

    const DatabaseCheck check = checkDatabase(folder);
    EXPECT_FALSE(check.ok());
    EXPECT_EQ(check.problems, (std::vector<std::string>{
                                  "account numbers used more than once: SMIJOH001",
                                  "loan numbers used more than once: 2",
                                  "schedule rows of loans that do not exist: 7, 8 (a pack "
                                  "removes them)",
                                  "links to loans that do not exist: 9 (a pack removes them)",
                                  // its one link names no account
                                  "loans whose account does not exist: 1 (link them to an "
                                  "account, or delete them)",
                              }));
}

TEST(DatabaseCheck, VersionOfTheSystemTable) {
    QTemporaryDir dir;
    const std::filesystem::path path = dir.path().toStdString() + "/Sysinfo.dbf";
    DbfTable::create(path, systemTable().fields);
    DbfTable sysinfo;
    sysinfo.open(path, Mode::Exclusive);
    EXPECT_EQ(databaseVersion(sysinfo), -2); // no record
    sysinfo.append();
    sysinfo.post();
    EXPECT_EQ(databaseVersion(sysinfo), -2); // DBVER empty
    sysinfo.edit();
    sysinfo.setNumber("DBVER", 1.0);
    sysinfo.post();
    EXPECT_EQ(databaseVersion(sysinfo), 1.0);
    EXPECT_FALSE(isCurrentVersion(1.0));
    EXPECT_TRUE(isCurrentVersion(2.01));
    EXPECT_FALSE(isCurrentVersion(2.02));
}
