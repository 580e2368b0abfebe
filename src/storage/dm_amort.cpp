#include "storage/dm_amort.h"

#include "core/foundation/atomic_file.h"
#include "core/foundation/errors.h"
#include "core/foundation/money.h"
#include "core/foundation/text_helpers.h"
#include "storage/dbase/amort_db_exception.h"
#include "storage/dbase/database_check.h"
#include "storage/dbase/dbf_date.h"
#include "storage/dbase/dbf_number.h"
#include "storage/dbase/schedule_tables.h"
#include "storage/stored_account.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <set>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include <unistd.h>

namespace quorvant {

using dbase::DbfTable;
using dbase::RecNo;
using Open = DbfTable::OpenMode;

namespace {

int today() {
    const QDate d = QDate::currentDate();
    return dbase::dayNumberOf(d.year(), d.month(), d.day());
}

std::string timeNow() {
    return QTime::currentTime().toString("hh:mm:ss").toStdString();
}

const dbase::FieldDef& fieldDef(const DbfTable& table, std::string_view name) {
    return table.fields().at(*table.fieldIndex(name));
}

// Writes a number with as many of the field's decimals as fit: a rate of
// 7.123456 goes into N 7.5 as 7.12346. A value whose whole part does not fit
// is refused by the table.
void setFitted(DbfTable& table, std::string_view field, double value) {
    try {
        table.setNumber(field, value); // fits as it is: by far the usual case
        return;
    } catch (const EQuorvantError&) {
    }
    const dbase::FieldDef& def = fieldDef(table, field);
    for (int decimals = def.decimals - 1; decimals > 0; --decimals) {
        const double scale = std::pow(10.0, decimals);
        const double rounded = std::round(value * scale) / scale;
        if (dbase::numberFieldText(rounded, def.width, def.decimals)) {
            table.setNumber(field, rounded);
            return;
        }
    }
    table.setNumber(field, std::round(value));
}

std::string cut(const std::string& text, std::size_t width) {
    return text.size() <= width ? text : text.substr(0, width);
}

// A schedule-record day number as a table date: BadDate (blank) when it
// names no storable date.
int storableDate(std::int32_t dayNumber) {
    return dbase::dateTextOf(dayNumber) ? dayNumber : dbase::BadDate;
}

std::int32_t recordDate(const DbfTable& table, std::string_view field) {
    const int d = table.date(field);
    return d == dbase::BadDate ? 0 : d;
}

// How a column holds its member of a record or row.
enum class RowForm {
    Plain,
    Date,          // a day number; written blank when it names no storable date
    Magnitude,     // written without its sign (the loan year of a row before the first)
    KeptWhenEmpty, // an empty column leaves the member as it is
    Flag           // a yes/no member kept as the number 1 or 0
};

// A column of a table and the member of a record or row it holds; a text
// member is read back at most `width` characters long (0: as stored).
template <class Row> struct TableColumn {
    std::string_view name;
    std::variant<double Row::*, float Row::*, bool Row::*, std::string Row::*, std::int16_t Row::*,
                 std::int32_t Row::*, std::uint8_t Row::*, std::uint16_t Row::*>
        member;
    RowForm form = RowForm::Plain;
    std::size_t width = 0;
};
using RowColumn = TableColumn<TschFlexRow>;

// The columns that hold a row's values, declared once for the save and the
// get, in the order a save writes them (LOANNO, RECDATE and RECTIME are the
// save's own).
using R = TschFlexRow;
const RowColumn RowColumns[] = {
    {"TRANSDATE", &R::Date, RowForm::Date},
    {"TRANSNO", &R::RowNo},
    {"NUMYEARS", &R::LoanYear, RowForm::Magnitude},
    {"PMTNO", &R::PmtNo},
    {"PMTNOYR", &R::Label, RowForm::Plain, 8},
    {"DUEDATE", &R::DueDate, RowForm::Date},
    {"CALCDUEDT", &R::DueDateCalc},
    {"PENALTYDT", &R::PenaltyDate, RowForm::Date},
    {"CALCPENDT", &R::PenaltyDateCalc},
    {"PMT", &R::Payment},
    {"CALCPMT", &R::PaymentCalc},
    {"PMTTRANS", &R::PaymentTrans},
    {"EXTRAPMT", &R::ExtraPayment},
    {"ADVANCE", &R::Advance},
    {"PRINCIPAL", &R::Principal},
    {"CALCPRIN", &R::PrincipalCalc},
    {"INTEREST", &R::Interest},
    {"ACCRUEDINT", &R::Shortfall},
    {"INTTRANS", &R::InterestTrans},
    {"PRINBAL", &R::Balance},
    {"DAYSLATE", &R::DaysLate},
    {"DAYSSINCE", &R::DaysInPeriod},
    {"PERSINCE", &R::PeriodFraction},
    {"RATE", &R::RatePct},
    {"RATECHNG", &R::RateChange},
    {"ACCRUALRT", &R::AccrualRatePct},
    {"ACCPERRT", &R::PeriodRate},
    {"ACCDLYRT", &R::DailyRate},
    {"ACCRTCHNG", &R::AccrualRateChange},
    {"MINPMTDUE", &R::MinPaymentDue},
    {"ESCROW", &R::Escrow},
    {"LATEPENAL", &R::LatePenalty},
    {"CALCLATEPN", &R::LatePenaltyCalc},
    {"OTHER", &R::OtherAmount},
    {"ESCROWBAL", &R::EscrowBalance},
    {"PENBAL", &R::PenaltyBalance},
    {"ACTUAL", &R::Actual},
    {"PMTFREQ", &R::RowPmtFreq, RowForm::KeptWhenEmpty},
    {"CMPFREQ", &R::RowCompFreq, RowForm::KeptWhenEmpty},
    {"TRANSTYPE", &R::TransType},
    {"TRANSFLAG", &R::TransFlag},
    {"USERID", &R::UserText},
    {"CLIENTREF", &R::ClientRef, RowForm::Plain, 8},
    {"COMMENT", &R::Comment, RowForm::Plain, 24},
};

// The columns of the loans table that hold a loan's figures and settings,
// declared once for the save and the get (LOANNO, the property columns and
// the record's user, date and time are kept apart).
using L = TScheduleRecord;
const TableColumn<L> LoanColumns[] = {
    {"PV", &L::Amount},
    {"NUMPMTS", &L::NumPayments},
    {"RATE", &L::Rate},
    {"PMT", &L::SolvedPayment},
    {"ORGDATE", &L::OrigDate, RowForm::Date},
    {"FIRSTPMTDT", &L::FirstPmtDate, RowForm::Date},
    {"PYR", &L::PaymentCode},
    {"CMPPYR", &L::CompoundingCode},
    {"POINTS", &L::Points},
    {"AMORTMETHD", &L::AmortMethod},
    {"RATEBASIS", &L::RateBasisCode},
    {"PMTMETHD", &L::AdvanceStart, RowForm::Flag},
    {"ACCELMETHD", &L::AccelerationMethod},
    {"PNTSPDMETH", &L::PointsHow},
    {"TWMONMETH", &L::TwiceMonthlyDays},
    {"ADJWKMETHD", &L::WeekendAdjustment},
    {"ADJLSTMETH", &L::LastPeriodAdjusting},
    {"USRULE", &L::ApplyUSRule},
    {"LSTDAYMONT", &L::LastDayOfMonth},
    {"LINTPMTMET", &L::OddDaysPaidWhen},
    {"LINTCLCMET", &L::OddDaysCalc},
    {"SINTPMTMET", &L::ShortPeriodPaidHow},
    {"SINTCLCMET", &L::ShortPeriodCalc},
    {"TOTALPMTS", &L::TotalPayments},
    {"LODDPERIOD", &L::OddInterest},
    {"ODDDAYS", &L::OddDays},
    {"INTONLYPER", &L::InterestOnlyPeriods},
    {"BALLOONPER", &L::BalloonPeriod},
    {"ONETIMEFEE", &L::OneTimeFees},
    {"PNTSINMON", &L::PointsAmount},
    {"TDYS2FSTPM", &L::DaysToFirst},
    {"UPER2FSTPM", &L::WholePeriods},
    {"FPER2FSTPM", &L::OddFraction},
    {"TOTALDAYS", &L::DaysToLast},
    {"IPYR", &L::InterestPeriodsPerYear},
    {"FRCEPMTCLC", &L::ForcePaymentCalc},
    {"RECALCPM", &L::RecalcPayment},
    {"OPTIPMTS", &L::OptimizePayments},
};

std::int32_t recordDateAt(const DbfTable& table, std::size_t field) {
    const int d = table.dateAt(field);
    return d == dbase::BadDate ? 0 : d;
}

// Puts a row's value of a column into the current record of its table.
template <class Row> void writeColumn(DbfTable& t, const TableColumn<Row>& column, const Row& row) {
    std::visit(
        [&](auto member) {
            const auto& value = row.*member;
            using T = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_floating_point_v<T>)
                setFitted(t, column.name, value);
            else if constexpr (std::is_same_v<T, bool>) {
                if (column.form == RowForm::Flag)
                    t.setInteger(column.name, value ? 1 : 0);
                else
                    t.setLogical(column.name, value);
            } else if constexpr (std::is_same_v<T, std::string>)
                t.setText(column.name, value);
            else if (column.form == RowForm::Date)
                t.setDate(column.name, storableDate(value));
            else if (column.form == RowForm::Magnitude)
                t.setInteger(column.name, std::abs(static_cast<long long>(value)));
            else
                t.setInteger(column.name, value);
        },
        column.member);
}

// Reads a column of the current record of its table, at `field`, into a row.
template <class Row>
void readColumn(const DbfTable& t, std::size_t field, const TableColumn<Row>& column, Row& row) {
    if (column.form == RowForm::KeptWhenEmpty && t.isEmptyAt(field))
        return;
    std::visit(
        [&](auto member) {
            auto& value = row.*member;
            using T = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_floating_point_v<T>)
                value = static_cast<T>(t.numberAt(field));
            else if constexpr (std::is_same_v<T, bool>)
                value = column.form == RowForm::Flag ? t.integerAt(field) != 0 : t.logicalAt(field);
            else if constexpr (std::is_same_v<T, std::string>)
                value = column.width ? cut(t.textAt(field), column.width) : t.textAt(field);
            else if (column.form == RowForm::Date)
                value = static_cast<T>(recordDateAt(t, field));
            else
                value = static_cast<T>(t.integerAt(field));
        },
        column.member);
}

