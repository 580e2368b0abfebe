/*
 * Builds a database in a temporary folder, adds accounts through ScheduleStore, then opens
 * TfrmListAllAccnts on that folder and reads its grid through the QTableView model. The tests
 * check the title, the header, the sort order and one cell. They also check that SelectedAccount
 * follows the grid's current row, and is empty when the database has no accounts.
 */
#include "storage/dbase/empty_database.h"
#include "storage/schedule_store.h"
#include "ui/amortization/list_all_accounts_window.h"

#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvant;

TEST(TfrmListAllAccnts, ListsTheAccountsInNumberOrderAndHandsBackTheChosenOne) {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    dbase::createEmptyDatabase(folder);
    {
        // The store lives only in this block, so it is destroyed before the window opens the same
        // folder.
        ScheduleStore store(folder);
        for (const auto& [last, first] : {std::pair{"Smith", "John"}, {"Doe", "Jane"}}) {
            StoredAccount account;
            account.LASTNAME = last;
            account.FIRSTNAME = first;
            account.CITY = "Springfield";
            store.AddAccount(account);
        }
    }
    TfrmListAllAccnts window(folder);
    EXPECT_EQ(window.windowTitle(), "All Accounts");
    QTableView* grid = window.grid();
    const QAbstractItemModel* model = grid->model();
    const auto cell = [&](int row, int column) {
        return model->index(row, column).data().toString();
    };
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Account No.");
    // Doe was added after Smith yet appears in row 0, which rules out insertion order.
    EXPECT_EQ(cell(0, 0), "DOEJAN001"); // account-number order
    EXPECT_EQ(cell(1, 0), "SMIJOH001");
    EXPECT_EQ(cell(1, 4), "Springfield");
    // With no row chosen yet, the first row is the selection.
    EXPECT_EQ(window.SelectedAccount(), "DOEJAN001");
    // A cell in column 2 of row 1 is chosen: the selection depends on the row, not the column.
    grid->setCurrentIndex(model->index(1, 2));
    EXPECT_EQ(window.SelectedAccount(), "SMIJOH001");
}

TEST(TfrmListAllAccnts, AnEmptyDatabaseOffersNoChoice) {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    dbase::createEmptyDatabase(folder);
    TfrmListAllAccnts window(folder);
    EXPECT_EQ(window.grid()->model()->rowCount(), 0);
    EXPECT_EQ(window.SelectedAccount(), "");
}
