// The upgrade of a schedule database of the earlier table layout.

#include "storage/dm_amort.h"

#include "core/foundation/errors.h"
#include "storage/dbase/amort_db_exception.h"
#include "storage/dbase/database_check.h"
#include "storage/dbase/dbf_date.h"
#include "storage/dbase/dbf_number.h"
#include "storage/dbase/schedule_tables.h"

#include <QTemporaryDir>

#include <cmath>
#include <system_error>

namespace quorvant {

using dbase::DbfTable;
using dbase::TableLayout;
using Open = DbfTable::OpenMode;

namespace {

bool hasField(const DbfTable& t, std::string_view name) {
    return t.fieldIndex(name).has_value();
}

// The field must exist: the index returned by fieldIndex is dereferenced without a check, so
// callers test hasField first.
char typeOf(const DbfTable& t, std::string_view name) {
    return t.fields().at(*t.fieldIndex(name)).type;
}

// Copies one field between tables of any layout; a field the source lacks,
// or an empty value when `whenNotEmpty`, leaves the target as it is.
void copyField(const DbfTable& from, std::string_view source, DbfTable& to, std::string_view target,
               bool whenNotEmpty = false) {
    // A source without the field returns before the target's type is looked up, so the target
    // field only has to exist when the source has it. An empty source value with `whenNotEmpty`
    // keeps the blank the appended record already holds.
    if (!hasField(from, source) || (whenNotEmpty && from.isEmpty(source)))
        return;
    // The target's type decides the conversion. A type other than C, D, L or N writes nothing.
    const char type = typeOf(to, target);
    if (type == 'C') {
        to.setText(target, from.text(source));
    } else if (type == 'D') {
        to.setDate(target, from.date(source));
    } else if (type == 'L') {
        to.setLogical(target, from.logical(source));
    } else if (type == 'N') {
        const dbase::FieldDef& def = to.fields().at(*to.fieldIndex(target));
        double value = from.number(source);
        // The number is rounded to the target's decimals. With 2 decimals, 1234.5678 becomes
        // 123456.78, rounds to 123457, and is stored as 1234.57.
        const double scale = std::pow(10.0, def.decimals);
        value = std::round(value * scale) / scale;
        to.setNumber(target, value);
    }
}

void copySame(const DbfTable& from, DbfTable& to, std::string_view field,
              bool whenNotEmpty = false) {
    copyField(from, field, to, field, whenNotEmpty);
}

struct CodeMap {
    int pyr, cmppyr, amort, basis;
};
// Codes 0 to 8 pick a row of the table, and each column serves one loan field. For example,
// PMTSPERYR 3 reads row {7,6,0,0} and gives PYR 7. Any other code, negative ones included, gets
// {6,6,0,0}.
CodeMap earlierCode(long long code) {
    static const CodeMap map[] = {{2, 1, 1, 0},  {3, 2, 3, 3},  {6, 3, 2, 4},
                                  {7, 6, 0, 0},  {8, 7, 5, 0},  {9, 8, 0, 0},
                                  {10, 9, 0, 0}, {6, 10, 0, 0}, {6, 0, 0, 0}};
    if (code >= 0 && code <= 8)
        return map[code];
    return {6, 6, 0, 0};
}

// Only target fields whose name and type both match a source field are copied. The rest keep their
// blank values from the append.
void copyAccount(const DbfTable& from, DbfTable& to) {
    for (const auto& field : to.fields())
        if (hasField(from, field.name) && typeOf(from, field.name) == field.type)
            copySame(from, to, field.name);
}

void copyLoan(const DbfTable& from, DbfTable& to) {
    for (const char* f : {"LOANNO", "COLLATERIA", "PROPADDRES", "BLOCKNO", "LOTNO", "PROPCITY",
                          "PROPSTATE", "PROPZIP", "PROPCNTRY", "OTHERCOLLA"})
        copySame(from, to, f);
    copyField(from, "INITAMT", to, "PV");
    copyField(from, "INITTERM", to, "NUMPMTS");
    copySame(from, to, "POINTS", true);
    // PMTMETHD becomes 1 when the first payment date equals the origination date, and 0 otherwise.
    to.setInteger("PMTMETHD", from.date("FRSTPMTDT") == from.date("ORIGDATE") ? 1 : 0);
    // The earlier method number is shifted up by one, so 0 becomes 1 and 1 becomes 2. A missing or
    // empty PNTSMTHD gives 1.
    to.setInteger("PNTSPDMETH", hasField(from, "PNTSMTHD") && !from.isEmpty("PNTSMTHD")
                                    ? from.integer("PNTSMTHD") + 1
                                    : 1);
    copyField(from, "ORIGDATE", to, "ORGDATE");
    copyField(from, "FRSTPMTDT", to, "FIRSTPMTDT");
    copyField(from, "REGPMT", to, "PMT");
    copyField(from, "INITRATE", to, "RATE");
    to.setInteger("PYR", earlierCode(from.integer("PMTSPERYR")).pyr);
    to.setInteger("CMPPYR", earlierCode(from.integer("CMPPERYR")).cmppyr);
    // The amortization code is read once because it feeds two fields. USRULE is true only for code
    // 5, which maps to AMORTMETHD 0.
    const long long amort = from.integer("AMORTMTHD");
    to.setInteger("AMORTMETHD", earlierCode(amort).amort);
    to.setInteger("RATEBASIS", earlierCode(from.integer("RATEBASIS")).basis);
    to.setLogical("USRULE", amort == 5);
    // These loan fields have no counterpart in the earlier layout, so each gets the fixed value
    // listed beside it.
    for (const auto& [field, value] :
         {std::pair{"ACCELMETHD", 0}, {"TWMONMETH", 0},  {"ADJWKMETHD", 0},
          {"ADJLSTMETH", 1},          {"LSTDAYMONT", 1}, {"LINTPMTMET", 1},
          {"LINTCLCMET", 2},          {"SINTPMTMET", 1}, {"SINTCLCMET", 2},
          {"TOTALPMTS", 0},           {"LODDPERIOD", 0}, {"ODDDAYS", 0},
          {"INTONLYPER", 0},          {"BALLOONPER", 0}, {"ONETIMEFEE", 0},
          {"PNTSINMON", 0},           {"TDYS2FSTPM", 0}, {"UPER2FSTPM", 0},
          {"FPER2FSTPM", 0},          {"TOTALDAYS", 0},  {"IPYR", 0}})
        to.setInteger(field, value);
    for (const char* flag : {"FRCEPMTCLC", "RECALCPM", "OPTIPMTS"})
        to.setLogical(flag, false);
}

// DBVER is set to the current version. A later Upgrade then finds the copied database current and
// leaves it alone.
void copySystem(const DbfTable& from, DbfTable& to) {
    for (const char* f : {"LASTLOANNO", "LASTACCTNO", "USERLAST", "USERFIRST", "USERID", "COMPANY"})
        copySame(from, to, f);
    for (const char* f :
         {"INSTALDATE", "RUNCNT", "LASTRUNDAT", "BAKUPDATE", "BAKUPCNTS", "SAVECNTS"})
        copySame(from, to, f, true);
    to.setNumber("DBVER", dbase::CurrentDatabaseVersion);
}

// Renamed fields go through copyField. The calculation flags start false in every copied row.
void copyRow(const DbfTable& from, DbfTable& to) {
    for (const char* f :
         {"LOANNO", "TRANSNO", "PMTNOYR", "RATE", "PMT", "PRINCIPAL", "INTEREST", "PRINBAL",
          "USERID", "COMMENT", "MINPMTDUE", "ADVANCE", "ESCROW", "OTHER"})
        copySame(from, to, f);
    for (const char* f : {"TRANSDATE", "DUEDATE", "DAYSLATE"})
        copySame(from, to, f, true);
    copyField(from, "RECORDDATE", to, "RECDATE", true);
    copyField(from, "RECORDTIME", to, "RECTIME");
    copyField(from, "CLIREFNO", to, "CLIENTREF");
    for (const char* flag : {"CALCPMT", "CALCDUEDT", "CALCPENDT", "PMTTRANS", "CALCPRIN",
                             "INTTRANS", "RATECHNG", "ACCRTCHNG", "CALCLATEPN", "ACTUAL"})
        to.setLogical(flag, false);
}

void copyLink(const DbfTable& from, DbfTable& to) {
    for (const char* f : {"LOANNO", "ACCOUNTNO", "PRIMARY", "USERID", "RECORDTIME"})
        copySame(from, to, f);
    copySame(from, to, "RECORDDATE", true);
}

// Whether an open table of the earlier layout looks as the upgrade expects.
bool isEarlierLayout(const TableLayout& layout, const DbfTable& t) {
    // Accounts and system tables count as earlier when they have fewer than 19 fields. Loans need
    // INITAMT as the eleventh field, and rows need fewer than 35 fields. Links are accepted
    // without a check.
    if (&layout == &dbase::accountsTable() || &layout == &dbase::systemTable())
        return t.fieldCount() < 19;
    if (&layout == &dbase::loansTable())
        return t.fieldCount() >= 11 && t.fieldName(10) == "INITAMT";
    if (&layout == &dbase::scheduleRowsTable())
        return t.fieldCount() < 35;
    return true;
}

using CopyRecord = void (*)(const DbfTable&, DbfTable&);

struct Step {
    const TableLayout* layout;
    CopyRecord copy;
};

// The first free backup name of a table file: its base name followed by 1 to 10.
std::filesystem::path backupName(const std::filesystem::path& file) {
    // Tries the base name followed by 1 to 10, so Accnts.dbf becomes Accnts1.dbf, then
    // Accnts2.dbf. symlink_status makes a dangling link count as a taken name.
    for (int n = 1; n <= 10; ++n) {
        const auto candidate = file.parent_path() / (file.stem().string() + std::to_string(n) +
                                                     file.extension().string());
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error)))
            return candidate;
    }
    throw EQuorvantError(0, "No free backup name for " + file.filename().string() +
                                "; the database was not upgraded.");
}

} // namespace