// The digits after `prefix` in an account number, when they are all digits.
std::optional<long long> accountSerial(const std::string& accountNo, const std::string& prefix) {
    if (accountNo.size() <= prefix.size() || accountNo.size() - prefix.size() > 15 ||
        UpperAscii(accountNo.substr(0, prefix.size())) != prefix)
        return std::nullopt;
    long long n = 0;
    for (std::size_t i = prefix.size(); i < accountNo.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(accountNo[i])))
            return std::nullopt;
        n = n * 10 + (accountNo[i] - '0');
    }
    return n;
}

} // namespace

namespace {

// The rows table keeps no running totals: they are the sums of the rows'
// own figures, in whole money units as a schedule adds them up.
void addRunningTotals(std::vector<TschFlexRow>& rows) {
    Money payments = 0, principal = 0, interest = 0, extra = 0;
    for (TschFlexRow& row : rows) {
        payments = addMoney(payments, MoneyFromFloat(row.Payment));
        principal = addMoney(principal, MoneyFromFloat(row.Principal));
        interest = addMoney(interest, MoneyFromFloat(row.Interest));
        extra = addMoney(extra, MoneyFromFloat(row.ExtraPayment));
        row.CumPayments = MoneyToFloat(payments);
        row.CumPrincipal = MoneyToFloat(principal);
        row.CumInterest = MoneyToFloat(interest);
        row.CumExtraPayments = MoneyToFloat(extra);
    }
}

} // namespace

