#include "ui/amortization/amort_db_window.h"

#include "storage/dbase/amort_db_exception.h"
#include "ui/amortization/list_all_accounts_window.h"
#include "ui/amortization/schedule_models.h"
#include "ui/framework/error_box.h"
#include "ui/framework/help_window.h"
#include "ui/framework/screen_fit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace quorvant {

namespace {

constexpr int HelpTopicAmortDb = 117;

// A field of a page with its caption; its width is the table's.
struct FieldSpec {
    const char* field;
    const char* caption;
};

// The account page's fields in the order of the page.
constexpr FieldSpec AccountFields[] = {
    {"ACCOUNTNO", "Account No:"},
    {"FIRSTNAME", "First Name:"},
    {"MI", "MI:"},
    {"LASTNAME", "Last Name:"},
    {"BUSINESS", "&Business:"},
    {"ADDRESS1", "Address:"},
    {"ADDRESS2", "Address:"},
    {"CITY", "City:"},
    {"STATE", "State:"},
    {"ZIP", "Zip:"},
    {"COUNTRY", "Country:"},
    {"PHONE1", "Phone1:"},
    {"PHONE2", "Phone2:"},
    {"PHONE2EXT", "Ext:"},
    {"SSNUMBER", "Social Security No:"},
    {"COMMENT", "Comment:"},
};

constexpr FieldSpec LoanPropertyFields[] = {
    {"COLLATERIA", "Collateral:"},
    {"PROPADDRES", "Prop.Address:"},
    {"BLOCKNO", "Block No:"},
    {"LOTNO", "Lot No:"},
    {"PROPCITY", "City:"},
    {"PROPSTATE", "State:"},
    {"PROPZIP", "&Zip:"},
    {"PROPCNTRY", "&Country"},
    {"OTHERCOLLA", "Other Collateral:"},
};

constexpr FieldSpec LoanValues[] = {
    {"PV", "Loan Amount:"},
    {"NUMPMTS", "Periods:"},
    {"RATE", "Rate:"},
    {"PMT", "Payment:"},
    {"ORGDATE", "Origination Date:"},
    {"POINTS", "Points:"},
    {"FIRSTPMTDT", "First Payment Date:"},
    {"ONETIMEFEE", "One Time Fees:"},
};

// The account search list: caption and the order it searches.
constexpr std::pair<const char*, AccountOrder> SearchOrders[] = {
    {"Account No", AccountOrder::Number},
    {"Last Name", AccountOrder::LastName},
    {"First Name", AccountOrder::FirstName},
};

// The dBASE string comparison: the stored value against the typed text over
// the length of the typed text. -1, 0 or 1.
int compareOverTyped(const std::string& stored, const std::string& typed) {
    const std::string head = stored.substr(0, std::min(stored.size(), typed.size()));
    std::string padded = head;
    padded.resize(typed.size(), ' ');
    return padded < typed ? -1 : (padded == typed ? 0 : 1);
}

QPushButton* makeButton(const QString& caption, const QString& name, const QString& hint,
                        QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmAmortDb::TfrmAmortDb(std::filesystem::path databaseFolder, QWidget* parent)
    : QDialog(parent), db_(std::move(databaseFolder)),
      accounts_(new AccountsModel({{"ACCOUNTNO", "Account No"}}, this)),
      loanList_(new LoansModel(this)), pages_(new QTabWidget(this)) {
    setWindowTitle("Amort Database");
    auto* account = new QWidget;
    auto* loan = new QWidget;
    auto* list = new QWidget;
    buildAccountPage(account);
    buildLoanPage(loan);
    buildLoanListPage(list);
    pages_->addTab(account, "Account Info");
    pages_->addTab(loan, "Loan Info");
    pages_->addTab(list, "Loan List");
    pages_->setTabVisible(PageLoanList, false);

    auto* accounts = makeButton("Accounts", "btnAccounts", "Edit account details.", this);
    auto* loans = makeButton("Loans", "btnLoans", "Browse loans for current account.", this);
    auto* add = makeButton("New Acct", "btnNew", "Create new account record.", this);
    auto* done = makeButton("Done", "btnSaveGet", {}, this);
    auto* cancel = makeButton("Cancel", "btnCancel", {}, this);
    auto* help = makeButton("&Help", "btnHelp", "Help [F1]", this);
    connect(accounts, &QPushButton::clicked, this, [this] { ShowPage(PageAccount); });
    connect(loans, &QPushButton::clicked, this, [this] { ShowPage(PageLoan); });
    connect(add, &QPushButton::clicked, this, [this] { NewClick(); });
    connect(done, &QPushButton::clicked, this, [this] { SaveGetClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { showHelp(HelpTopicAmortDb); });
    connect(pages_, &QTabWidget::currentChanged, this, [this](int) {
        if (!filling_) {
            postPending();
            applyPageState();
        }
    });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(accounts);
    bottom->addWidget(loans);
    bottom->addStretch();
    bottom->addWidget(add);
    bottom->addWidget(done);
    bottom->addWidget(cancel);
    bottom->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    // a short screen scrolls the pages, never the buttons below them
    auto* scroll = new TFitScrollArea(this);
    scroll->setObjectName("sbxPages");
    scroll->setAccessibleName("Pages");
    scroll->setWidget(pages_);
    layout->addWidget(scroll);
    layout->addLayout(bottom);
    resize(640, 520);
}

TfrmAmortDb::~TfrmAmortDb() = default;

void TfrmAmortDb::buildAccountPage(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    auto* nav = new QHBoxLayout;
    const std::pair<const char*, const char*> actions[] = {
        {"First", "Move to first account record"},
        {"Prior", "Prior account record"},
        {"Next", "Next account record"},
        {"Last", "Move to last account record"},
        {"Delete", "Delete this account record"},
        {"Edit", "Edit details about this account"},
        {"Post", "Save changes"},
        {"Cancel", "Cancel changes"},
        {"Refresh", "Refresh screen"}};
    for (const auto& [action, hint] : actions) {
        const QString name = action;
        auto* b = makeButton(name, "navAccount" + name, hint, page);
        connect(b, &QPushButton::clicked, this, [this, name] { NavigateAccount(name); });
        nav->addWidget(b);
    }
    layout->addLayout(nav);

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel("Search By:", page));
    searchList_ = new QComboBox(page);
    searchList_->setObjectName("cbSearch");
    for (const auto& [caption, order] : SearchOrders)
        searchList_->addItem(caption, static_cast<int>(order));
    searchList_->setCurrentIndex(1);
    searchText_ = new QLineEdit(page);
    searchText_->setObjectName("edSearch");
    searchText_->setAccessibleName("Search for");
    auto* listAll = makeButton("List All", "btnListAll", {}, page);
    search->addWidget(searchList_);
    search->addWidget(searchText_, 1);
    search->addWidget(listAll);
    layout->addLayout(search);
    connect(searchText_, &QLineEdit::textChanged, this, [this] { accountSearchChanged(); });
    connect(searchList_, &QComboBox::currentIndexChanged, this, [this] {
        if (filling_ || !prepared_)
            return;
        postPending();
        reloadAccounts(CurrentAccountNo());
        searchText_->clear();
        refreshAccount();
    });
    connect(listAll, &QPushButton::clicked, this, [this] { listAllClick(); });

    auto* group = new QGroupBox(" Account Details ", page);
    auto* form = new QGridLayout(group);
    int row = 0;
    for (const FieldSpec& f : AccountFields) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QString("ed") + f.field);
        edit->setMaxLength(static_cast<int>(accountColumnWidth(f.field)));
        const std::string field = f.field;
        if (field == "SSNUMBER")
            edit->setInputMask("999-99-9999;_");
        connect(edit, &QLineEdit::textEdited, this,
                [this, field](const QString& text) { accountFieldEdited(field, text); });
        accountFields_[field] = edit;
        auto* label = new QLabel(f.caption, group);
        label->setBuddy(edit); // the & of a caption marks its shortcut key
        form->addWidget(label, row / 2, (row % 2) * 2);
        form->addWidget(edit, row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    auto* numbering = new QHBoxLayout;
    numbering->addWidget(new QLabel("Account No:", group));
    autoNumber_ = new QRadioButton("Auto Generate", group);
    userNumber_ = new QRadioButton("User Input", group);
    autoNumber_->setAutoExclusive(false);
    userNumber_->setAutoExclusive(false);
    connect(autoNumber_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            userNumber_->setChecked(false);
    });
    connect(userNumber_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            autoNumber_->setChecked(false);
        accountFields_["ACCOUNTNO"]->setEnabled(on);
    });
    numbering->addWidget(autoNumber_);
    numbering->addWidget(userNumber_);
    numbering->addStretch();
    form->addLayout(numbering, (row + 1) / 2, 0, 1, 4);
    accountFields_["ACCOUNTNO"]->setEnabled(false);
    // new accounts are numbered by the program unless the user chooses
    autoNumber_->setChecked(true);
    layout->addWidget(group);
}

