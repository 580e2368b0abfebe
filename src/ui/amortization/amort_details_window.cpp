/*
 * Shows a dialog where the borrower's account details and a loan's property details are typed in,
 * and keeps them as stored defaults. Two tables pair each edit with a member of TAccountRecord or
 * TScheduleRecord and with an AccountField. The constructor builds the edits from these tables and
 * fills the account edits from the caller's record, or from the session's account when none is
 * given. The loan edits are used only after SetScheduleRecord, which replaces the record's
 * property fields with the stored defaults and shows them. OK copies the edits back into the
 * records and saves the loan defaults at once, while the account defaults are written when the
 * dialog is destroyed; Skip cancels that write.
 */
#include "ui/amortization/amort_details_window.h"

#include "storage/settings_store.h"
#include "ui/framework/error_box.h"
#include "ui/framework/help_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace quorvant {

namespace {

// An edit of the dialog: its name, caption, length, the member it shows and
// the stored default it keeps.
template <class Row> struct DetailEdit {
    const char* name;
    const char* caption;
    // The edit's maximum length, and also the length a stored default is cut to before it is
    // shown.
    int length;
    // Pointer to the record member, read with ->* so one loop serves every row of a table.
    std::string Row::*member;
    AccountField store;
};
// The order sets the layout: entry i goes to grid row i/2, so First Name and MI share the first
// row and Ext sits alone in the last.
const DetailEdit<TAccountRecord> accountEdits[] = {
    {"oedFirstName", "&First Name:", 25, &TAccountRecord::FIRSTNAME, AccountField::FirstName},
    {"oedMI", "MI:", 1, &TAccountRecord::MI, AccountField::Initial},
    {"oedLastName", "&Last Name:", 25, &TAccountRecord::LASTNAME, AccountField::LastName},
    {"oedBusiness", "&Business:", 40, &TAccountRecord::BUSINESS, AccountField::Business},
    {"oedAddress1", "&Address:", 40, &TAccountRecord::ADDRESS1, AccountField::Address1},
    {"oedAddress2", "Address:", 40, &TAccountRecord::ADDRESS2, AccountField::Address2},
    {"oedCity", "&City:", 40, &TAccountRecord::CITY, AccountField::City},
    {"oedState", "S&tate:", 2, &TAccountRecord::STATE, AccountField::State},
    {"oedZip", "&ZIP:", 10, &TAccountRecord::ZIP, AccountField::Zip},
    {"oedCountry", "C&ountry:", 40, &TAccountRecord::COUNTRY, AccountField::Country},
    {"oedPhone1", "Phone &1:", 12, &TAccountRecord::PHONE1, AccountField::Phone1},
    {"oedPhone2", "Phone &2:", 12, &TAccountRecord::PHONE2, AccountField::Phone2},
    {"oedExt", "E&xt:", 4, &TAccountRecord::PHONE2EXT, AccountField::Extn},
};

// Other Collateral is kept in the schedule's Comment member, not in a member of its own.
const DetailEdit<TScheduleRecord> loanEdits[] = {
    {"oedCollateral", "Collateral:", 25, &TScheduleRecord::Collateral,
     AccountField::LoanCollateral},
    {"oedBlockNo", "Block No:", 8, &TScheduleRecord::BlockNo, AccountField::LoanBlockNo},
    {"oedLotNo", "Lot No:", 8, &TScheduleRecord::LotNo, AccountField::LoanLotNo},
    {"oedPropAddress", "Address:", 40, &TScheduleRecord::PropAddress,
     AccountField::LoanPropAddress},
    {"oedPropCity", "City:", 40, &TScheduleRecord::PropCity, AccountField::LoanCity},
    {"oedPropState", "State:", 2, &TScheduleRecord::PropState, AccountField::LoanState},
    {"oedPropZip", "ZIP:", 10, &TScheduleRecord::PropZIP, AccountField::LoanZIP},
    {"oedPropCountry", "Country:", 40, &TScheduleRecord::PropCountry, AccountField::LoanCountry},
    {"oedOtherCollateral", "Other Collateral:", 50, &TScheduleRecord::Comment,
     AccountField::LoanOtherCollateral},
};

// Any AccountField value without a case here falls to the default branch and is not written.
void setStoreValue(TStRegIniEx& store, AccountField field, const std::string& v) {
    switch (field) {
    case AccountField::FirstName:
        store.SetAccountFirstName(v);
        break;
    case AccountField::Initial:
        store.SetAccountInitial(v);
        break;
    case AccountField::LastName:
        store.SetAccountLastName(v);
        break;
    case AccountField::Business:
        store.SetAccountBusiness(v);
        break;
    case AccountField::Address1:
        store.SetAccountAddress1(v);
        break;
    case AccountField::Address2:
        store.SetAccountAddress2(v);
        break;
    case AccountField::City:
        store.SetAccountCity(v);
        break;
    case AccountField::State:
        store.SetAccountState(v);
        break;
    case AccountField::Zip:
        store.SetAccountZip(v);
        break;
    case AccountField::Country:
        store.SetAccountCountry(v);
        break;
    case AccountField::Phone1:
        store.SetAccountPhone1(v);
        break;
    case AccountField::Phone2:
        store.SetAccountPhone2(v);
        break;
    case AccountField::Extn:
        store.SetAccountExtn(v);
        break;
    case AccountField::LoanCollateral:
        store.SetLoanCollateral(v);
        break;
    case AccountField::LoanBlockNo:
        store.SetLoanBlockNo(v);
        break;
    case AccountField::LoanLotNo:
        store.SetLoanLotNo(v);
        break;
    case AccountField::LoanPropAddress:
        store.SetLoanPropAddress(v);
        break;
    case AccountField::LoanCity:
        store.SetLoanCity(v);
        break;
    case AccountField::LoanState:
        store.SetLoanState(v);
        break;
    case AccountField::LoanZIP:
        store.SetLoanZIP(v);
        break;
    case AccountField::LoanCountry:
        store.SetLoanCountry(v);
        break;
    case AccountField::LoanOtherCollateral:
        store.SetLoanOtherCollateral(v);
        break;
    default:
        break;
    }
}

// Counts QString characters, as setMaxLength does, so a default never exceeds its edit; "Texas"
// cut to 2 gives "Te".
std::string cut(const std::string& text, int length) {
    return QString::fromStdString(text).left(length).toStdString();
}

// The edits in two columns of caption and edit, in the order given.
template <class Edits> void addEdits(QGroupBox* box, const Edits& edits) {
    // Entry i goes to row i/2 and column pair (i%2)*2; for example, i=3 gives row 1 with its
    // caption in column 2 and its edit in column 3.
    auto* grid = new QGridLayout(box);
    int i = 0;
    for (const auto& f : edits) {
        auto* edit = new QLineEdit(box);
        edit->setObjectName(f.name);
        edit->setMaxLength(f.length);
        auto* label = new QLabel(f.caption, box);
        // The buddy makes the & mnemonic in each caption move the focus to its edit.
        label->setBuddy(edit);
        grid->addWidget(label, i / 2, (i % 2) * 2);
        grid->addWidget(edit, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
}

} // namespace

TfrmAmortDetails::TfrmAmortDetails(TSession& session, QWidget* parent, TAccountRecord* account)
    : QDialog(parent), session_(session), account_(account ? account : &session.Account()) {
    setObjectName("frmAmortDetails");
    setWindowTitle("Non Financial Account and Loan Details");
    auto* borrower = new QGroupBox(" Information about the borrower (Account Information): ", this);
    addEdits(borrower, accountEdits);
    // The validator allows at most two letters; the textEdited handler upper-cases them, and since
    // setText does not emit textEdited, the handler does not call itself.
    field("oedState")
        ->setValidator(new QRegularExpressionValidator(QRegularExpression("[A-Za-z]{0,2}"), this));
    connect(field("oedState"), &QLineEdit::textEdited, this,
            [this](const QString& t) { field("oedState")->setText(t.toUpper()); });
    field("oedZip")->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]{0,10}"), this));
    for (const char* phone : {"oedPhone1", "oedPhone2"})
        field(phone)->setInputMask("999-999-9999;_");

    auto* loan = new QGroupBox(" Other loan details: ", this);
    addEdits(loan, loanEdits);
    // The property state is upper-cased as it is typed but has no validator, only the length of 2
    // from the table.
    connect(field("oedPropState"), &QLineEdit::textEdited, this,
            [this](const QString& t) { field("oedPropState")->setText(t.toUpper()); });

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    ok->setProperty("helpTopic", 348);
    ok->setAccessibleDescription("Keeps these details; a first name is required.");
    auto* skip = new QPushButton("Skip", this);
    skip->setObjectName("btnSkip");
    auto* help = new QPushButton("&Help", this);
    help->setObjectName("btnHelp");
    auto* clear = new QPushButton("Clear", this);
    clear->setObjectName("btnClear");
    connect(ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(skip, &QPushButton::clicked, this, [this] {
        // Clearing the flag stops the destructor from writing account defaults, even after an OK
        // that failed the first-name check.
        writeAccountDefaults_ = false;
        reject();
    });
    connect(help, &QPushButton::clicked, this, [] { showHelp(350); });
    connect(clear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    auto* buttons = new QHBoxLayout;
    for (auto* b : {ok, skip, help, clear})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(borrower);
    layout->addWidget(loan);
    layout->addLayout(buttons);

    // Only the account edits are filled here; the loan edits wait for SetScheduleRecord.
    for (const auto& f : accountEdits)
        field(f.name)->setText(QString::fromStdString(account_->*f.member));
}

// The destructor reads account_, so the record given to the constructor must still exist when the
// dialog is destroyed.
TfrmAmortDetails::~TfrmAmortDetails() {
    if (!writeAccountDefaults_ || !session_.HasSettings())
        return;
    // Any exception is caught so that it cannot leave the destructor.
    try {
        TStRegIniEx& store = session_.Settings();
        for (const auto& f : accountEdits)
            setStoreValue(store, f.store, account_->*f.member);
        store.Flush();
    } catch (...) {
        // a store that cannot be written keeps its old defaults
    }
}

// Finds the edit by the object name given in the tables, so the name passed in must be one of
// them.
QLineEdit* TfrmAmortDetails::field(const char* name) const {
    return findChild<QLineEdit*>(name);
}

// With a null record the loan edits keep their text and OK leaves the loan defaults alone.
void TfrmAmortDetails::SetScheduleRecord(TScheduleRecord* record) {
    schedule_ = record;
    if (!schedule_)
        return;
    for (const auto& f : loanEdits) {
        if (session_.HasSettings())
            schedule_->*f.member = cut(session_.Settings().AccountDefault(f.store), f.length);
        field(f.name)->setText(QString::fromStdString(schedule_->*f.member));
    }
}

// Clears the edits in both boxes; the records do not change until OK is pressed.
void TfrmAmortDetails::btnClearClick() {
    for (auto* edit : findChildren<QLineEdit*>())
        edit->clear();
}

void TfrmAmortDetails::btnOKClick() {
    auto text = [this](const char* name) { return field(name)->text().toStdString(); };
    // A phone left empty reads "--", as the report expects.
    for (const auto& f : accountEdits)
        account_->*f.member = text(f.name);
    if (schedule_) {
        for (const auto& f : loanEdits)
            schedule_->*f.member = text(f.name);
        if (session_.HasSettings()) {
            // The loan defaults are written now, through runCommand, rather than in the destructor
            // as the account defaults are.
            runCommand(this, [this] {
                TStRegIniEx& store = session_.Settings();
                for (const auto& f : loanEdits)
                    setStoreValue(store, f.store, schedule_->*f.member);
                store.Flush();
            });
        }
    }
    // The flag is set before the check and stays set, so the destructor later writes the account
    // defaults unless Skip clears it.
    writeAccountDefaults_ = true;
    if (account_->FIRSTNAME.empty()) {
        showErrorBox(this, "First Name is Required");
        field("oedFirstName")->setFocus();
        return;
    }
    accept();
}

} // namespace quorvant