std::string MaskedSSNumber(const std::string& ssn) {
    std::string out = ssn;
    int keep = 4;
    for (auto it = out.rbegin(); it != out.rend(); ++it) {
        if (!std::isdigit(static_cast<unsigned char>(*it)))
            continue;
        if (keep > 0)
            --keep;
        else
            *it = '*';
    }
    return out;
}

TdmAmort::TdmAmort(std::filesystem::path folder) : folder_(std::move(folder)) {}

TdmAmort::~TdmAmort() {
    try {
        CloseAll();
    } catch (...) {
        // closing drops pending edits; nothing can fail that matters here
    }
}

void TdmAmort::SetFolder(std::filesystem::path folder) {
    CloseAll();
    folder_ = std::move(folder);
}

std::filesystem::path TdmAmort::tablePath(const std::string& fileName) const {
    if (const auto found = dbase::findTableFile(folder_, fileName))
        return *found;
    return folder_ / fileName;
}

namespace {

// Shared for a table this program may change, read-only for one it cannot
// (a database on a read-only disk or of another user can still be read).
Open openModeOf(const std::filesystem::path& path) {
    return ::access(path.c_str(), W_OK) == 0 ? Open::Shared : Open::ReadOnly;
}

} // namespace

void TdmAmort::requireDatabase() const {
    for (const dbase::TableLayout* layout : dbase::scheduleTables())
        if (!dbase::findTableFile(folder_, layout->fileName))
            throw EQuorvantError(315, "There is no schedule database in " + folder_.string() +
                                          " (" + layout->fileName + " is missing).");
}

TdmAmort::WriteScope::WriteScope(TdmAmort& dm, bool refresh)
    : dm_(dm), exceptions_(std::uncaught_exceptions()) {
    if (dm_.writeDepth_++ > 0)
        return;
    try {
        dm_.lock_.emplace(dm_.folder_, dm_.lockWait_);
        dm_.removeStaleTemporaries();
        if (refresh && dm_.IsOpen())
            dm_.refreshTables();
    } catch (...) {
        dm_.lock_.reset();
        --dm_.writeDepth_;
        throw;
    }
}

TdmAmort::WriteScope::~WriteScope() noexcept(false) {
    if (--dm_.writeDepth_ > 0)
        return;
    // what was written reaches the disk before the change counts as made
    const bool failing = std::uncaught_exceptions() > exceptions_;
    try {
        if (!failing)
            dm_.syncTables();
    } catch (...) {
        dm_.lock_.reset();
        throw;
    }
    dm_.lock_.reset();
}

void TdmAmort::syncTables() {
    for (DbfTable* t : {&accounts_, &loans_, &links_, &rows_, &system_, &changes_})
        if (t->isOpen())
            t->sync();
}

void TdmAmort::removeStaleTemporaries() const {
    for (const dbase::TableLayout* layout : dbase::allScheduleTables())
        for (const std::string& name : {layout->fileName, layout->indexName})
            if (!name.empty())
                quorvant::removeStaleTemporaries(tablePath(name));
}

void TdmAmort::refreshTables() {
    // the current account is found again by its number: another program's
    // pack may have moved it
    const bool browsing = accounts_.state() == DbfTable::State::Browse && !accounts_.eof();
    const std::string account = browsing ? CurrentAccountNo() : std::string();
    for (DbfTable* t : {&accounts_, &loans_, &links_, &rows_, &system_})
        t->refresh();
    if (changes_.isOpen())
        changes_.refresh();
    else
        openChangesTable(); // another program may have made it meanwhile
    if (!account.empty() && accounts_.state() == DbfTable::State::Browse) {
        const std::string order = accounts_.order();
        accounts_.setOrder("ACCOUNTNO");
        accounts_.seek(account);
        if (!order.empty() && order != "ACCOUNTNO") {
            const RecNo at = accounts_.eof() ? 0 : accounts_.recordNumber();
            accounts_.setOrder(order);
            if (!accounts_.eof() || at != 0)
                accounts_.goTo(at);
        }
    }
}

void TdmAmort::OpenAll() {
    if (IsOpen())
        return;
    requireDatabase();
    // read under the lock, shared with other readers: a writer's change is
    // seen whole or not at all (a writer holds it already)
    std::optional<dbase::DatabaseLock> reading;
    if (writeDepth_ == 0)
        reading.emplace(folder_, lockWait_, dbase::DatabaseLock::Mode::Shared);
    try {
        for (const auto& [table, layout] : {std::pair{&accounts_, &dbase::accountsTable()},
                                            {&loans_, &dbase::loansTable()},
                                            {&links_, &dbase::linksTable()},
                                            {&rows_, &dbase::scheduleRowsTable()}}) {
            const auto path = tablePath(layout->fileName);
            table->open(path, openModeOf(path));
        }
        const auto system = tablePath(dbase::systemTable().fileName);
        system_.open(system, openModeOf(system), false);
        openChangesTable();
    } catch (...) {
        CloseAll();
        throw;
    }
    accounts_.setOrder("ACCOUNTNO");
    accounts_.first();
    loans_.setOrder("LOANNO");
    links_.setOrder("ACCOUNTNO");
    rows_.setOrder("LOANNO");
    currentLoan_.reset();
}

void TdmAmort::CloseAll() {
    for (DbfTable* t : {&accounts_, &loans_, &links_, &rows_, &system_, &changes_})
        if (t->isOpen())
            t->close();
    currentLoan_.reset();
}

bool TdmAmort::IsOpen() const {
    return accounts_.isOpen() && loans_.isOpen() && links_.isOpen() && rows_.isOpen() &&
           system_.isOpen();
}

void TdmAmort::requireOpen() const {
    if (!IsOpen())
        throw EAmortDB(304);
}

void TdmAmort::requireAttached() const {
    if (!account_ || !schedule_ || !rowList_)
        throw EAmortDB(305);
}

