#pragma once

#include <QDialog>

#include <filesystem>
#include <string>

class QTableView;

namespace quorvant {

class AccountsModel;

// "All Accounts": every account of the schedule database in account-number
// order; OK hands back the account number of the current row. Closing the
// window by its frame is no choice.
class TfrmListAllAccnts : public QDialog {
    Q_OBJECT
public:
    explicit TfrmListAllAccnts(std::filesystem::path databaseFolder, QWidget* parent = nullptr);
    ~TfrmListAllAccnts() override;

    // The account number of the current row; empty when there is none.
    std::string SelectedAccount() const;
    QTableView* grid() const { return grid_; }

private:
    void fill(const std::filesystem::path& databaseFolder);

    AccountsModel* accounts_;
    QTableView* grid_;
};

} // namespace quorvant
