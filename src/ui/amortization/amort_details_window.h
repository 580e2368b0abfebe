#pragma once

#include "calculators/session.h"
#include "storage/account_record.h"
#include "storage/schedule_record.h"

#include <QDialog>

#include <array>

class QLineEdit;

namespace quorvant {

// "Non Financial Account and Loan Details": the borrower's name and address
// (the account record) and the property of the loan (the schedule record's
// loan details), asked before a schedule is printed or saved to a file.
class TfrmAmortDetails : public QDialog {
    Q_OBJECT
public:
    // Edits `account` (null: the session's account).
    explicit TfrmAmortDetails(TSession& session, QWidget* parent = nullptr,
                              TAccountRecord* account = nullptr);
    ~TfrmAmortDetails() override;

    // Before showing: the record whose loan details the dialog edits. The
    // details shown are the ones last confirmed in this dialog.
    void SetScheduleRecord(TScheduleRecord* record);

    // OK: the fields go to the records; a first name is required.
    void btnOKClick();
    void btnClearClick();

    QLineEdit* field(const char* name) const;

private:
    TSession& session_;
    TAccountRecord* account_;
    TScheduleRecord* schedule_ = nullptr;
    bool writeAccountDefaults_ = false;
};

} // namespace quorvant