void TfrmAmortDb::buildLoanPage(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    linkCount_ = new QLabel(page);
    linkCount_->setObjectName("lblLinkCount");
    layout->addWidget(linkCount_);
    auto* nav = new QHBoxLayout;
    const std::pair<const char*, const char*> actions[] = {
        {"First", "Move to first loan for this account"},
        {"Prior", "Move to previous loan for this account"},
        {"Next", "Move to next loan for this account"},
        {"Last", "Move to last loan for this account"},
        {"Delete", "Delete this loan"},
        {"Post", "Save changes"},
        {"Cancel", "Cancel changes"},
        {"Refresh", "Refresh screen data"}};
    for (const auto& [action, hint] : actions) {
        const QString name = action;
        auto* b = makeButton(name, "navLoan" + name, hint, page);
        connect(b, &QPushButton::clicked, this, [this, name] { NavigateLoan(name); });
        nav->addWidget(b);
    }
    layout->addLayout(nav);

    auto* accountGroup = new QGroupBox(" Account ", page);
    auto* accountRow = new QHBoxLayout(accountGroup);
    for (int i = 0; i < 3; ++i) {
        auto* echo = new QLabel(accountGroup);
        echo->setObjectName(QString("lblAccount%1").arg(i));
        accountRow->addWidget(echo);
        accountEchoes_.push_back(echo);
    }
    layout->addWidget(accountGroup);

    auto* group = new QGroupBox(" Loans linked to the above account ", page);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel("Loan No:", group), 0, 0);
    auto* loanNo = new QLabel(group);
    loanNo->setObjectName("lblLOANNO");
    loanValues_["LOANNO"] = loanNo;
    grid->addWidget(loanNo, 0, 1);
    int row = 2;
    for (const FieldSpec& f : LoanPropertyFields) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QString("ed") + f.field);
        edit->setMaxLength(static_cast<int>(loanColumnWidth(f.field)));
        const std::string field = f.field;
        connect(edit, &QLineEdit::textEdited, this,
                [this, field](const QString& text) { loanFieldEdited(field, text); });
        loanFields_[field] = edit;
        auto* label = new QLabel(f.caption, group);
        label->setBuddy(edit);
        grid->addWidget(label, row / 2, (row % 2) * 2);
        grid->addWidget(edit, row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    ++row;
    for (const FieldSpec& f : LoanValues) {
        auto* value = new QLabel(group);
        value->setObjectName(QString("lbl") + f.field);
        loanValues_[f.field] = value;
        grid->addWidget(new QLabel(f.caption, group), row / 2, (row % 2) * 2);
        grid->addWidget(value, row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    auto* link = makeButton("Link Additional Loan", "btnLinkAdditional",
                            "Link Additional loan to selected account", page);
    auto* remove = makeButton("Remove Linked Loan", "btnRemoveLink",
                              "Remove linked loan from selected account", page);
    connect(link, &QPushButton::clicked, this, [this] {
        if (CurrentPage() == PageLoan)
            ShowPage(PageLoanList);
    });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveLinkClick(); });
    buttons->addWidget(link);
    buttons->addWidget(remove);
    buttons->addStretch();
    layout->addLayout(buttons);
}

