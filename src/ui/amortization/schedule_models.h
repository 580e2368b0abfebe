#pragma once

#include "storage/schedule_store.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

namespace quorvant {

// Accounts of the schedule database as a table: one row an account, one
// column a field of the accounts table named when the model is made.
class AccountsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        const char* field;   // "LASTNAME"
        const char* caption; // "Last Name"
    };

    explicit AccountsModel(std::vector<Column> columns, QObject* parent = nullptr);

    void setAccounts(std::vector<StoredAccount> accounts);
    const std::vector<StoredAccount>& accounts() const { return accounts_; }
    const StoredAccount& account(int row) const {
        return accounts_.at(static_cast<std::size_t>(row));
    }
    // The first row of the account with this number; -1 when none.
    int rowOf(const std::string& accountNo) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<Column> columns_;
    std::vector<StoredAccount> accounts_;
};

// Loans of the schedule database as a table: loan number, origination
// date, amount, payment and rate.
class LoansModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LoansModel(QObject* parent = nullptr);

    void setLoans(std::vector<TScheduleRecord> loans);
    const TScheduleRecord& loan(int row) const { return loans_.at(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<TScheduleRecord> loans_;
};

// How the saved schedules windows show a loan's figures.
QString moneyText(double value);
QString rateText(double percent);
// A day number as MM/DD/YYYY; empty for 0 (no date) and for what is no date.
QString dayText(int dayNumber);

} // namespace quorvant