void TdmAmort::Upgrade() {
    // Remembered so the tables are reopened afterwards, whether the database is skipped or
    // converted.
    const bool wasOpen = IsOpen();
    CloseAll();
    // Reading the version uses the system table, so system_ is closed on both paths before copying
    // or reopening.
    if (dbase::findTableFile(folder_, dbase::systemTable().fileName) &&
        IsCurrentVersion(DatabaseVersion())) {
        system_.close();
        if (wasOpen)
            OpenAll();
        return; // a current database is never touched
    }
    system_.close();

    // Copy order: Accounts, Loans, System, Schedule rows, Links.
    const Step steps[] = {{&dbase::accountsTable(), copyAccount},
                          {&dbase::loansTable(), copyLoan},
                          {&dbase::systemTable(), copySystem},
                          {&dbase::scheduleRowsTable(), copyRow},
                          {&dbase::linksTable(), copyLink}};

    // Every source must be there and of the earlier layout before anything is written.
    std::vector<std::filesystem::path> sources;
    // Every source is found, opened exclusively and checked for the earlier layout (311 when
    // missing, 312 when not earlier). This happens before the work folder exists, so a failure
    // here writes nothing.
    for (const Step& step : steps) {
        const auto file = dbase::findTableFile(folder_, step.layout->fileName);
        if (!file)
            throw EAmortDB(311);
        DbfTable t;
        t.open(*file, Open::Exclusive, false);
        if (!isEarlierLayout(*step.layout, t))
            throw EAmortDB(312);
        sources.push_back(*file);
    }

    // The new tables are built in a folder beside the old ones.
    QTemporaryDir work(QString::fromStdString((folder_ / "upgrade-XXXXXX").string()));
    if (!work.isValid())
        throw EQuorvantError(0, "Cannot make a work folder in " + folder_.string() +
                                    "; the database was not upgraded.");
    const std::filesystem::path workFolder = work.path().toStdString();
    // `steps` and `sources` share the index i, so each source is copied with its own copy
    // function.
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const TableLayout& layout = *steps[i].layout;
        const auto target = workFolder / layout.fileName;
        try {
            // A failure to create the new table is reported as the layout's own numbered error.
            DbfTable::create(target, layout.fields);
        } catch (const EQuorvantError&) {
            throw EAmortDB(layout.notCreatedError);
        }
        DbfTable from;
        from.open(sources[i], Open::Exclusive, false);
        DbfTable to;
        to.open(target, Open::Exclusive, false);
        // Each source record is appended, filled by the step's copy function and posted before the
        // next one is read.
        for (from.first(); !from.eof(); from.next()) {
            to.append();
            steps[i].copy(from, to);
            to.post();
        }
        // The index tags are added only after every record has been copied.
        for (const auto& tag : layout.tags)
            to.addTag(tag);
    }

    // Swap: the old files become numbered backups, the new ones move in. A
    // failure puts back what was moved so far.
    struct Move {
        std::filesystem::path from, to;
    };
    // Every rename that succeeded is recorded in order, so a failure can undo them in reverse.
    std::vector<Move> done;
    const auto move = [&](const std::filesystem::path& from, const std::filesystem::path& to) {
        std::filesystem::rename(from, to);
        done.push_back({from, to});
    };
    try {
        // The first pass moves all old tables and their indexes to backup names. The second pass
        // moves the new files into the names this frees.
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            const TableLayout& layout = *steps[i].layout;
            move(sources[i], backupName(sources[i]));
            if (!layout.indexName.empty()) {
                if (const auto oldIndex = dbase::findTableFile(folder_, layout.indexName))
                    move(*oldIndex, backupName(*oldIndex));
            }
        }
        for (const Step& step : steps) {
            const TableLayout& layout = *step.layout;
            move(workFolder / layout.fileName, folder_ / layout.fileName);
            if (!layout.indexName.empty())
                move(workFolder / layout.indexName, folder_ / layout.indexName);
        }
    } catch (const std::exception& e) {
        std::error_code ignored;
        // The rollback ignores its own rename errors, so the error reported is the one that
        // stopped the swap.
        for (auto it = done.rbegin(); it != done.rend(); ++it)
            std::filesystem::rename(it->to, it->from, ignored);
        throw EQuorvantError(0, std::string("The database was not upgraded: ") + e.what());
    }
    // The tables are reopened only when they were open before the upgrade began.
    if (wasOpen)
        OpenAll();
}

} // namespace quorvant
