/*
 * Drives TfrmProgress against a real database. The first test leaves deleted records behind by
 * saving two three-row schedules for one account and removing the second. It then runs Pack and
 * RebuildIndexes through the window, expects each to end at "Finished" and 100, and reopens the
 * tables to check them. The second test checks that PrepareScheduleDatabase creates a database in
 * a folder that does not exist yet, and leaves an existing one as it is.
 */
#include "storage/dbase/database_check.h"
#include "storage/dbase/dbf_table.h"
#include "storage/dbase/empty_database.h"
#include "storage/schedule_store.h"
#include "ui/amortization/progress_window.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvant;

TEST(TfrmProgress, PacksAndRebuildsTheIndexesOfTheDatabase) {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    dbase::createEmptyDatabase(folder);
    {
        StoredAccount account;
        account.LASTNAME = "Smith";
        const std::vector<TschFlexRow> rows(3);
        ScheduleStore store(folder);
        const std::string smith = store.AddAccount(account);
        store.SaveSchedule(smith, {}, rows);
        // three deleted rows, one deleted loan and link
        store.RemoveLoan(store.SaveSchedule(smith, {}, rows).loanNo);
    }
    auto* window = new TfrmProgress(folder);
    // With delete-on-close off, the explicit delete below is the only owner of the window.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    EXPECT_EQ(window->windowTitle(), "Progress...");
    window->Pack();
    EXPECT_EQ(window->labelText(), "Finished");
    EXPECT_EQ(window->progress(), 100);
    window->RebuildIndexes();
    EXPECT_EQ(window->labelText(), "Finished");
    EXPECT_EQ(window->progress(), 100);
    delete window;

    dbase::DbfTable trans;
    // Reopened read-only after the window is gone. Six rows were written and three belonged to the
    // removed loan, so a physical count of 3 shows those were dropped from the file.
    trans.open(folder / "Trans.dbf", dbase::DbfTable::OpenMode::ReadOnly);
    EXPECT_EQ(trans.physicalRecordCount(), 3u); // the deleted rows are gone
    EXPECT_TRUE(dbase::checkDatabase(folder).ok());
}

TEST(TfrmProgress, FirstRunPreparationMakesAnEmptyDatabaseOnlyWhereNoneExists) {
    QTemporaryDir dir;
    // The Data folder is not created beforehand, so preparation has to make it.
    const std::filesystem::path folder = std::filesystem::path(dir.path().toStdString()) / "Data";
    TfrmProgress* progress = PrepareScheduleDatabase(folder, nullptr);
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->labelText(), "Finished");
    delete progress;
    {
        ScheduleStore store(folder);
        // the new, empty database
        EXPECT_TRUE(ScheduleStore::IsCurrentVersion(store.DatabaseVersion()));
        StoredAccount account;
        account.LASTNAME = "Smith";
        store.AddAccount(account);
    }
    // A second preparation keeps what the database holds.
    progress = PrepareScheduleDatabase(folder, nullptr);
    ASSERT_TRUE(progress);
    delete progress;
    EXPECT_EQ(ScheduleStore(folder).Accounts().size(), 1u);
}
