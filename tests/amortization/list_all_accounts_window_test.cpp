#include "storage/dbase/empty_database.h"
#include "storage/dm_amort.h"
#include "ui/amortization/list_all_accounts_window.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvant;

TEST(TfrmListAllAccnts, ListsTheAccountsInNumberOrderAndHandsBackTheChosenOne) {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    dbase::createEmptyDatabase(folder);
    {
        TdmAmort dm(folder);
        dm.OpenAll();
        for (const auto& [last, first] : {std::pair{"Smith", "John"}, {"Doe", "Jane"}}) {
            dm.NewAccount();
            dm.Accounts().setText("LASTNAME", last);
            dm.Accounts().setText("FIRSTNAME", first);
            dm.Accounts().setText("CITY", "Springfield");
            dm.PostAccount();
        }
    }
    TfrmListAllAccnts window(folder);
    EXPECT_EQ(window.windowTitle(), "All Accounts");
    QTableWidget* grid = window.grid();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Account No.");
    EXPECT_EQ(grid->item(0, 0)->text(), "DOEJAN001"); // account-number order
    EXPECT_EQ(grid->item(1, 0)->text(), "SMIJOH001");
    EXPECT_EQ(grid->item(1, 4)->text(), "Springfield");
    EXPECT_EQ(window.SelectedAccount(), "DOEJAN001");
    grid->setCurrentCell(1, 2);
    EXPECT_EQ(window.SelectedAccount(), "SMIJOH001");
}

TEST(TfrmListAllAccnts, AnEmptyDatabaseOffersNoChoice) {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    dbase::createEmptyDatabase(folder);
    TfrmListAllAccnts window(folder);
    EXPECT_EQ(window.grid()->rowCount(), 0);
    EXPECT_EQ(window.SelectedAccount(), "");
}
