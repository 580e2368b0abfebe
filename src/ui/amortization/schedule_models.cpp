#include "ui/amortization/schedule_models.h"

#include "storage/dbase/dbf_date.h"

#include <QLocale>

#include <utility>

namespace quorvant {

QString moneyText(double value) {
    return "$" + QLocale(QLocale::English).toString(value, 'f', 2);
}

QString rateText(double percent) {
    return QString::number(percent, 'f', 4) + "%";
}

QString dayText(int dayNumber) {
    if (dayNumber == 0)
        return {};
    const auto text = dbase::dateTextOf(dayNumber);
    if (!text)
        return {};
    return QString::fromStdString(text->substr(4, 2) + "/" + text->substr(6, 2) + "/" +
                                  text->substr(0, 4));
}

// ---- accounts

AccountsModel::AccountsModel(std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

void AccountsModel::setAccounts(std::vector<StoredAccount> accounts) {
    beginResetModel();
    accounts_ = std::move(accounts);
    endResetModel();
}

int AccountsModel::rowOf(const std::string& accountNo) const {
    for (std::size_t i = 0; i < accounts_.size(); ++i)
        if (accounts_[i].ACCOUNTNO == accountNo)
            return static_cast<int>(i);
    return -1;
}

int AccountsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(accounts_.size());
}

int AccountsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant AccountsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount() ||
        index.column() >= columnCount())
        return {};
    const std::string* value = accountValue(
        account(index.row()), columns_[static_cast<std::size_t>(index.column())].field);
    return value ? QString::fromStdString(*value) : QString();
}

QVariant AccountsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString(columns_[static_cast<std::size_t>(section)].caption);
}

// ---- loans

LoansModel::LoansModel(QObject* parent) : QAbstractTableModel(parent) {}

void LoansModel::setLoans(std::vector<TScheduleRecord> loans) {
    beginResetModel();
    loans_ = std::move(loans);
    endResetModel();
}

int LoansModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(loans_.size());
}

int LoansModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 5;
}

QVariant LoansModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    const TScheduleRecord& r = loan(index.row());
    switch (index.column()) {
    case 0:
        return QString::fromStdString(r.LoanNumber);
    case 1:
        return dayText(r.OrigDate);
    case 2:
        return moneyText(r.Amount);
    case 3:
        return moneyText(r.SolvedPayment);
    case 4:
        return rateText(r.Rate);
    default:
        return {};
    }
}

QVariant LoansModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const captions[] = {"Loan No", "Date", "Amount", "Payment", "Rate"};
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= 5)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString(captions[section]);
}

} // namespace quorvant
