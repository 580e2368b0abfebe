#include "ui/amortization/amort_db_window.h"

#include "storage/dbase/dbf_date.h"
#include "ui/amortization/list_all_accounts_window.h"
#include "ui/framework/error_box.h"
#include "ui/framework/help_window.h"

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
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace quorvant {

namespace {

using dbase::DbfTable;

constexpr int HelpTopicAmortDb = 117;

struct FieldSpec {
    const char* field;
    const char* caption;
    int width;
};

// The account page's fields in the order of the page.
constexpr FieldSpec AccountFields[] = {
    {"ACCOUNTNO", "Account No:", 20},
    {"FIRSTNAME", "First Name:", 25},
    {"MI", "MI:", 1},
    {"LASTNAME", "Last Name:", 25},
    {"BUSINESS", "&Business:", 40},
    {"ADDRESS1", "Address:", 40},
    {"ADDRESS2", "Address:", 40},
    {"CITY", "City:", 40},
    {"STATE", "State:", 2},
    {"ZIP", "Zip:", 10},
    {"COUNTRY", "Country:", 40},
    {"PHONE1", "Phone1:", 12},
    {"PHONE2", "Phone2:", 12},
    {"PHONE2EXT", "Ext:", 4},
    {"SSNUMBER", "Social Security No:", 11},
    {"COMMENT", "Comment:", 254},
};

constexpr FieldSpec LoanPropertyFields[] = {
    {"COLLATERIA", "Collateral:", 25},
    {"PROPADDRES", "Prop.Address:", 40},
    {"BLOCKNO", "Block No:", 8},
    {"LOTNO", "Lot No:", 8},
    {"PROPCITY", "City:", 40},
    {"PROPSTATE", "State:", 2},
    {"PROPZIP", "&Zip:", 10},
    {"PROPCNTRY", "&Country", 40},
    {"OTHERCOLLA", "Other Collateral:", 50},
};

constexpr FieldSpec LoanValues[] = {
    {"PV", "Loan Amount:", 0},
    {"NUMPMTS", "Periods:", 0},
    {"RATE", "Rate:", 0},
    {"PMT", "Payment:", 0},
    {"ORGDATE", "Origination Date:", 0},
    {"POINTS", "Points:", 0},
    {"FIRSTPMTDT", "First Payment Date:", 0},
    {"ONETIMEFEE", "One Time Fees:", 0},
};

// The account search list: caption and index tag.
constexpr std::pair<const char*, const char*> SearchTags[] = {
    {"Account No", "ACCOUNTNO"}, {"Last Name", "LASTNAME"}, {"First Name", "FIRSTNAME"}};

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

QString money(double value) {
    return "$" + QLocale(QLocale::English).toString(value, 'f', 2);
}

QString dateText(int dayNumber) {
    const auto text = dbase::dateTextOf(dayNumber);
    if (!text)
        return {};
    return QString::fromStdString(text->substr(4, 2) + "/" + text->substr(6, 2) + "/" +
                                  text->substr(0, 4));
}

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
    : QDialog(parent), db_(std::move(databaseFolder)), pages_(new QTabWidget(this)) {
    setWindowTitle("Amort Database ");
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
    layout->addWidget(pages_);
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
    for (const auto& [caption, tag] : SearchTags)
        searchList_->addItem(caption, QString(tag));
    searchList_->setCurrentIndex(1);
    searchText_ = new QLineEdit(page);
    searchText_->setObjectName("edSearch");
    auto* listAll = makeButton("List All", "btnListAll", {}, page);
    search->addWidget(searchList_);
    search->addWidget(searchText_, 1);
    search->addWidget(listAll);
    layout->addLayout(search);
    connect(searchText_, &QLineEdit::textChanged, this, [this] { accountSearchChanged(); });
    connect(searchList_, &QComboBox::currentIndexChanged, this, [this] {
        if (filling_ || !db_.IsOpen())
            return;
        runCommand(this, [this] {
            postPending();
            db_.Accounts().setOrder(searchList_->currentData().toString().toStdString());
        });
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
        edit->setMaxLength(f.width);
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
        edit->setMaxLength(f.width);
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
    loanGrid_ = new QTableWidget(group);
    loanGrid_->setObjectName("grdLoans");
    loanGrid_->setColumnCount(5);
    loanGrid_->setHorizontalHeaderLabels({"Loan No", "Date", "Amount", "Payment", "Rate"});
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
                          std::vector<TschFlexRow>* rows) {
    mode_ = mode;
    double version = 2;
    if (!runCommand(this, [&] { version = db_.DatabaseVersion(); }))
        return false;
    if (!TdmAmort::IsCurrentVersion(version)) {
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
        const bool upgraded = runCommand(this, [this] {
            db_.OpenAll();
            db_.Upgrade();
            db_.RebuildIndexes();
            db_.CloseAll();
        });
        QGuiApplication::restoreOverrideCursor();
        if (upgraded)
            QMessageBox::information(this, windowTitle(),
                                     "The database has been successfully upgraded...\n\nPlease "
                                     "exit Quorvant\n\nand restart before loading or saving a "
                                     "loan.");
        return false;
    }
    const bool attached = runCommand(this, [&] {
        db_.Attach(account, schedule,
                   mode == TdmAmort::ModeSave ? TdmAmort::ModeSave : TdmAmort::ModeGet, rows);
        db_.Accounts().setOrder("LASTNAME");
        db_.Accounts().first();
    });
    if (!attached)
        return false;

    const bool save = mode_ == TdmAmort::ModeSave;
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
    if (!db_.IsOpen())
        return true;
    return runCommand(this, [this] {
        db_.PostLoan();
        db_.PostAccount();
    });
}

void TfrmAmortDb::applyPageState() {
    const Page page = CurrentPage();
    const bool save = mode_ == TdmAmort::ModeSave;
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
    button("btnSaveGet")->setEnabled(page == PageLoan);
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

std::vector<dbase::RecNo> TfrmAmortDb::accountOrder() {
    DbfTable& accounts = db_.Accounts();
    std::vector<dbase::RecNo> order;
    const bool had = !accounts.eof();
    const dbase::RecNo current = had ? accounts.recordNumber() : 0;
    for (accounts.first(); !accounts.eof(); accounts.next())
        order.push_back(accounts.recordNumber());
    if (had)
        accounts.goTo(current);
    return order;
}

bool TfrmAmortDb::askSaveChanges() {
    if (db_.Accounts().state() == DbfTable::State::Browse)
        return true;
    const auto answer =
        QMessageBox::information(this, windowTitle(), "Save changes?",
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes)
        return runCommand(this, [this] { db_.PostAccount(); });
    db_.Accounts().cancel();
    return true;
}

void TfrmAmortDb::NavigateAccount(const QString& action) {
    if (action != "Post" && action != "Cancel" && !askSaveChanges()) {
        refreshAccount();
        return;
    }
    if (action == "Delete" && db_.HasCurrentAccount() && !db_.LoansOfCurrentAccount().empty()) {
        QMessageBox::information(this, windowTitle(),
                                 "There's at least one loan linked to this account.\nRemove the "
                                 "links first (on the 'Loan' page) or\ndelete the loans.\n");
        return;
    }
    if (action == "Delete" &&
        (!db_.HasCurrentAccount() ||
         QMessageBox::question(this, windowTitle(), "Delete record?") != QMessageBox::Yes))
        return;
    runCommand(this, [&] {
        DbfTable& accounts = db_.Accounts();
        if (action == "Post") {
            db_.PostAccount();
        } else if (action == "Cancel") {
            accounts.cancel();
        } else if (action == "Delete") {
            db_.DeleteAccount();
            if (accounts.eof())
                accounts.first();
        } else if (action == "Edit") {
            if (db_.HasCurrentAccount())
                accounts.edit();
        } else if (action == "Refresh") {
        } else {
            const std::vector<dbase::RecNo> order = accountOrder();
            if (order.empty())
                return;
            const auto at = accounts.eof()
                                ? order.end()
                                : std::find(order.begin(), order.end(), accounts.recordNumber());
            std::size_t index =
                at == order.end() ? 0 : static_cast<std::size_t>(at - order.begin());
            if (action == "First")
                index = 0;
            else if (action == "Last")
                index = order.size() - 1;
            else if (action == "Prior" && index > 0)
                --index;
            else if (action == "Next" && index + 1 < order.size())
                ++index;
            accounts.goTo(order[index]);
        }
    });
    refreshAccount();
}

void TfrmAmortDb::accountFieldEdited(const std::string& field, const QString& text) {
    if (filling_)
        return;
    runCommand(this, [&] {
        DbfTable& accounts = db_.Accounts();
        if (accounts.state() == DbfTable::State::Browse) {
            if (!db_.HasCurrentAccount())
                return;
            accounts.edit();
        }
        std::string value = text.toStdString();
        if (field == "SSNUMBER" && std::none_of(value.begin(), value.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c));
            }))
            value.clear();
        accounts.setText(field, value);
    });
}

void TfrmAmortDb::loanFieldEdited(const std::string& field, const QString& text) {
    if (filling_ || !db_.HasCurrentLoan())
        return;
    runCommand(this, [&] {
        DbfTable& loans = db_.Loans();
        if (loans.state() == DbfTable::State::Browse)
            loans.edit();
        loans.setText(field, text.toStdString());
    });
}

void TfrmAmortDb::refreshAccount() {
    if (!db_.IsOpen())
        return;
    filling_ = true;
    const bool has = db_.HasCurrentAccount();
    for (auto& [field, edit] : accountFields_)
        edit->setText(has ? QString::fromStdString(db_.Accounts().text(field)) : QString());
    const char* echoes[] = {"ACCOUNTNO", "FIRSTNAME", "LASTNAME"};
    for (std::size_t i = 0; i < accountEchoes_.size(); ++i)
        accountEchoes_[i]->setText(has ? QString::fromStdString(db_.Accounts().text(echoes[i]))
                                       : QString());
    filling_ = false;
}

void TfrmAmortDb::refreshLoan() {
    filling_ = true;
    linkedLoans_.clear();
    runCommand(this, [this] {
        linkedLoans_ = db_.LoansOfCurrentAccount();
        if (loanIndex_ < 0 || loanIndex_ >= static_cast<int>(linkedLoans_.size()))
            loanIndex_ = linkedLoans_.empty() ? -1 : 0;
        if (loanIndex_ >= 0)
            db_.SelectLoan(linkedLoans_[static_cast<std::size_t>(loanIndex_)]);
        else
            db_.SelectLoan("");
    });
    linkCount_->setText(LinkCountText(static_cast<int>(linkedLoans_.size())));
    const bool has = db_.HasCurrentLoan();
    DbfTable& loans = db_.Loans();
    for (auto& [field, edit] : loanFields_) {
        edit->setText(has ? QString::fromStdString(loans.text(field)) : QString());
        edit->setEnabled(has);
    }
    const auto value = [&](const char* field) { return has ? loans.number(field) : 0.0; };
    loanValues_["LOANNO"]->setText(has ? QString::fromStdString(db_.CurrentLoanNo()) : QString());
    loanValues_["PV"]->setText(has ? money(value("PV")) : QString());
    loanValues_["PMT"]->setText(has ? money(value("PMT")) : QString());
    loanValues_["ONETIMEFEE"]->setText(has ? money(value("ONETIMEFEE")) : QString());
    loanValues_["NUMPMTS"]->setText(
        has ? QLocale(QLocale::English).toString(static_cast<qlonglong>(value("NUMPMTS")))
            : QString());
    loanValues_["RATE"]->setText(has ? QString::number(value("RATE"), 'f', 4) + "%" : QString());
    loanValues_["POINTS"]->setText(has ? QString::number(value("POINTS"), 'f', 4) + "%"
                                       : QString());
    loanValues_["ORGDATE"]->setText(has ? dateText(loans.date("ORGDATE")) : QString());
    loanValues_["FIRSTPMTDT"]->setText(has ? dateText(loans.date("FIRSTPMTDT")) : QString());
    filling_ = false;
}

void TfrmAmortDb::NavigateLoan(const QString& action) {
    if (!postPending())
        return;
    const int count = static_cast<int>(linkedLoans_.size());
    if (action == "Delete") {
        if (!db_.HasCurrentLoan())
            return;
        const std::string loanNo = db_.CurrentLoanNo();
        const std::string accountNo = db_.CurrentAccountNo();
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
            runCommand(this, [this] { db_.DeleteLoan(); });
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
    } else if (action == "Cancel") {
        db_.Loans().cancel();
    }
    refreshLoan();
}

void TfrmAmortDb::NewClick() {
    if (mode_ != TdmAmort::ModeSave)
        return;
    if (CurrentPage() == PageAccount) {
        if (!askSaveChanges())
            return;
        runCommand(this, [this] { db_.NewAccount(); });
        refreshAccount();
        if (!userNumber_->isChecked())
            accountFields_["ACCOUNTNO"]->clear();
        accountFields_["FIRSTNAME"]->setFocus();
    } else if (CurrentPage() == PageLoan) {
        if (!postPending())
            return;
        if (runCommand(this, [this] { db_.NewLoan(); })) {
            linkedLoans_ = db_.LoansOfCurrentAccount();
            const auto at =
                std::find(linkedLoans_.begin(), linkedLoans_.end(), db_.CurrentLoanNo());
            loanIndex_ =
                at == linkedLoans_.end() ? -1 : static_cast<int>(at - linkedLoans_.begin());
        }
        refreshLoan();
    }
}

void TfrmAmortDb::RemoveLinkClick() {
    if (!db_.HasCurrentLoan() || !postPending())
        return;
    const std::string loanNo = db_.CurrentLoanNo();
    const std::string accountNo = db_.CurrentAccountNo();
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
    loanGrid_->setRowCount(0);
    runCommand(this, [this] {
        const std::vector<std::string> loans = db_.AllLoans();
        loanGrid_->setRowCount(static_cast<int>(loans.size()));
        DbfTable& table = db_.Loans();
        int row = 0;
        for (const std::string& loanNo : loans) {
            if (!db_.SelectLoan(loanNo))
                continue;
            const QString cells[] = {QString::fromStdString(loanNo),
                                     dateText(table.date("ORGDATE")), money(table.number("PV")),
                                     money(table.number("PMT")),
                                     QString::number(table.number("RATE"), 'f', 4) + "%"};
            for (int c = 0; c < 5; ++c)
                loanGrid_->setItem(row, c, new QTableWidgetItem(cells[c]));
            ++row;
        }
        loanGrid_->setRowCount(row);
    });
    if (loanGrid_->rowCount() > 0)
        loanGrid_->setCurrentCell(0, 0);
    // Leave the current loan as the loan page had it.
    runCommand(this, [this] {
        if (loanIndex_ >= 0 && loanIndex_ < static_cast<int>(linkedLoans_.size()))
            db_.SelectLoan(linkedLoans_[static_cast<std::size_t>(loanIndex_)]);
        else
            db_.SelectLoan("");
    });
}

void TfrmAmortDb::SearchLoans(bool fromStart) {
    const int rows = loanGrid_->rowCount();
    const std::string typed = loanSearchText_->text().toStdString();
    const QString op = loanSearchOp_->currentText();
    int row = fromStart ? 0 : loanGrid_->currentRow() + 1;
    for (; row < rows; ++row) {
        const int order = compareOverTyped(loanGrid_->item(row, 0)->text().toStdString(), typed);
        if ((op == "=" && order == 0) || (op == ">" && order > 0) || (op == "<" && order < 0)) {
            loanGrid_->setCurrentCell(row, 0);
            break;
        }
    }
    button("btnContinue")->setEnabled(true);
}

void TfrmAmortDb::LinkLoanClick() {
    const int row = loanGrid_->currentRow();
    if (row >= 0 && loanGrid_->item(row, 0)) {
        const std::string loanNo = loanGrid_->item(row, 0)->text().toStdString();
        const std::string accountNo = db_.CurrentAccountNo();
        runCommand(this, [&] { db_.Link(accountNo, loanNo); });
    }
    ShowPage(PageLoan);
}

void TfrmAmortDb::accountSearchChanged() {
    if (filling_ || !db_.IsOpen() || CurrentPage() != PageAccount)
        return;
    const std::string tag = searchList_->currentData().toString().toStdString();
    const std::string typed = upper(searchText_->text().toStdString());
    runCommand(this, [&] {
        postPending();
        DbfTable& accounts = db_.Accounts();
        accounts.setOrder(tag);
        accounts.first();
        db_.FindAccount(tag, typed);
        // The soft seek stops at the first key not less than the text; it is
        // a match only when that key begins with the text.
        if (accounts.eof() || compareOverTyped(upper(accounts.text(tag)), typed) != 0)
            accounts.first();
    });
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
    if (!chosen.empty())
        runCommand(this, [&] { db_.SelectAccount(chosen); });
    refreshAccount();
}

void TfrmAmortDb::SaveGetClick() {
    if (!postPending())
        return;
    if (mode_ == TdmAmort::ModeGet && !db_.HasCurrentLoan()) {
        showErrorBox(this, "No Loan selected");
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = runCommand(this, [this] { db_.Finish(); });
    QGuiApplication::restoreOverrideCursor();
    if (done)
        accept();
}

} // namespace quorvant