void TfrmAmortDb::buildLoanListPage(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel("Search by:", page));
    loanSearchField_ = new QComboBox(page);
    loanSearchField_->setObjectName("cbLoanField");
    loanSearchField_->addItem("Loan No");
    loanSearchOp_ = new QComboBox(page);
    loanSearchOp_->setObjectName("cbLoanOp");
    loanSearchOp_->addItems({"=", ">", "<"});
    loanSearchText_ = new QLineEdit(page);
    loanSearchText_->setObjectName("edLoanSearch");
    loanSearchText_->setAccessibleName("Loan number to search");
    auto* find = makeButton("Search", "btnSearch", {}, page);
    auto* again = makeButton("Continue", "btnContinue", {}, page);
    again->setEnabled(false);
    search->addWidget(loanSearchField_);
    search->addWidget(loanSearchOp_);
    search->addWidget(loanSearchText_, 1);
    search->addWidget(find);
    search->addWidget(again);
    layout->addLayout(search);
    connect(find, &QPushButton::clicked, this, [this] { SearchLoans(true); });
    connect(again, &QPushButton::clicked, this, [this] { SearchLoans(false); });
    connect(loanSearchText_, &QLineEdit::textEdited, again, [again] { again->setEnabled(false); });
    for (QComboBox* list : {loanSearchField_, loanSearchOp_})
        connect(list, &QComboBox::currentIndexChanged, this, [this, again] {
            loanSearchText_->clear();
            again->setEnabled(false);
        });

    auto* group = new QGroupBox(" Available Loans ", page);
    auto* box = new QVBoxLayout(group);
    loanGrid_ = new QTableView(group);
    loanGrid_->setObjectName("grdLoans");
    loanGrid_->setAccessibleName("Available loans");
    loanGrid_->setModel(loanList_);
    loanGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    loanGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    loanGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    loanGrid_->verticalHeader()->hide();
    box->addWidget(loanGrid_);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    auto* link = makeButton("Link Loan", "btnLinkLoan",
                            "Link selected loan to the account and return to loans page", page);
    auto* skip =
        makeButton("Don't Link", "btnDontLink", "Don't link and return to loans page", page);
    connect(link, &QPushButton::clicked, this, [this] { LinkLoanClick(); });
    connect(skip, &QPushButton::clicked, this, [this] { ShowPage(PageLoan); });
    buttons->addWidget(link);
    buttons->addWidget(skip);
    buttons->addStretch();
    layout->addLayout(buttons);
}