void TdmAmort::Attach(TAccountRecord* account, TScheduleRecord* schedule, Mode mode,
                      std::vector<TschFlexRow>* rows, TScheduleChanges* changes) {
    if (!account || !schedule || !rows)
        throw EAmortDB(305);
    OpenAll();
    account_ = account;
    schedule_ = schedule;
    rowList_ = rows;
    changeList_ = changes;
    mode_ = mode;
}

double TdmAmort::DatabaseVersion() {
    if (!system_.isOpen()) {
        // the system table alone tells the version (of any layout)
        if (!dbase::findTableFile(folder_, dbase::systemTable().fileName))
            throw EQuorvantError(315, "There is no schedule database in " + folder_.string() +
                                          " (" + dbase::systemTable().fileName + " is missing).");
        const auto system = tablePath(dbase::systemTable().fileName);
        std::optional<dbase::DatabaseLock> reading;
        if (writeDepth_ == 0)
            reading.emplace(folder_, lockWait_, dbase::DatabaseLock::Mode::Shared);
        system_.open(system, openModeOf(system), false);
    }
    return dbase::databaseVersion(system_);
}

bool TdmAmort::IsCurrentVersion(double version) {
    return dbase::isCurrentVersion(version);
}

// ---- accounts

void TdmAmort::prefillAccount() {
    if (!account_ ||
        (account_->FIRSTNAME.empty() && account_->LASTNAME.empty() && account_->BUSINESS.empty()))
        return;
    // the names and address, without a number or middle initial
    StoredAccount values;
    static_cast<TAccountRecord&>(values) = *account_;
    for (const AccountColumn& c : AccountColumns)
        if (c.inRecord && c.name != "ACCOUNTNO" && c.name != "MI")
            accounts_.setText(c.name, values.*c.member);
}

void TdmAmort::NewAccount() {
    requireOpen();
    accounts_.append();
    prefillAccount();
}

std::string TdmAmort::NextAccountNumber(const std::string& lastName, const std::string& firstName) {
    requireOpen();
    const std::string prefix =
        UpperAscii(TrimSpaces(lastName).substr(0, 3) + TrimSpaces(firstName).substr(0, 3));
    if (prefix.empty())
        throw EAmortDB(300);
    // The highest number in use for the prefix, not the number of accounts:
    // after a deletion a count would give out a live number again.
    long long highest = 0;
    for (const std::string& key : accounts_.keysWithPrefix("ACCOUNTNO", prefix))
        if (const auto serial = accountSerial(key, prefix))
            highest = std::max(highest, *serial);
    std::string number = std::to_string(highest + 1);
    if (number.size() < 3)
        number.insert(0, 3 - number.size(), '0');
    return prefix + number;
}

void TdmAmort::PostAccount() {
    requireOpen();
    if (accounts_.state() == DbfTable::State::Browse)
        return;
    WriteScope lock(*this);
    if (accounts_.state() == DbfTable::State::Insert &&
        TrimSpaces(accounts_.text("ACCOUNTNO")).empty()) {
        // a business without a borrower's name is numbered from its own name
        const bool named = !TrimSpaces(accounts_.text("LASTNAME")).empty() ||
                           !TrimSpaces(accounts_.text("FIRSTNAME")).empty();
        accounts_.setText(
            "ACCOUNTNO",
            NextAccountNumber(named ? accounts_.text("LASTNAME") : accounts_.text("BUSINESS"),
                              named ? accounts_.text("FIRSTNAME") : std::string()));
        accounts_.setDate("RECORDDATE", today());
        accounts_.setText("RECORDTIME", timeNow());
    }
    accounts_.post();
}

void TdmAmort::DeleteAccount() {
    requireOpen();
    if (accounts_.state() == DbfTable::State::Insert) {
        accounts_.cancel();
        return;
    }
    WriteScope lock(*this);
    // asked again under the lock: a loan may have been saved to the account
    // since the caller looked
    if (!LoansOfCurrentAccount().empty())
        throw EAmortDB(320);
    accounts_.deleteRecord();
}

bool TdmAmort::SelectAccount(const std::string& accountNo) {
    requireOpen();
    PostAccount();
    accounts_.setOrder("ACCOUNTNO");
    return !TrimSpaces(accountNo).empty() && accounts_.seek(TrimSpaces(accountNo));
}

bool TdmAmort::FindAccount(const std::string& tag, const std::string& value) {
    requireOpen();
    PostAccount();
    accounts_.setOrder(tag);
    return accounts_.seek(value);
}

bool TdmAmort::HasCurrentAccount() const {
    return accounts_.isOpen() && (accounts_.state() != DbfTable::State::Browse || !accounts_.eof());
}

std::string TdmAmort::CurrentAccountNo() const {
    return HasCurrentAccount() ? TrimSpaces(accounts_.text("ACCOUNTNO")) : std::string{};
}

// ---- loans and links

std::vector<std::string> TdmAmort::linked(const char* keyTag, const std::string& key,
                                          const char* valueField) {
    requireOpen();
    std::vector<std::string> values;
    if (TrimSpaces(key).empty())
        return values;
    for (const RecNo r : links_.recordsOfKey(keyTag, TrimSpaces(key)))
        values.push_back(links_.textOf(r, valueField));
    return values;
}

std::vector<std::string> TdmAmort::LoansOfAccount(const std::string& accountNo) {
    return linked("ACCOUNTNO", accountNo, "LOANNO");
}

std::vector<std::string> TdmAmort::LoansOfCurrentAccount() {
    return LoansOfAccount(CurrentAccountNo());
}

std::vector<std::string> TdmAmort::AccountsOfLoan(const std::string& loanNo) {
    return linked("LOANNO", loanNo, "ACCOUNTNO");
}

