#include "storage/dbase/schedule_tables.h"

#include "core/foundation/errors.h"

#include <cctype>
#include <system_error>

namespace quorvant::dbase {

const TableLayout& accountsTable() {
    static const TableLayout layout{
        "Accounts",
        "Accnts.dbf",
        "accnts.nsx",
        {
            {"ACCOUNTNO", 'C', 20, 0}, {"LASTNAME", 'C', 25, 0}, {"FIRSTNAME", 'C', 25, 0},
            {"MI", 'C', 1, 0},         {"ADDRESS1", 'C', 40, 0}, {"ADDRESS2", 'C', 40, 0},
            {"CITY", 'C', 40, 0},      {"STATE", 'C', 2, 0},     {"ZIP", 'C', 10, 0},
            {"COUNTRY", 'C', 40, 0},   {"PHONE1", 'C', 12, 0},   {"PHONE2", 'C', 12, 0},
            {"PHONE2EXT", 'C', 4, 0},  {"USERID", 'C', 6, 0},    {"RECORDDATE", 'D', 8, 0},
            {"RECORDTIME", 'C', 8, 0}, {"COMMENT", 'C', 254, 0}, {"BUSINESS", 'C', 40, 0},
            {"SSNUMBER", 'C', 11, 0},
        },
        {
            {"ACCOUNTNO", "UPPER(ACCOUNTNO)"},
            {"LASTNAME", "UPPER(LASTNAME)"},
            {"FIRSTNAME", "UPPER(FIRSTNAME)"},
            {"SSNUMBER", "UPPER(SSNUMBER)"},
            {"CITY", "UPPER(CITY)"},
            {"STATE", "UPPER(STATE)"},
        },
        306};
    return layout;
}

const TableLayout& loansTable() {
    static const TableLayout layout{
        "Loans",
        "Loans.DBF",
        "loans.nsx",
        {
            {"LOANNO", 'C', 9, 0},      {"COLLATERIA", 'C', 25, 0}, {"PROPADDRES", 'C', 40, 0},
            {"BLOCKNO", 'C', 8, 0},     {"LOTNO", 'C', 8, 0},       {"PROPCITY", 'C', 40, 0},
            {"PROPSTATE", 'C', 2, 0},   {"PROPZIP", 'C', 10, 0},    {"PROPCNTRY", 'C', 40, 0},
            {"OTHERCOLLA", 'C', 50, 0}, {"PV", 'N', 11, 2},         {"NUMPMTS", 'N', 5, 0},
            {"RATE", 'N', 7, 5},        {"PMT", 'N', 11, 2},        {"ORGDATE", 'D', 8, 0},
            {"FIRSTPMTDT", 'D', 8, 0},  {"PYR", 'N', 2, 0},         {"CMPPYR", 'N', 2, 0},
            {"POINTS", 'N', 7, 5},      {"AMORTMETHD", 'N', 1, 0},  {"RATEBASIS", 'N', 1, 0},
            {"PMTMETHD", 'N', 1, 0},    {"ACCELMETHD", 'N', 1, 0},  {"PNTSPDMETH", 'N', 1, 0},
            {"TWMONMETH", 'N', 2, 0},   {"ADJWKMETHD", 'N', 1, 0},  {"ADJLSTMETH", 'N', 1, 0},
            {"USRULE", 'L', 1, 0},      {"LSTDAYMONT", 'N', 1, 0},  {"LINTPMTMET", 'N', 1, 0},
            {"LINTCLCMET", 'N', 1, 0},  {"SINTPMTMET", 'N', 1, 0},  {"SINTCLCMET", 'N', 1, 0},
            {"TOTALPMTS", 'N', 11, 2},  {"LODDPERIOD", 'N', 11, 2}, {"ODDDAYS", 'N', 5, 0},
            {"INTONLYPER", 'N', 5, 0},  {"BALLOONPER", 'N', 7, 0},  {"ONETIMEFEE", 'N', 11, 2},
            {"PNTSINMON", 'N', 11, 2},  {"TDYS2FSTPM", 'N', 5, 0},  {"UPER2FSTPM", 'N', 5, 0},
            {"FPER2FSTPM", 'N', 11, 2}, {"TOTALDAYS", 'N', 5, 0},   {"IPYR", 'N', 5, 0},
            {"FRCEPMTCLC", 'L', 1, 0},  {"RECALCPM", 'L', 1, 0},    {"OPTIPMTS", 'L', 1, 0},
            {"USERID", 'C', 6, 0},      {"RECORDDATE", 'D', 8, 0},  {"RECORDTIME", 'C', 8, 0},
            {"COMMENTS", 'C', 254, 0},
        },
        {{"LOANNO", "LOANNO"}},
        307};
    return layout;
}

const TableLayout& linksTable() {
    static const TableLayout layout{"Links",
                                    "XREF.DBF",
                                    "xref.nsx",
                                    {
                                        {"LOANNO", 'C', 9, 0},
                                        {"ACCOUNTNO", 'C', 20, 0},
                                        {"PRIMARY", 'C', 1, 0},
                                        {"USERID", 'C', 6, 0},
                                        {"RECORDDATE", 'D', 8, 0},
                                        {"RECORDTIME", 'C', 8, 0},
                                    },
                                    {{"ACCOUNTNO", "UPPER(ACCOUNTNO)"}, {"LOANNO", "LOANNO"}},
                                    310};
    return layout;
}

const TableLayout& scheduleRowsTable() {
    static const TableLayout layout{
        "Schedule rows",
        "Trans.dbf",
        "trans.nsx",
        {
            {"LOANNO", 'C', 9, 0},      {"TRANSDATE", 'D', 8, 0}, {"TRANSNO", 'N', 5, 0},
            {"NUMYEARS", 'N', 3, 0},    {"PMTNO", 'N', 5, 0},     {"PMTNOYR", 'C', 8, 0},
            {"DUEDATE", 'D', 8, 0},     {"CALCDUEDT", 'L', 1, 0}, {"PENALTYDT", 'D', 8, 0},
            {"CALCPENDT", 'L', 1, 0},   {"PMT", 'N', 15, 2},      {"CALCPMT", 'L', 1, 0},
            {"PMTTRANS", 'L', 1, 0},    {"EXTRAPMT", 'N', 15, 2}, {"ADVANCE", 'N', 15, 2},
            {"PRINCIPAL", 'N', 15, 2},  {"CALCPRIN", 'L', 1, 0},  {"INTEREST", 'N', 15, 2},
            {"ACCRUEDINT", 'N', 15, 2}, {"INTTRANS", 'L', 1, 0},  {"PRINBAL", 'N', 15, 2},
            {"DAYSLATE", 'N', 8, 0},    {"DAYSSINCE", 'N', 8, 0}, {"PERSINCE", 'N', 8, 0},
            {"RATE", 'N', 12, 8},       {"RATECHNG", 'L', 1, 0},  {"ACCRUALRT", 'N', 12, 8},
            {"ACCPERRT", 'N', 12, 8},   {"ACCDLYRT", 'N', 12, 8}, {"ACCRTCHNG", 'L', 1, 0},
            {"MINPMTDUE", 'N', 12, 8},  {"ESCROW", 'N', 12, 8},   {"LATEPENAL", 'N', 12, 8},
            {"CALCLATEPN", 'L', 1, 0},  {"OTHER", 'N', 12, 8},    {"ESCROWBAL", 'N', 12, 8},
            {"PENBAL", 'N', 12, 8},     {"ACTUAL", 'L', 1, 0},    {"PMTFREQ", 'N', 2, 0},
            {"CMPFREQ", 'N', 2, 0},     {"TRANSTYPE", 'N', 2, 0}, {"TRANSFLAG", 'N', 2, 0},
            {"USERID", 'C', 2, 0},      {"RECDATE", 'D', 8, 0},   {"RECTIME", 'C', 8, 0},
            {"CLIENTREF", 'C', 8, 0},   {"COMMENT", 'C', 127, 0},
        },
        {{"LOANNO", "LOANNO"}},
        309};
    return layout;
}

const TableLayout& systemTable() {
    static const TableLayout layout{
        "System",
        "Sysinfo.dbf",
        "",
        {
            {"LASTLOANNO", 'N', 9, 0}, {"LASTACCTNO", 'C', 20, 0}, {"INSTALDATE", 'D', 8, 0},
            {"RUNCNT", 'N', 6, 0},     {"LASTRUNDAT", 'D', 8, 0},  {"BAKUPDATE", 'D', 8, 0},
            {"BAKUPCNTS", 'N', 6, 0},  {"SAVECNTS", 'N', 6, 0},    {"USERLAST", 'C', 25, 0},
            {"USERFIRST", 'C', 25, 0}, {"USERID", 'C', 9, 0},      {"COMPANY", 'C', 40, 0},
            {"ADDRESS1", 'C', 40, 0},  {"ADDRESS2", 'C', 40, 0},   {"CITY", 'C', 40, 0},
            {"STATE", 'C', 2, 0},      {"ZIP", 'C', 10, 0},        {"COUNTRY", 'C', 25, 0},
            {"DBVER", 'N', 5, 2},
        },
        {},
        308};
    return layout;
}

const TableLayout& scheduleChangesTable() {
    static const TableLayout layout{"Changes",
                                    "Changes.dbf",
                                    "changes.nsx",
                                    {
                                        {"LOANNO", 'C', 9, 0},
                                        {"CHANGENO", 'N', 5, 0},
                                        {"KIND", 'N', 2, 0},
                                        {"FROMDATE", 'D', 8, 0},
                                        {"FROMPMTNO", 'N', 5, 0},
                                        {"AMOUNT", 'N', 17, 2},
                                        {"RATE", 'N', 13, 8},
                                        {"EVERY", 'N', 5, 0},
                                        {"UNTILDATE", 'D', 8, 0},
                                        {"REAMORT", 'L', 1, 0},
                                        {"LOWERSPMT", 'L', 1, 0},
                                        {"RECDATE", 'D', 8, 0},
                                        {"RECTIME", 'C', 8, 0},
                                    },
                                    {{"LOANNO", "LOANNO"}},
                                    319,
                                    true};
    return layout;
}

const std::vector<const TableLayout*>& scheduleTables() {
    static const std::vector<const TableLayout*> tables{
        &accountsTable(), &loansTable(), &linksTable(), &scheduleRowsTable(), &systemTable()};
    return tables;
}

const std::vector<const TableLayout*>& allScheduleTables() {
    static const std::vector<const TableLayout*> tables{&accountsTable(), &loansTable(),
                                                        &linksTable(),    &scheduleRowsTable(),
                                                        &systemTable(),   &scheduleChangesTable()};
    return tables;
}

int columnWidth(const TableLayout& table, std::string_view column) {
    for (const FieldDef& field : table.fields)
        if (field.name == column)
            return field.width;
    return 0;
}

std::optional<std::filesystem::path> findTableFile(const std::filesystem::path& folder,
                                                   const std::string& fileName) {
    const auto lower = [](std::string text) {
        for (auto& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string wanted = lower(fileName);
    std::error_code error;
    std::optional<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (lower(entry.path().filename().string()) != wanted || !entry.is_regular_file(error))
            continue;
        // two names that differ in case alone: neither is taken for the table
        if (found)
            throw EQuorvantError(0, "The folder " + folder.string() + " holds both " +
                                        found->filename().string() + " and " +
                                        entry.path().filename().string() +
                                        ", names that differ in case alone: move the one that "
                                        "is not the database's table out of it.");
        found = entry.path();
    }
    return found;
}

} // namespace quorvant::dbase