bool TfrmAmortDb::Prepare(TAccountRecord* account, TScheduleRecord* schedule, int mode,
                          std::vector<TschFlexRow>* rows, TScheduleChanges* changes) {
    mode_ = mode;
    double version = 2;
    if (!runCommand(this, [&] { version = db_.DatabaseVersion(); }))
        return false;
    if (!ScheduleStore::IsCurrentVersion(version)) {
        const auto answer = QMessageBox::information(
            this, windowTitle(),
            "An earlier version of the database has been detected.\n\nQuorvant can upgrade "
            "your version of the database.\n\nSelect 'Yes' to upgrade. A backup copy will be "
            "made.\n\nSelect 'No' to abort this operation. You can upgrade later.",
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            QMessageBox::information(this, windowTitle(),
                                     "Database not upgraded.\n\nOperation canceled.\n\nThe "
                                     "database will need to be upgraded\n\nbefore it can be "
                                     "used with this program");
            return false;
        }
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const bool upgraded = runCommand(this, [this] { db_.Upgrade(); });
        QGuiApplication::restoreOverrideCursor();
        if (upgraded)
            QMessageBox::information(this, windowTitle(),
                                     "The database has been successfully upgraded...\n\nPlease "
                                     "exit Quorvant\n\nand restart before loading or saving a "
                                     "loan.");
        return false;
    }
    const bool attached = runCommand(this, [&] {
        if (!account || !schedule || !rows)
            throw EAmortDB(305);
        account_ = account;
        schedule_ = schedule;
        rows_ = rows;
        changes_ = changes;
        accounts_->setAccounts(db_.Accounts(searchOrder()));
        accountRow_ = accounts_->rowCount() > 0 ? 0 : -1;
    });
    if (!attached)
        return false;
    prepared_ = true;

    const bool save = mode_ == ModeSave;
    setWindowTitle(windowTitle() + (save ? " - Save" : " - Get"));
    button("btnSaveGet")->setText(save ? "&Save" : "&Get");
    button("btnSaveGet")
        ->setToolTip(save ? "Save current account and loan data."
                          : "Get current account and loan data.");
    button("btnCancel")->setToolTip(save ? "Cancel saving data." : "Cancel loading data.");
    filling_ = true;
    pages_->setCurrentIndex(PageAccount);
    filling_ = false;
    refreshAccount();
    applyPageState();
    return true;
}

QPushButton* TfrmAmortDb::button(const QString& objectName) const {
    return findChild<QPushButton*>(objectName);
}

QLineEdit* TfrmAmortDb::accountField(const std::string& field) const {
    const auto it = accountFields_.find(field);
    return it == accountFields_.end() ? nullptr : it->second;
}

QLineEdit* TfrmAmortDb::loanField(const std::string& field) const {
    const auto it = loanFields_.find(field);
    return it == loanFields_.end() ? nullptr : it->second;
}

TfrmAmortDb::Page TfrmAmortDb::CurrentPage() const {
    return static_cast<Page>(pages_->currentIndex());
}

void TfrmAmortDb::ShowPage(Page page) {
    if (pages_->currentIndex() == page)
        return;
    pages_->setCurrentIndex(page); // posts and applies the page's state
}

