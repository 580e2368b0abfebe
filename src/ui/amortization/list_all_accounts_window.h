#pragma once

#include "storage/dm_amort.h"

#include <QDialog>

#include <filesystem>
#include <string>

class QTableWidget;

namespace quorvant {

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
    QTableWidget* grid() const { return grid_; }

private:
    void fill();

    TdmAmort db_;
    QTableWidget* grid_;
};

} // namespace quorvant
