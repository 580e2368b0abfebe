#include "ui/amortization/list_all_accounts_window.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace quorvant {

namespace {

struct Column {
    const char* field;
    const char* caption;
};
constexpr Column Columns[] = {
    {"ACCOUNTNO", "Account No."},
    {"LASTNAME", "Last Name"},
    {"FIRSTNAME", "First Name"},
    {"ADDRESS1", "Address"},
    {"CITY", "City"},
    {"STATE", "State"},
    {"ZIP", "ZIP"},
    {"COUNTRY", "Country"},
};

} // namespace

TfrmListAllAccnts::TfrmListAllAccnts(std::filesystem::path databaseFolder, QWidget* parent)
    : QDialog(parent), db_(std::move(databaseFolder)), grid_(new QTableWidget(this)) {
    setWindowTitle("All Accounts");
    grid_->setObjectName("grdAccounts");
    grid_->setColumnCount(static_cast<int>(std::size(Columns)));
    QStringList captions;
    for (const Column& c : Columns)
        captions << c.caption;
    grid_->setHorizontalHeaderLabels(captions);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addWidget(buttons);
    resize(720, 360);
    fill();
}

TfrmListAllAccnts::~TfrmListAllAccnts() = default;

void TfrmListAllAccnts::fill() {
    db_.OpenAll();
    dbase::DbfTable& accounts = db_.Accounts();
    accounts.setOrder("ACCOUNTNO");
    int row = 0;
    grid_->setRowCount(static_cast<int>(accounts.recordCount()));
    for (accounts.first(); !accounts.eof(); accounts.next(), ++row)
        for (int column = 0; column < static_cast<int>(std::size(Columns)); ++column)
            grid_->setItem(row, column,
                           new QTableWidgetItem(QString::fromStdString(
                               accounts.text(Columns[static_cast<std::size_t>(column)].field))));
    grid_->setRowCount(row);
    if (row > 0)
        grid_->setCurrentCell(0, 0);
}

std::string TfrmListAllAccnts::SelectedAccount() const {
    const int row = grid_->currentRow();
    if (row < 0 || !grid_->item(row, 0))
        return {};
    return grid_->item(row, 0)->text().toStdString();
}

} // namespace quorvant