QString TfrmAmortDb::LinkCountText(int links) {
    if (links == 0)
        return "There are no loans linked to this account.";
    if (links == 1)
        return "There is one loan linked to this account.";
    return QString("There are %1 loans linked to this account.").arg(links);
}

bool TfrmAmortDb::postPending() {
    if (!prepared_)
        return true;
    return postLoan() && postAccount();
}

bool TfrmAmortDb::postLoan() {
    if (!loanEdit_)
        return true;
    const bool posted = runCommand(this, [this] {
        db_.UpdateLoanProperty(loanEdit_->LoanNumber, *loanEdit_);
        loan_ = *loanEdit_;
    });
    if (posted)
        loanEdit_.reset();
    return posted;
}

bool TfrmAmortDb::postAccount() {
    if (!accountEdit_)
        return true;
    std::string accountNo;
    const bool posted = runCommand(this, [&] {
        accountNo = inserting_ ? db_.AddAccount(*accountEdit_)
                               : db_.UpdateAccount(editedAccountNo_, *accountEdit_);
    });
    if (!posted)
        return false;
    accountEdit_.reset();
    inserting_ = false;
    reloadAccounts(accountNo);
    return true;
}

AccountOrder TfrmAmortDb::searchOrder() const {
    return static_cast<AccountOrder>(searchList_->currentData().toInt());
}

void TfrmAmortDb::reloadAccounts(const std::string& accountNo) {
    runCommand(this, [this] { accounts_->setAccounts(db_.Accounts(searchOrder())); });
    accountRow_ = accounts_->rowOf(accountNo);
    if (accountRow_ < 0)
        accountRow_ = accounts_->rowCount() > 0 ? 0 : -1;
}

const StoredAccount* TfrmAmortDb::shownAccount() const {
    if (accountEdit_)
        return &*accountEdit_;
    if (accountRow_ >= 0 && accountRow_ < accounts_->rowCount())
        return &accounts_->account(accountRow_);
    return nullptr;
}

std::string TfrmAmortDb::CurrentAccountNo() const {
    if (accountEdit_ && inserting_)
        return {};
    const StoredAccount* account = accountRow_ >= 0 && accountRow_ < accounts_->rowCount()
                                       ? &accounts_->account(accountRow_)
                                       : nullptr;
    return account ? account->ACCOUNTNO : std::string();
}

std::string TfrmAmortDb::CurrentLoanNo() const {
    return loan_ ? loan_->LoanNumber : std::string();
}

void TfrmAmortDb::applyPageState() {
    const Page page = CurrentPage();
    const bool save = mode_ == ModeSave;
    QPushButton* add = button("btnNew");
    QPushButton* accounts = button("btnAccounts");
    QPushButton* loans = button("btnLoans");
    add->setText(page == PageLoan ? "New Loan" : "New Acct");
    add->setToolTip(page == PageLoan ? "Create a new loan record." : "Create new account record.");
    add->setVisible(save && page != PageLoanList);
    add->setEnabled(save && page != PageLoanList);
    loans->setVisible(page != PageLoan);
    loans->setEnabled(page == PageAccount);
    accounts->setVisible(page == PageLoan);
    accounts->setEnabled(page == PageLoan);
    // Save from the Account page too: the account is posted and the loan
    // saved under it (a new loan when the account has none chosen)
    const bool account = accountEdit_.has_value() || accountRow_ >= 0;
    button("btnSaveGet")->setEnabled(page == PageLoan || (save && page == PageAccount && account));
    button("btnCancel")->setEnabled(page != PageLoanList);
    button("btnHelp")->setEnabled(page != PageLoanList);
    for (int i = 0; i < pages_->count(); ++i)
        pages_->setTabEnabled(i, page != PageLoanList || i == PageLoanList);
    refreshAccount();
    if (page == PageLoan)
        refreshLoan();
    if (page == PageLoanList) {
        loanSearchField_->setCurrentIndex(0);
        loanSearchOp_->setCurrentIndex(0);
        fillLoanGrid();
    }
}

bool TfrmAmortDb::askSaveChanges() {
    if (!accountEdit_)
        return true;
    const auto answer =
        QMessageBox::information(this, windowTitle(), "Save changes?",
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes)
        return postAccount();
    accountEdit_.reset();
    inserting_ = false;
    return true;
}