std::vector<std::string> TdmAmort::AllLoans() {
    requireOpen();
    std::vector<std::string> loans;
    loans_.setOrder("LOANNO");
    for (loans_.first(); !loans_.eof(); loans_.next())
        loans.push_back(loans_.text("LOANNO"));
    // loan numbers are numbers: "10" after "9"
    std::stable_sort(loans.begin(), loans.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    if (currentLoan_)
        loans_.seek(*currentLoan_);
    return loans;
}

bool TdmAmort::SelectLoan(const std::string& loanNo) {
    requireOpen();
    currentLoan_.reset();
    loans_.setOrder("LOANNO");
    if (TrimSpaces(loanNo).empty() || !loans_.seek(TrimSpaces(loanNo)))
        return false;
    currentLoan_ = TrimSpaces(loanNo);
    return true;
}

std::size_t TdmAmort::RowCount(const std::string& loanNo) {
    requireOpen();
    return rowRecords(loanNo).size();
}

void TdmAmort::PostLoan() {
    requireOpen();
    if (loans_.state() == DbfTable::State::Browse)
        return;
    WriteScope lock(*this);
    loans_.post();
}

std::string TdmAmort::NextLoanNumber() {
    requireOpen();
    WriteScope lock(*this);
    system_.setOrder("");
    system_.first();
    if (system_.eof()) {
        system_.append();
        system_.setInteger("LASTLOANNO", 0);
        system_.post();
        system_.first();
    }
    system_.edit();
    long long next = system_.integer("LASTLOANNO") + 1;
    // a number in use already (a system table restored from a backup) is skipped
    loans_.setOrder("LOANNO");
    while (loans_.seek(std::to_string(next)))
        ++next;
    if (currentLoan_)
        loans_.seek(*currentLoan_);
    system_.setInteger("LASTLOANNO", next);
    system_.post();
    return std::to_string(next);
}

void TdmAmort::writeLoanFields(const TScheduleRecord& r, bool withProperty) {
    for (const auto& column : LoanColumns)
        writeColumn(loans_, column, r);
    if (withProperty)
        writeLoanProperty(r);
}

void TdmAmort::writeLoanProperty(const TScheduleRecord& r) {
    for (const LoanPropertyColumn& c : LoanPropertyColumns)
        loans_.setText(c.name, r.*c.member);
}

void TdmAmort::readLoanFields(TScheduleRecord& r) {
    const DbfTable& t = loans_;
    r.LoanNumber = cut(t.text("LOANNO"), 9);
    for (const auto& column : LoanColumns)
        readColumn(t, t.fieldPosition(column.name), column, r);
    for (const LoanPropertyColumn& c : LoanPropertyColumns)
        r.*c.member = t.text(c.name);
}

void TdmAmort::NewLoan() {
    requireOpen();
    requireAttached();
    WriteScope lock(*this);
    PostAccount();
    const std::string account = CurrentAccountNo();
    if (account.empty())
        throw EAmortDB(300);
    const std::string loanNo = NextLoanNumber();
    loans_.append();
    try {
        loans_.setText("LOANNO", loanNo);
        writeLoanFields(*schedule_, true);
        loans_.post();
    } catch (...) {
        loans_.cancel();
        throw;
    }
    Link(account, loanNo);
    SelectLoan(loanNo);
}

void TdmAmort::Link(const std::string& accountNo, const std::string& loanNo) {
    requireOpen();
    const std::string account = TrimSpaces(accountNo), loan = TrimSpaces(loanNo);
    if (account.empty())
        throw EAmortDB(300);
    if (loan.empty())
        throw EAmortDB(301);
    WriteScope lock(*this);
    for (const RecNo r : links_.recordsOfKey("LOANNO", loan))
        if (UpperAscii(links_.textOf(r, "ACCOUNTNO")) == UpperAscii(account))
            return;
    links_.append();
    links_.setText("LOANNO", loan);
    links_.setText("ACCOUNTNO", account);
    links_.setDate("RECORDDATE", today());
    links_.setText("RECORDTIME", timeNow());
    links_.post();
}

void TdmAmort::Unlink(const std::string& accountNo, const std::string& loanNo) {
    requireOpen();
    WriteScope lock(*this);
    std::vector<RecNo> gone;
    for (const RecNo r : links_.recordsOfKey("LOANNO", TrimSpaces(loanNo)))
        if (UpperAscii(links_.textOf(r, "ACCOUNTNO")) == UpperAscii(TrimSpaces(accountNo)))
            gone.push_back(r);
    deleteRecords(links_, gone);
}

int TdmAmort::OtherLinks(const std::string& accountNo, const std::string& loanNo) {
    requireOpen();
    int n = 0;
    for (const RecNo r : links_.recordsOfKey("LOANNO", TrimSpaces(loanNo)))
        if (UpperAscii(links_.textOf(r, "ACCOUNTNO")) != UpperAscii(TrimSpaces(accountNo)))
            ++n;
    return n;
}

void TdmAmort::recallRecords(DbfTable& table, const std::vector<RecNo>& records) {
    for (const RecNo r : records) {
        table.goTo(r);
        if (table.isDeleted())
            table.recall();
    }
}

void TdmAmort::deleteRecords(DbfTable& table, const std::vector<RecNo>& records) {
    for (const RecNo r : records) {
        table.goTo(r);
        if (!table.isDeleted())
            table.deleteRecord();
    }
}

std::vector<RecNo> TdmAmort::rowRecords(const std::string& loanNo) {
    if (TrimSpaces(loanNo).empty())
        return {};
    return rows_.recordsOfKey("LOANNO", TrimSpaces(loanNo));
}

void TdmAmort::DeleteLoan() {
    requireOpen();
    if (!currentLoan_)
        throw EAmortDB(301);
    WriteScope lock(*this);
    const std::string loan = *currentLoan_;
    const std::vector<RecNo> links = links_.recordsOfKey("LOANNO", loan);
    const std::vector<RecNo> loans = loans_.recordsOfKey("LOANNO", loan);
    const std::vector<RecNo> rows = rowRecords(loan);
    const std::vector<RecNo> changes =
        changes_.isOpen() ? changeRecords(loan) : std::vector<RecNo>{};
    try {
        // the links first: a loan without them is no longer shown
        deleteRecords(links_, links);
        deleteRecords(loans_, loans);
        rows_.beginBatch(); // the marks of many rows with few writes
        try {
            deleteRecords(rows_, rows);
        } catch (...) {
            rows_.abandonBatch();
            throw;
        }
        rows_.commitBatch();
        if (changes_.isOpen())
            deleteRecords(changes_, changes);
    } catch (...) {
        // what was marked is taken back: the loan stays listed, whole (a
        // deletion killed part-way leaves records of no loan, which a pack
        // removes)
        try {
            if (changes_.isOpen())
                recallRecords(changes_, changes);
            recallRecords(rows_, rows);
            recallRecords(loans_, loans);
            recallRecords(links_, links);
        } catch (...) {
            // the deletion's failure is the one to report
        }
        throw;
    }
    currentLoan_.reset();
}

// ---- get and save

void TdmAmort::Finish() {
    requireOpen();
    requireAttached();
    if (mode_ == ModeGet) {
        PostAccount();
        load();
        return;
    }
    WriteScope lock(*this);
    PostAccount();
    // a loan just made (NewLoan) has no rows yet: when its first save fails
    // it goes again, with its links, rather than stay as a loan without rows
    const std::optional<std::string> loan = currentLoan_;
    const bool first = loan && rowRecords(*loan).empty();
    try {
        save();
    } catch (...) {
        if (first && currentLoan_ == loan) {
            try {
                deleteRecords(links_, links_.recordsOfKey("LOANNO", *loan));
                deleteRecords(loans_, loans_.recordsOfKey("LOANNO", *loan));
                currentLoan_.reset();
            } catch (...) {
                // the save's failure is the one to report
            }
        }
        throw;
    }
}

void TdmAmort::load() {
    if (!currentLoan_ || !SelectLoan(*currentLoan_))
        return;
    if (HasCurrentAccount())
        *account_ = readAccount(accounts_);
    readLoanFields(*schedule_);

    std::vector<TschFlexRow> rows;
    const std::vector<RecNo> records = rowRecords(*currentLoan_);
    rows.reserve(records.size());
    // the fields' positions are looked up once for all the rows
    const DbfTable& t = rows_;
    std::array<std::size_t, std::size(RowColumns)> at{};
    for (std::size_t i = 0; i < at.size() && !records.empty(); ++i)
        at[i] = t.fieldPosition(RowColumns[i].name);
    for (const RecNo rec : records) {
        rows_.goTo(rec);
        TschFlexRow row;
        for (std::size_t i = 0; i < at.size(); ++i)
            readColumn(t, at[i], RowColumns[i], row);
        rows.push_back(std::move(row));
    }
    addRunningTotals(rows);
    *rowList_ = std::move(rows);
    schedule_->NumberOfRows = static_cast<std::int32_t>(rowList_->size());
    if (changeList_)
        *changeList_ = readChanges(*currentLoan_);
}

void TdmAmort::save() {
    if (!HasCurrentAccount() || CurrentAccountNo().empty())
        throw EAmortDB(300);
    if (!currentLoan_ || !SelectLoan(*currentLoan_))
        throw EAmortDB(301);
    const std::string loan = *currentLoan_;
    // the dates of the rows are checked before anything is written
    for (const TschFlexRow& row : *rowList_) {
        if (!dbase::dateTextOf(row.DueDate))
            throw EAmortDB(302);
        if (!dbase::dateTextOf(row.PenaltyDate))
            throw EAmortDB(303);
    }
    // every value is checked in memory before anything is written
    stageRows(loan);
    // the changes go first: when the loan or its rows fail after them, the
    // changes saved before are put back
    TScheduleChanges before;
    bool changesWritten = false;
    try {
        if (changes_.isOpen())
            before = readChanges(loan);
        if (changeList_ && stageChanges(loan, *changeList_)) {
            changes_.commitBatch();
            changesWritten = true;
        }
    } catch (...) {
        rows_.abandonBatch();
        throw;
    }
    loans_.edit();
    try {
        writeLoanFields(*schedule_, false);
        loans_.setDate("RECORDDATE", today());
        loans_.setText("RECORDTIME", timeNow());
        loans_.post();
    } catch (...) {
        loans_.cancel();
        rows_.abandonBatch();
        if (changesWritten)
            restoreChanges(loan, before);
        throw;
    }
    try {
        rows_.commitBatch(); // drops the batch itself when it fails
    } catch (...) {
        if (changesWritten)
            restoreChanges(loan, before);
        throw;
    }
}

void TdmAmort::SaveNewLoan() {
    requireOpen();
    requireAttached();
    WriteScope lock(*this);
    // an account being inserted is written with the loan, or not at all
    const bool newAccount = accounts_.state() == DbfTable::State::Insert;
    if (newAccount)
        accounts_.beginBatch(1);
    bool rowsWritten = false, changesWritten = false, loanWritten = false, accountWritten = false;
    std::string loanNo;
    try {
        PostAccount();
        const std::string account = CurrentAccountNo();
        if (account.empty())
            throw EAmortDB(300);
        for (const TschFlexRow& row : *rowList_) {
            if (!dbase::dateTextOf(row.DueDate))
                throw EAmortDB(302);
            if (!dbase::dateTextOf(row.PenaltyDate))
                throw EAmortDB(303);
        }
        loanNo = NextLoanNumber();
        // everything in memory first, each value checked against its field
        loans_.beginBatch(1);
        loans_.append();
        loans_.setText("LOANNO", loanNo);
        writeLoanFields(*schedule_, true);
        loans_.setDate("RECORDDATE", today());
        loans_.setText("RECORDTIME", timeNow());
        loans_.post();
        links_.beginBatch(1);
        links_.append();
        links_.setText("LOANNO", loanNo);
        links_.setText("ACCOUNTNO", account);
        links_.setDate("RECORDDATE", today());
        links_.setText("RECORDTIME", timeNow());
        links_.post();
        stageRows(loanNo);
        const bool withChanges = changeList_ && stageChanges(loanNo, *changeList_);
        // then the writes: the link last, as it makes the loan visible
        rows_.commitBatch();
        rowsWritten = true;
        if (withChanges) {
            changes_.commitBatch();
            changesWritten = true;
        }
        loans_.commitBatch();
        loanWritten = true;
        if (newAccount) {
            accounts_.commitBatch();
            accountWritten = true;
        }
        links_.commitBatch();
    } catch (...) {
        for (DbfTable* t : {&accounts_, &loans_, &links_, &rows_, &changes_}) {
            if (!t->isOpen())
                continue;
            t->cancel();
            if (t->inBatch())
                t->abandonBatch();
        }
        try {
            // what was written is removed again
            if (rowsWritten) {
                rows_.beginBatch();
                deleteRecords(rows_, rowRecords(loanNo));
                rows_.commitBatch();
            }
            if (changesWritten)
                deleteRecords(changes_, changeRecords(loanNo));
            if (loanWritten)
                deleteRecords(loans_, loans_.recordsOfKey("LOANNO", loanNo));
            if (accountWritten)
                accounts_.deleteRecord();
        } catch (...) {
            // the first failure is the one to report
        }
        currentLoan_.reset();
        throw;
    }
    SelectLoan(loanNo);
}

void TdmAmort::stageRows(const std::string& loan) {
    const std::vector<RecNo> old = rowRecords(loan);
    const int day = today();
    const std::string time = timeNow();
    // One batch: the new rows go to the file in a few large writes, then the count
    // that makes them part of the table, and only then the old rows' marks.
    rows_.beginBatch(rowList_->size());
    try {
        for (const TschFlexRow& row : *rowList_) {
            DbfTable& t = rows_;
            t.append();
            t.setText("LOANNO", loan);
            for (const RowColumn& column : RowColumns)
                writeColumn(t, column, row);
            t.setDate("RECDATE", day);
            t.setText("RECTIME", time);
            t.post();
        }
        deleteRecords(rows_, old);
    } catch (...) {
        // Nothing of this save reached the file; the rows saved before stay.
        rows_.abandonBatch();
        throw;
    }
}

// ---- maintenance

TdmAmort::PackResult TdmAmort::removeFragments() {
    // the tables without their orders: a pack repairs a broken index file
    const auto openTable = [&](DbfTable& t, const dbase::TableLayout& layout) {
        t.open(tablePath(layout.fileName), Open::Shared, false);
    };
    DbfTable loans, links, rows, changes;
    openTable(loans, dbase::loansTable());
    std::set<std::string> known;
    const std::size_t loanNo = loans.fieldPosition("LOANNO");
    for (loans.first(); !loans.eof(); loans.next())
        known.insert(TrimSpaces(loans.textAt(loanNo)));
    const auto ofNoLoan = [&](DbfTable& t) {
        std::vector<RecNo> found;
        const std::size_t at = t.fieldPosition("LOANNO");
        for (t.first(); !t.eof(); t.next())
            if (!known.contains(TrimSpaces(t.textAt(at))))
                found.push_back(t.recordNumber());
        return found;
    };
    PackResult removed;
    openTable(links, dbase::linksTable());
    const std::vector<RecNo> orphanLinks = ofNoLoan(links);
    deleteRecords(links, orphanLinks);
    removed.links = orphanLinks.size();
    openTable(rows, dbase::scheduleRowsTable());
    const std::vector<RecNo> orphanRows = ofNoLoan(rows);
    rows.beginBatch();
    try {
        deleteRecords(rows, orphanRows);
    } catch (...) {
        rows.abandonBatch();
        throw;
    }
    rows.commitBatch();
    removed.rows = orphanRows.size();
    if (HasChangesTable()) {
        openTable(changes, dbase::scheduleChangesTable());
        const std::vector<RecNo> orphanChanges = ofNoLoan(changes);
        deleteRecords(changes, orphanChanges);
        removed.changes = orphanChanges.size();
        changes.sync();
    }
    links.sync();
    rows.sync();
    return removed;
}

TdmAmort::PackResult TdmAmort::Pack(const std::function<void(int)>& progress) {
    requireDatabase();
    WriteScope lock(*this, false);
    const bool wasOpen = IsOpen();
    CloseAll();
    // what saves and deletions cut short left of loans that do not exist
    const PackResult removed = removeFragments();
    // The tables are packed shared: a reader keeping them open (a window)
    // reads the new files at its next change; the lock keeps writers away.
    const dbase::TableLayout* layouts[] = {&dbase::accountsTable(), &dbase::loansTable(),
                                           &dbase::linksTable(), &dbase::scheduleRowsTable()};
    const int bases[] = {28, 42, 70, 84};
    for (int i = 0; i < 4; ++i) {
        DbfTable t;
        // without its orders: a pack needs none, and repairs a broken index file
        t.open(tablePath(layouts[i]->fileName), Open::Shared, false);
        if (progress)
            t.setProgress([&, i](int percent) { progress(bases[i] + percent / 6); });
        t.pack();
        t.close();
    }
    if (HasChangesTable()) {
        // small beside the rows: its share of the progress is not shown
        DbfTable t;
        t.open(tablePath(dbase::scheduleChangesTable().fileName), Open::Shared, false);
        t.pack();
        t.close();
    }
    if (progress)
        progress(100);
    if (wasOpen)
        OpenAll();
    return removed;
}

void TdmAmort::RebuildIndexes(const std::function<void(int)>& progress) {
    requireDatabase();
    WriteScope lock(*this, false);
    const bool wasOpen = IsOpen();
    CloseAll();
    const std::vector<const dbase::TableLayout*> layouts = maintainedTables();
    int step = 0;
    int steps = 0;
    for (const auto* layout : layouts)
        steps += static_cast<int>(layout->tags.size());
    for (const auto* layout : layouts) {
        DbfTable t;
        t.open(tablePath(layout->fileName), Open::Shared, false);
        // every tag at once, in a new index file renamed over the old one:
        // a run cut short leaves the old file whole
        const int base = 100 * step / steps;
        const int share = static_cast<int>(layout->tags.size());
        if (progress)
            t.setProgress(
                [&, base, share](int percent) { progress(base + percent * share / steps); });
        t.setTags(layout->tags);
        step += share;
        t.close();
    }
    if (progress)
        progress(100);
    if (wasOpen)
        OpenAll();
}

} // namespace quorvant

