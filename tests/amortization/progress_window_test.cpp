#include "storage/dbase/database_check.h"
#include "storage/dbase/dbf_table.h"
#include "storage/dbase/empty_database.h"
#include "storage/dm_amort.h"
#include "ui/amortization/progress_window.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvant;

TEST(TfrmProgress, PacksAndRebuildsTheIndexesOfTheDatabase) {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    dbase::createEmptyDatabase(folder);
    {
        TAccountRecord account;
        account.LASTNAME = "Smith";
        TScheduleRecord schedule;
        std::vector<TschFlexRow> rows(3);
        TdmAmort dm(folder);
        dm.Attach(&account, &schedule, TdmAmort::ModeSave, &rows);
        dm.NewAccount();
        dm.PostAccount();
        dm.NewLoan();
        dm.Finish();
        dm.NewLoan();
        dm.Finish();
        dm.DeleteLoan(); // three deleted rows, one deleted loan and link
    }
    auto* window = new TfrmProgress(folder);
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
    trans.open(folder / "Trans.dbf", dbase::DbfTable::OpenMode::ReadOnly);
    EXPECT_EQ(trans.physicalRecordCount(), 3u); // the deleted rows are gone
    EXPECT_TRUE(dbase::checkDatabase(folder).ok());
}

TEST(TfrmProgress, FirstRunPreparationMakesAnEmptyDatabaseOnlyWhereNoneExists) {
    QTemporaryDir dir;
    const std::filesystem::path folder = std::filesystem::path(dir.path().toStdString()) / "Data";
    TfrmProgress* progress = PrepareScheduleDatabase(folder, nullptr);
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->labelText(), "Finished");
    delete progress;
    {
        TdmAmort dm(folder);
        EXPECT_TRUE(TdmAmort::IsCurrentVersion(dm.DatabaseVersion())); // the new, empty database
        dm.OpenAll();
        dm.NewAccount();
        dm.Accounts().setText("LASTNAME", "Smith");
        dm.PostAccount();
    }
    // A second preparation keeps what the database holds.
    progress = PrepareScheduleDatabase(folder, nullptr);
    ASSERT_TRUE(progress);
    delete progress;
    TdmAmort dm(folder);
    dm.OpenAll();
    EXPECT_EQ(dm.Accounts().recordCount(), 1u);
}