void TfrmAmortDb::NavigateAccount(const QString& action) {
    if (action != "Post" && action != "Cancel" && !askSaveChanges()) {
        refreshAccount();
        return;
    }
    const std::string accountNo = CurrentAccountNo();
    if (action == "Delete" && !accountNo.empty()) {
        std::vector<std::string> loans;
        runCommand(this, [&] { loans = db_.LoansOfAccount(accountNo); });
        if (!loans.empty()) {
            QMessageBox::information(
                this, windowTitle(),
                "There's at least one loan linked to this account.\nRemove the "
                "links first (on the 'Loan' page) or\ndelete the loans.\n");
            return;
        }
    }
    if (action == "Delete" &&
        (accountRow_ < 0 ||
         QMessageBox::question(this, windowTitle(), "Delete record?") != QMessageBox::Yes))
        return;
    const int count = accounts_->rowCount();
    if (action == "Post") {
        postAccount();
    } else if (action == "Cancel") {
        accountEdit_.reset();
        inserting_ = false;
    } else if (action == "Delete") {
        const int row = accountRow_;
        runCommand(this, [&] { db_.RemoveAccount(accounts_->account(row).ACCOUNTNO); });
        reloadAccounts({});
        // the account after the one deleted, or the first when it was the last
        accountRow_ = row < accounts_->rowCount() ? row : (accounts_->rowCount() > 0 ? 0 : -1);
    } else if (action == "Edit") {
        if (accountRow_ >= 0 && !accountEdit_) {
            accountEdit_ = accounts_->account(accountRow_);
            editedAccountNo_ = accountEdit_->ACCOUNTNO;
            inserting_ = false;
        }
    } else if (action == "Refresh") {
        // what other programs changed meanwhile: accounts added, changed, removed
        runCommand(this, [this] { db_.Reload(); });
        reloadAccounts(CurrentAccountNo());
    } else if (action == "First" && count > 0) {
        accountRow_ = 0;
    } else if (action == "Last" && count > 0) {
        accountRow_ = count - 1;
    } else if (action == "Prior" && accountRow_ > 0) {
        --accountRow_;
    } else if (action == "Next" && accountRow_ + 1 < count) {
        ++accountRow_;
    }
    refreshAccount();
}

void TfrmAmortDb::accountFieldEdited(const std::string& field, const QString& text) {
    if (filling_)
        return;
    if (!accountEdit_) {
        if (accountRow_ < 0)
            return;
        accountEdit_ = accounts_->account(accountRow_);
        editedAccountNo_ = accountEdit_->ACCOUNTNO;
        inserting_ = false;
    }
    std::string value = text.toStdString();
    if (field == "SSNUMBER" && std::none_of(value.begin(), value.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        }))
        value.clear();
    if (std::string* member = accountValue(*accountEdit_, field))
        *member = value;
}

void TfrmAmortDb::loanFieldEdited(const std::string& field, const QString& text) {
    if (filling_ || !loan_)
        return;
    if (!loanEdit_)
        loanEdit_ = *loan_;
    if (std::string* member = loanPropertyValue(*loanEdit_, field))
        *member = text.toStdString();
}

void TfrmAmortDb::refreshAccount() {
    if (!prepared_)
        return;
    filling_ = true;
    const StoredAccount* shown = shownAccount();
    for (auto& [field, edit] : accountFields_) {
        const std::string* value = shown ? accountValue(*shown, field) : nullptr;
        edit->setText(value ? QString::fromStdString(*value) : QString());
    }
    const char* echoes[] = {"ACCOUNTNO", "FIRSTNAME", "LASTNAME"};
    for (std::size_t i = 0; i < accountEchoes_.size(); ++i) {
        const std::string* value = shown ? accountValue(*shown, echoes[i]) : nullptr;
        accountEchoes_[i]->setText(value ? QString::fromStdString(*value) : QString());
    }
    filling_ = false;
    // Save from the Account page once there is an account to save under
    if (mode_ == ModeSave && CurrentPage() == PageAccount)
        button("btnSaveGet")->setEnabled(accountEdit_.has_value() || accountRow_ >= 0);
}