namespace quorvant {

// ---- the changes of saved schedules

bool TdmAmort::HasChangesTable() const {
    return dbase::findTableFile(folder_, dbase::scheduleChangesTable().fileName).has_value();
}

std::vector<const dbase::TableLayout*> TdmAmort::maintainedTables() const {
    std::vector<const dbase::TableLayout*> layouts{&dbase::accountsTable(), &dbase::loansTable(),
                                                   &dbase::linksTable(),
                                                   &dbase::scheduleRowsTable()};
    if (HasChangesTable())
        layouts.push_back(&dbase::scheduleChangesTable());
    return layouts;
}

void TdmAmort::openChangesTable() {
    if (changes_.isOpen() || !HasChangesTable())
        return;
    const auto path = tablePath(dbase::scheduleChangesTable().fileName);
    changes_.open(path, openModeOf(path));
    changes_.setOrder("LOANNO");
}

void TdmAmort::makeChangesTable() {
    openChangesTable();
    if (changes_.isOpen())
        return;
    const dbase::TableLayout& layout = dbase::scheduleChangesTable();
    // made in a folder of its own beside the tables and moved in whole, the
    // index file first: a run cut short leaves no half-made table
    const std::filesystem::path work = folder_ / (".changes-" + std::to_string(::getpid()));
    std::error_code error;
    std::filesystem::remove_all(work, error);
    try {
        std::filesystem::create_directory(work);
        std::filesystem::path index;
        {
            DbfTable::create(work / layout.fileName, layout.fields);
            DbfTable t;
            t.open(work / layout.fileName, Open::Exclusive, false);
            for (const auto& tag : layout.tags)
                t.addTag(tag);
            index = t.indexPath();
            t.close();
        }
        std::filesystem::rename(index, folder_ / index.filename());
        std::filesystem::rename(work / layout.fileName, folder_ / layout.fileName);
    } catch (const std::exception&) {
        std::filesystem::remove_all(work, error);
        throw EAmortDB(layout.notCreatedError);
    }
    std::filesystem::remove_all(work, error);
    openChangesTable();
}

std::vector<RecNo> TdmAmort::changeRecords(const std::string& loanNo) {
    if (!changes_.isOpen() || TrimSpaces(loanNo).empty())
        return {};
    return changes_.recordsOfKey("LOANNO", TrimSpaces(loanNo));
}

TScheduleChanges TdmAmort::readChanges(const std::string& loanNo) {
    std::vector<std::pair<long long, TScheduleChange>> numbered;
    TScheduleChanges changes;
    for (const RecNo r : changeRecords(loanNo)) {
        changes_.goTo(r);
        const DbfTable& t = changes_;
        TScheduleChange c;
        const long long kind = t.integer("KIND");
        if (kind < 1 || kind > 4)
            throw EQuorvantError(0, "Loan " + TrimSpaces(loanNo) + " has a saved change of kind " +
                                        std::to_string(kind) +
                                        ", which this program does not know.");
        c.Kind = static_cast<ChangeKind>(kind);
        c.StartDate = recordDate(t, "FROMDATE");
        c.StartPayment = static_cast<int>(t.integer("FROMPMTNO"));
        c.Amount = MoneyFromFloat(t.number("AMOUNT"));
        c.RatePct = t.number("RATE");
        c.Every = static_cast<int>(t.integer("EVERY"));
        c.Until = recordDate(t, "UNTILDATE");
        c.Reamortize = t.logical("REAMORT");
        changes.ExtraLowersPayment = changes.ExtraLowersPayment || t.logical("LOWERSPMT");
        numbered.emplace_back(t.integer("CHANGENO"), c);
    }
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [number, change] : numbered)
        changes.List.push_back(change);
    return changes;
}

