#pragma once

#include "storage/schedule_store.h"

#include <QDialog>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace quorvant {

class AccountsModel;
class LoansModel;

// "Amort Database": saves the current schedule under an account and a loan
// of the schedule database, or gets a stored loan back. Pages: the account
// (edited in place, with a navigator and a search), the loans linked to it
// (property details edited in place) and, reached only by "Link Additional
// Loan", the list of every loan. The window holds the accounts and loans as
// values in table models; an edit is kept in the window until it is posted
// to the store.
class TfrmAmortDb : public QDialog {
    Q_OBJECT
public:
    enum Page { PageAccount = 0, PageLoan = 1, PageLoanList = 2 };
    enum Mode { ModeGet = 0, ModeSave = 1 };

    explicit TfrmAmortDb(std::filesystem::path databaseFolder, QWidget* parent = nullptr);
    ~TfrmAmortDb() override;

    // Checks the layout (offering the upgrade), reads the accounts and fills
    // the window; Save or Get exchanges the caller's records with the loan:
    // its schedule record, rows and, when `changes` is given, its list of
    // changes (without it a save keeps none). False when the window must
    // not be shown: the database had the earlier layout, or it failed to
    // open (the error box has said why).
    bool Prepare(TAccountRecord* account, TScheduleRecord* schedule, int mode,
                 std::vector<TschFlexRow>* rows, TScheduleChanges* changes = nullptr);

    int Mode() const { return mode_; }
    ScheduleStore& Database() { return db_; }
    // The account shown (empty while a new one is being entered or when
    // there is none) and the loan shown.
    std::string CurrentAccountNo() const;
    std::string CurrentLoanNo() const;
    Page CurrentPage() const;
    void ShowPage(Page page);

    // Widgets by the names tests drive: the account fields by their field
    // names ("LASTNAME", ...), the loan property fields likewise.
    QLineEdit* accountField(const std::string& field) const;
    QLineEdit* loanField(const std::string& field) const;
    QComboBox* searchList() const { return searchList_; }
    QLineEdit* searchText() const { return searchText_; }
    QLabel* linkCountLabel() const { return linkCount_; }
    QTableView* loanGrid() const { return loanGrid_; }
    QPushButton* button(const QString& objectName) const;

    // Actions of the buttons, for the buttons and for tests.
    void NavigateAccount(const QString& action);
    void NavigateLoan(const QString& action);
    void NewClick();
    void SaveGetClick();
    void RemoveLinkClick();
    void LinkLoanClick();
    void SearchLoans(bool fromStart);

    // The link-count text for n links.
    static QString LinkCountText(int links);

private:
    void buildAccountPage(QWidget* page);
    void buildLoanPage(QWidget* page);
    void buildLoanListPage(QWidget* page);
    void applyPageState();
    bool postPending();
    bool askSaveChanges();
    void accountSearchChanged();
    void listAllClick();
    void refreshAccount();
    void refreshLoan();
    void fillLoanGrid();
    void accountFieldEdited(const std::string& field, const QString& text);
    void loanFieldEdited(const std::string& field, const QString& text);
    // Reads the accounts again in the order of the search list and shows
    // the account `accountNo` (the first one when it is not there).
    void reloadAccounts(const std::string& accountNo);
    AccountOrder searchOrder() const;
    bool postAccount();
    bool postLoan();
    const StoredAccount* shownAccount() const;

    ScheduleStore db_;
    int mode_ = ModeGet;
    bool prepared_ = false;
    bool filling_ = false;
    TAccountRecord* account_ = nullptr;
    TScheduleRecord* schedule_ = nullptr;
    std::vector<TschFlexRow>* rows_ = nullptr;
    TScheduleChanges* changes_ = nullptr;

    AccountsModel* accounts_;
    int accountRow_ = -1;
    // An account being edited or entered, and the number it had.
    std::optional<StoredAccount> accountEdit_;
    bool inserting_ = false;
    std::string editedAccountNo_;

    std::vector<std::string> linkedLoans_;
    int loanIndex_ = -1;
    std::optional<TScheduleRecord> loan_;
    std::optional<TScheduleRecord> loanEdit_;
    LoansModel* loanList_;

    QTabWidget* pages_;
    std::map<std::string, QLineEdit*> accountFields_;
    std::map<std::string, QLineEdit*> loanFields_;
    std::map<std::string, QLabel*> loanValues_;
    std::vector<QLabel*> accountEchoes_;
    QComboBox* searchList_ = nullptr;
    QLineEdit* searchText_ = nullptr;
    QRadioButton* autoNumber_ = nullptr;
    QRadioButton* userNumber_ = nullptr;
    QLabel* linkCount_ = nullptr;
    QLineEdit* loanSearchText_ = nullptr;
    QComboBox* loanSearchField_ = nullptr;
    QComboBox* loanSearchOp_ = nullptr;
    QTableView* loanGrid_ = nullptr;
};

} // namespace quorvant