void TfrmAmortDb::refreshLoan() {
    filling_ = true;
    linkedLoans_.clear();
    loan_.reset();
    loanEdit_.reset();
    runCommand(this, [this] {
        const std::string accountNo = CurrentAccountNo();
        if (!accountNo.empty())
            linkedLoans_ = db_.LoansOfAccount(accountNo);
        if (loanIndex_ < 0 || loanIndex_ >= static_cast<int>(linkedLoans_.size()))
            loanIndex_ = linkedLoans_.empty() ? -1 : 0;
        if (loanIndex_ >= 0)
            loan_ = db_.Loan(linkedLoans_[static_cast<std::size_t>(loanIndex_)]);
    });
    linkCount_->setText(LinkCountText(static_cast<int>(linkedLoans_.size())));
    const bool has = loan_.has_value();
    for (auto& [field, edit] : loanFields_) {
        const std::string* value = has ? loanPropertyValue(*loan_, field) : nullptr;
        edit->setText(value ? QString::fromStdString(*value) : QString());
        edit->setEnabled(has);
    }
    const auto show = [&](const char* field, const QString& text) {
        loanValues_[field]->setText(has ? text : QString());
    };
    const TScheduleRecord r = loan_.value_or(TScheduleRecord{});
    show("LOANNO", QString::fromStdString(r.LoanNumber));
    show("PV", moneyText(r.Amount));
    show("PMT", moneyText(r.SolvedPayment));
    show("ONETIMEFEE", moneyText(r.OneTimeFees));
    show("NUMPMTS", QLocale(QLocale::English).toString(static_cast<qlonglong>(r.NumPayments)));
    show("RATE", rateText(r.Rate));
    show("POINTS", rateText(r.Points));
    show("ORGDATE", dayText(r.OrigDate));
    show("FIRSTPMTDT", dayText(r.FirstPmtDate));
    filling_ = false;
}

void TfrmAmortDb::NavigateLoan(const QString& action) {
    if (!postPending())
        return;
    const int count = static_cast<int>(linkedLoans_.size());
    if (action == "Delete") {
        if (!loan_)
            return;
        const std::string loanNo = CurrentLoanNo();
        const std::string accountNo = CurrentAccountNo();
        int others = 0;
        if (!runCommand(this, [&] { others = db_.OtherLinks(accountNo, loanNo); }))
            return;
        QString question;
        if (others > 0)
            question = "This loan is linked to other Accounts.\nThose links will be lost if you "
                       "click on 'Yes'.\nTo only remove the link to this account,\nplease press "
                       "'No' here, then 'Remove Linked Loan'\n";
        question += "Delete this loan?";
        if (QMessageBox::question(this, windowTitle(), question) == QMessageBox::Yes) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            runCommand(this, [&] { db_.RemoveLoan(loanNo); });
            QGuiApplication::restoreOverrideCursor();
            loanIndex_ = -1;
        }
    } else if (action == "First") {
        loanIndex_ = count > 0 ? 0 : -1;
    } else if (action == "Last") {
        loanIndex_ = count - 1;
    } else if (action == "Prior" && loanIndex_ > 0) {
        --loanIndex_;
    } else if (action == "Next" && loanIndex_ + 1 < count) {
        ++loanIndex_;
    }
    // Cancel drops the edit: the loan is shown again as stored
    refreshLoan();
}

void TfrmAmortDb::NewClick() {
    if (mode_ != ModeSave)
        return;
    if (CurrentPage() == PageAccount) {
        if (!askSaveChanges())
            return;
        // a new account starts with the names and address of the schedule's
        // account record, without its number and middle initial
        StoredAccount account;
        if (account_ && (!account_->FIRSTNAME.empty() || !account_->LASTNAME.empty() ||
                         !account_->BUSINESS.empty())) {
            static_cast<TAccountRecord&>(account) = *account_;
            account.ACCOUNTNO.clear();
            account.MI.clear();
            // a phone left empty elsewhere reads "--": here it is empty
            for (std::string* phone : {&account.PHONE1, &account.PHONE2, &account.PHONE2EXT})
                if (std::none_of(phone->begin(), phone->end(), [](char c) {
                        return std::isdigit(static_cast<unsigned char>(c));
                    }))
                    phone->clear();
        }
        accountEdit_ = fittedAccount(account);
        inserting_ = true;
        editedAccountNo_.clear();
        refreshAccount();
        if (!userNumber_->isChecked())
            accountFields_["ACCOUNTNO"]->clear();
        accountFields_["FIRSTNAME"]->setFocus();
    } else if (CurrentPage() == PageLoan) {
        if (!postPending())
            return;
        std::string loanNo;
        if (runCommand(this, [&] {
                loanNo = db_.AddLoan(CurrentAccountNo(), *schedule_);
                linkedLoans_ = db_.LoansOfAccount(CurrentAccountNo());
            })) {
            const auto at = std::find(linkedLoans_.begin(), linkedLoans_.end(), loanNo);
            loanIndex_ =
                at == linkedLoans_.end() ? -1 : static_cast<int>(at - linkedLoans_.begin());
        }
        refreshLoan();
    }
}