bool TdmAmort::stageChanges(const std::string& loanNo, const TScheduleChanges& changes) {
    if (changes.empty() && !changes_.isOpen())
        return false;
    if (!changes.empty())
        makeChangesTable();
    const std::vector<RecNo> old = changeRecords(loanNo);
    if (changes.empty() && old.empty())
        return false;
    const int day = today();
    const std::string time = timeNow();
    changes_.beginBatch(changes.List.size());
    try {
        int number = 0;
        for (const TScheduleChange& c : changes.List) {
            DbfTable& t = changes_;
            t.append();
            t.setText("LOANNO", loanNo);
            t.setInteger("CHANGENO", ++number);
            t.setInteger("KIND", static_cast<int>(c.Kind));
            t.setDate("FROMDATE", c.StartDate ? storableDate(c.StartDate) : dbase::BadDate);
            t.setInteger("FROMPMTNO", c.StartPayment);
            t.setNumber("AMOUNT", MoneyToFloat(c.Amount));
            t.setNumber("RATE", c.RatePct);
            t.setInteger("EVERY", c.Every);
            t.setDate("UNTILDATE", c.Until ? storableDate(c.Until) : dbase::BadDate);
            t.setLogical("REAMORT", c.Reamortize);
            t.setLogical("LOWERSPMT", changes.ExtraLowersPayment);
            t.setDate("RECDATE", day);
            t.setText("RECTIME", time);
            t.post();
        }
        deleteRecords(changes_, old);
    } catch (...) {
        changes_.abandonBatch();
        throw;
    }
    return true;
}

void TdmAmort::restoreChanges(const std::string& loanNo, const TScheduleChanges& changes) {
    try {
        if (stageChanges(loanNo, changes))
            changes_.commitBatch();
    } catch (...) {
        // the save's own failure is the one to report
    }
}

} // namespace quorvant
