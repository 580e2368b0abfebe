#include "ui/amortization/list_all_accounts_window.h"

#include "storage/schedule_store.h"
#include "ui/amortization/schedule_models.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace quorvant {

TfrmListAllAccnts::TfrmListAllAccnts(std::filesystem::path databaseFolder, QWidget* parent)
    : QDialog(parent), accounts_(new AccountsModel(
                           {
                               {"ACCOUNTNO", "Account No."},
                               {"LASTNAME", "Last Name"},
                               {"FIRSTNAME", "First Name"},
                               {"ADDRESS1", "Address"},
                               {"CITY", "City"},
                               {"STATE", "State"},
                               {"ZIP", "ZIP"},
                               {"COUNTRY", "Country"},
                           },
                           this)),
      grid_(new QTableView(this)) {
    setWindowTitle("All Accounts");
    grid_->setObjectName("grdAccounts");
    grid_->setAccessibleName("Accounts");
    grid_->setModel(accounts_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(grid_, &QTableView::doubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addWidget(buttons);
    resize(720, 360);
    fill(databaseFolder);
}

TfrmListAllAccnts::~TfrmListAllAccnts() = default;

void TfrmListAllAccnts::fill(const std::filesystem::path& databaseFolder) {
    ScheduleStore store(databaseFolder);
    accounts_->setAccounts(store.Accounts(AccountOrder::Number));
    if (accounts_->rowCount() > 0)
        grid_->setCurrentIndex(accounts_->index(0, 0));
}

std::string TfrmListAllAccnts::SelectedAccount() const {
    const int row = grid_->currentIndex().row();
    if (row < 0 || row >= accounts_->rowCount())
        return {};
    return accounts_->account(row).ACCOUNTNO;
}

} // namespace quorvant