void TfrmAmortDb::RemoveLinkClick() {
    if (!loan_ || !postPending())
        return;
    const std::string loanNo = CurrentLoanNo();
    const std::string accountNo = CurrentAccountNo();
    runCommand(this, [&] {
        if (db_.OtherLinks(accountNo, loanNo) != 0) {
            db_.Unlink(accountNo, loanNo);
            loanIndex_ = -1;
        } else {
            QMessageBox::information(this, windowTitle(),
                                     "This is the only link for this loan\nThis link can't be "
                                     "removed.");
        }
    });
    refreshLoan();
}

void TfrmAmortDb::fillLoanGrid() {
    loanList_->setLoans({});
    runCommand(this, [this] { loanList_->setLoans(db_.Loans()); });
    if (loanList_->rowCount() > 0)
        loanGrid_->setCurrentIndex(loanList_->index(0, 0));
}

void TfrmAmortDb::SearchLoans(bool fromStart) {
    const int rows = loanList_->rowCount();
    const std::string typed = loanSearchText_->text().toStdString();
    const QString op = loanSearchOp_->currentText();
    int row = fromStart ? 0 : loanGrid_->currentIndex().row() + 1;
    for (; row < rows; ++row) {
        const int order = compareOverTyped(loanList_->loan(row).LoanNumber, typed);
        if ((op == "=" && order == 0) || (op == ">" && order > 0) || (op == "<" && order < 0)) {
            loanGrid_->setCurrentIndex(loanList_->index(row, 0));
            break;
        }
    }
    button("btnContinue")->setEnabled(true);
}

void TfrmAmortDb::LinkLoanClick() {
    const int row = loanGrid_->currentIndex().row();
    if (row >= 0 && row < loanList_->rowCount()) {
        const std::string loanNo = loanList_->loan(row).LoanNumber;
        const std::string accountNo = CurrentAccountNo();
        runCommand(this, [&] { db_.Link(accountNo, loanNo); });
    }
    ShowPage(PageLoan);
}

void TfrmAmortDb::accountSearchChanged() {
    if (filling_ || !prepared_ || CurrentPage() != PageAccount)
        return;
    const std::string typed = searchText_->text().toStdString();
    if (!postPending())
        return;
    std::optional<StoredAccount> found;
    runCommand(this, [&] { found = db_.FindAccount(searchOrder(), typed); });
    // the first account in the list's order when none begins with the text
    const int row = found ? accounts_->rowOf(found->ACCOUNTNO) : -1;
    accountRow_ = row >= 0 ? row : (accounts_->rowCount() > 0 ? 0 : -1);
    refreshAccount();
}

void TfrmAmortDb::listAllClick() {
    if (!postPending())
        return;
    std::string chosen;
    {
        TfrmListAllAccnts list(db_.Folder(), this);
        if (list.exec() != QDialog::Accepted)
            return;
        chosen = list.SelectedAccount();
    }
    if (!chosen.empty()) {
        const int row = accounts_->rowOf(chosen);
        if (row >= 0)
            accountRow_ = row;
    }
    refreshAccount();
}

void TfrmAmortDb::SaveGetClick() {
    if (!postPending())
        return;
    if (mode_ == ModeSave && CurrentPage() == PageAccount) {
        if (CurrentAccountNo().empty()) {
            showErrorBox(this, "No Account selected");
            return;
        }
        ShowPage(PageLoan);
        if (CurrentPage() != PageLoan)
            return;
        if (!loan_)
            NewClick();
        if (!loan_)
            return;
    }
    if (mode_ == ModeGet && !loan_) {
        showErrorBox(this, "No Loan selected");
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = runCommand(this, [this] {
        if (mode_ == ModeSave) {
            db_.ReplaceSchedule(CurrentAccountNo(), CurrentLoanNo(), *schedule_, *rows_,
                                changes_ ? *changes_ : TScheduleChanges{});
            return;
        }
        StoredLoan loaded = db_.LoadLoan(CurrentLoanNo(), CurrentAccountNo());
        // the database keeps no balloon amount: the schedule's own stays
        loaded.schedule.BalloonAmount = schedule_->BalloonAmount;
        *account_ = loaded.account;
        *schedule_ = std::move(loaded.schedule);
        *rows_ = std::move(loaded.rows);
        if (changes_)
            *changes_ = std::move(loaded.changes);
    });
    QGuiApplication::restoreOverrideCursor();
    if (done)
        accept();
}

} // namespace quorvant
