#include "cli/db_command.h"

#include "cli/cli.h"
#include "cli/command_support.h"
#include "cli/json.h"
#include "core/foundation/errors.h"
#include "storage/dbase/amort_db_exception.h"
#include "storage/dbase/database_check.h"
#include "storage/dbase/database_lock.h"
#include "storage/dbase/empty_database.h"
#include "storage/dbase/schedule_tables.h"
#include "storage/schedule_file.h"
#include "storage/schedule_store.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <unistd.h>

namespace quorvant::cli {

namespace {

const char* const usageText =
    "usage: quorvant-cli db init FOLDER\n"
    "       quorvant-cli db check FOLDER\n"
    "       quorvant-cli db save FOLDER FILE.amo [--account ACCOUNTNO] [--json]\n"
    "       quorvant-cli db list FOLDER [--json]\n"
    "       quorvant-cli db get FOLDER LOAN FILE.amo [--json]\n"
    "       quorvant-cli db delete FOLDER LOAN [--json]\n"
    "       quorvant-cli db delete FOLDER --account ACCOUNTNO [--json]\n"
    "       quorvant-cli db pack FOLDER [--json]\n"
    "init creates an empty schedule database in FOLDER (never over existing tables);\n"
    "check reports each table's layout against the expected one, its record count\n"
    "and the database version; save stores a schedule file as a new loan of the\n"
    "named account (or of a new account made from the file's account record);\n"
    "list shows the accounts with their loans; get writes a stored loan as a\n"
    "schedule file; delete removes a loan with its links, rows and changes, or\n"
    "an account that has no loans linked to it;\n"
    "pack removes deleted records and what saves and deletions cut short left\n"
    "(the rows, links and changes of loans that do not exist), and rebuilds\n"
    "the indexes.\n";

// The text, then spaces up to the width, for a column of a listing. (A
// manipulator rather than a padded copy: GCC 12 at -O3 misreads the copy.)
struct padded {
    padded(std::string_view text, std::size_t width) : text(text), width(width) {}
    std::string_view text;
    std::size_t width;
};
std::ostream& operator<<(std::ostream& out, const padded& p) {
    out << p.text;
    for (std::size_t i = p.text.size(); i < p.width; ++i)
        out << ' ';
    return out;
}

// The parsed command line: words, --json and --account.
struct DbArgs {
    std::vector<std::string> words;
    bool json = false;
    std::optional<std::string> account;
};

DbArgs parseArgs(const std::vector<std::string>& args) {
    DbArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            parsed.json = true;
        } else if (args[i] == "--account") {
            if (i + 1 >= args.size())
                throw UsageError("--account needs an account number");
            parsed.account = args[++i];
        } else if (args[i].starts_with("--")) {
            throw UsageError("unknown option " + args[i]);
        } else {
            parsed.words.push_back(args[i]);
        }
    }
    return parsed;
}

int save(const std::filesystem::path& folder, const std::string& file, const DbArgs& a,
         std::ostream& out) {
    TScheduleFile schedule = DecodeScheduleFile(ReadWholeFile(
        file, ScheduleFileFixedSize + static_cast<std::size_t>(ScheduleFileMaxRows) * 344));
    ScheduleStore store(folder);
    store.RequireCurrentVersion();
    SavedLoan saved;
    if (a.account) {
        saved = store.SaveSchedule(*a.account, schedule.schedule, schedule.rows, schedule.changes);
    } else {
        const TAccountRecord& named = schedule.account;
        if (named.LASTNAME.empty() && named.FIRSTNAME.empty() && named.BUSINESS.empty())
            throw EQuorvantError(300, EAmortDB(300).what() +
                                          std::string("(the file names no borrower: give --account "
                                                      "ACCOUNTNO, or make the file with "
                                                      "--borrower-last and --borrower-first or "
                                                      "--business)"));
        // the file's names and address; the number is given by the database
        StoredAccount account;
        static_cast<TAccountRecord&>(account) = named;
        account.ACCOUNTNO.clear();
        account.MI.clear();
        saved = store.SaveScheduleOfNewAccount(fittedAccount(account), schedule.schedule,
                                               schedule.rows, schedule.changes);
    }
    if (a.json) {
        JsonObject json;
        json.string("loan", saved.loanNo)
            .string("account", saved.accountNo)
            .integer("rows", static_cast<long long>(schedule.rows.size()));
        if (!schedule.changes.empty())
            json.integer("changes", static_cast<long long>(schedule.changes.List.size()));
        out << json.str() << "\n";
    } else
        out << saved.loanNo << "\n";
    return exitOk;
}

int list(const std::filesystem::path& folder, const DbArgs& a, std::ostream& out) {
    ScheduleStore store(folder);
    store.RequireCurrentVersion();
    std::string accounts;
    store.VisitAccounts([&](const AccountListing& account) {
        std::string name = account.lastName;
        if (!account.firstName.empty())
            name += (name.empty() ? "" : ", ") + account.firstName;
        if (name.empty())
            name = account.business;
        if (a.json) {
            // appended piece by piece: a "literal" + string temporary trips a
            // false GCC 12 warning at -O3
            std::string loanList = "[";
            for (const auto& loan : account.loans) {
                if (loanList.size() > 1)
                    loanList += ',';
                loanList += jsonString(loan);
            }
            loanList += ']';
            if (!accounts.empty())
                accounts += ',';
            accounts += JsonObject()
                            .string("account", account.accountNo)
                            .string("name", name)
                            .raw("loans", loanList)
                            .str();
        } else {
            out << padded(account.accountNo, 21) << padded(name, 40);
            for (std::size_t i = 0; i < account.loans.size(); ++i)
                out << (i ? " " : "") << account.loans[i];
            out << "\n";
        }
    });
    if (a.json)
        out << JsonObject().raw("accounts", "[" + accounts + "]").str() << "\n";
    return exitOk;
}

int get(const std::filesystem::path& folder, const std::string& loan, const std::string& file,
        const DbArgs& a, std::ostream& out) {
    ScheduleStore store(folder);
    store.RefuseDatabaseFile(file);
    store.RequireCurrentVersion();
    const StoredLoan stored = store.LoadLoan(loan);
    TScheduleFile schedule;
    schedule.account = stored.account;
    schedule.schedule = stored.schedule;
    schedule.rows = stored.rows;
    schedule.changes = stored.changes;
    WriteFileAtomically(file, EncodeScheduleFile(schedule));
    const std::size_t changes = schedule.changes.List.size();
    if (a.json) {
        JsonObject json;
        json.string("loan", loan)
            .string("account", schedule.account.ACCOUNTNO)
            .integer("rows", static_cast<long long>(schedule.rows.size()));
        if (changes > 0)
            json.integer("changes", static_cast<long long>(changes));
        out << json.string("file", file).str() << "\n";
    } else {
        out << "Loan " << loan << " (" << schedule.rows.size() << " rows";
        if (changes > 0)
            out << ", " << changes << (changes == 1 ? " change" : " changes");
        out << ") written to " << file << "\n";
    }
    return exitOk;
}

int remove(const std::filesystem::path& folder, const std::string& loan, const DbArgs& a,
           std::ostream& out) {
    ScheduleStore store(folder);
    store.RequireCurrentVersion();
    store.RemoveLoan(loan);
    if (a.json)
        out << JsonObject().string("deleted", loan).str() << "\n";
    else
        out << "Loan " << loan << " deleted.\n";
    return exitOk;
}

int removeAccount(const std::filesystem::path& folder, const std::string& account, const DbArgs& a,
                  std::ostream& out) {
    ScheduleStore store(folder);
    store.RequireCurrentVersion();
    store.RemoveAccount(account);
    if (a.json)
        out << JsonObject().string("deleted_account", account).str() << "\n";
    else
        out << "Account " << account << " deleted.\n";
    return exitOk;
}

int pack(const std::filesystem::path& folder, const DbArgs& a, std::ostream& out,
         std::ostream& err) {
    ScheduleStore store(folder);
    store.RequireCurrentVersion();
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    int last = -1;
    const auto progress = [&](int percent) {
        if (terminal && percent != last) {
            last = percent;
            err << "\r" << percent << "%" << std::flush;
        }
    };
    const PackedFragments removed = store.Pack(progress);
    last = -1;
    store.RebuildIndexes(progress);
    if (terminal)
        err << "\n";
    if (a.json) {
        out << JsonObject()
                   .string("packed", folder.string())
                   .integer("rows_removed", static_cast<long long>(removed.rows))
                   .integer("links_removed", static_cast<long long>(removed.links))
                   .integer("changes_removed", static_cast<long long>(removed.changes))
                   .str()
            << "\n";
    } else {
        if (removed.rows + removed.links + removed.changes > 0)
            out << "Removed what saves and deletions cut short left of loans that do not exist: "
                << removed.rows << (removed.rows == 1 ? " row, " : " rows, ") << removed.links
                << (removed.links == 1 ? " link, " : " links, ") << removed.changes
                << (removed.changes == 1 ? " change.\n" : " changes.\n");
        out << "Packed and reindexed the database in " << folder.string() << ".\n";
    }
    return exitOk;
}

// Builds the tables in a temporary folder beside the target and moves them
// in, so that a run cut short leaves no partial database; refuses to write
// through a symbolic link.
void initFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_symlink(folder, error))
        throw EQuorvantError(0, "The folder " + folder.string() +
                                    " is a symbolic link; no table was created.");
    std::filesystem::create_directories(folder, error);
    if (error)
        throw EQuorvantError(0,
                             "Cannot make the folder " + folder.string() + ": " + error.message());
    const auto sameName = [](std::string a, std::string b) {
        for (auto* text : {&a, &b})
            for (char& c : *text)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return a == b;
    };
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_symlink(error))
            for (const auto* layout : dbase::allScheduleTables())
                if (sameName(entry.path().filename().string(), layout->fileName) ||
                    sameName(entry.path().filename().string(), layout->indexName))
                    throw EQuorvantError(0, entry.path().string() +
                                                " is a symbolic link; no table was created.");
    for (const auto* layout : dbase::allScheduleTables())
        for (const std::string& name : {layout->fileName, layout->indexName}) {
            if (name.empty())
                continue;
            if (const auto found = dbase::findTableFile(folder, name)) {
                if (std::filesystem::is_symlink(*found, error))
                    throw EQuorvantError(0, found->string() +
                                                " is a symbolic link; no table was created.");
                throw EQuorvantError(0, "The folder " + folder.string() + " already holds " +
                                            found->filename().string() + "; no table was created.");
            }
        }
    QTemporaryDir work(QString::fromStdString((folder / ".init-XXXXXX").string()));
    if (!work.isValid())
        throw EQuorvantError(0, "Cannot make a work folder in " + folder.string() + ".");
    const std::filesystem::path workFolder = work.path().toStdString();
    dbase::createEmptyDatabase(workFolder);
    std::vector<std::filesystem::path> moved;
    try {
        for (const auto& entry : std::filesystem::directory_iterator(workFolder)) {
            const auto target = folder / entry.path().filename();
            if (std::filesystem::exists(std::filesystem::symlink_status(target)))
                throw EQuorvantError(0, target.string() +
                                            " appeared meanwhile; no table was created.");
            std::filesystem::rename(entry.path(), target);
            moved.push_back(target);
        }
    } catch (const std::exception& e) {
        for (const auto& path : moved)
            std::filesystem::remove(path, error);
        throw EQuorvantError(0, e.what());
    }
}

int init(const std::filesystem::path& folder, std::ostream& out) {
    initFolder(folder);
    out << "Created an empty schedule database in " << folder.string() << ":\n";
    for (const auto* layout : dbase::allScheduleTables())
        out << "  " << padded(layout->title, 15) << layout->fileName << "\n";
    return exitOk;
}

std::string versionText(const dbase::DatabaseCheck& check) {
    const auto& system = *std::find_if(check.tables.begin(), check.tables.end(), [](const auto& t) {
        return t.layout == &dbase::systemTable();
    });
    if (!system.file || !system.error.empty())
        return "unknown (the system table cannot be read)";
    if (check.version == -1)
        return "none (the system table has no DBVER field)";
    if (check.version == -2)
        return "empty";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", check.version);
    return std::string(text) +
           (dbase::isCurrentVersion(check.version) ? " (current)" : " (not the current 2.00)");
}

int check(const std::filesystem::path& folder, std::ostream& out, std::ostream& err) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        err << "quorvant-cli db: the folder " << folder.string() << " does not exist\n";
        return exitCalcError;
    }
    const dbase::DatabaseCheck result = dbase::checkDatabase(folder);
    out << "Schedule database in " << folder.string() << "\n";
    for (const auto& table : result.tables) {
        out << padded(table.layout->title, 15)
            << padded(table.file ? table.file->filename().string() : table.layout->fileName, 14);
        if (!table.file && table.layout->optional)
            out << "none yet (made when first needed)\n";
        else if (!table.file)
            out << "missing\n";
        else if (!table.error.empty())
            out << "unreadable: " << table.error << "\n";
        else
            out << padded(table.differences.empty() ? "layout as expected" : "layout differs", 20)
                << table.records << (table.records == 1 ? " record" : " records") << "\n";
        for (const auto& difference : table.differences)
            out << "    " << difference << "\n";
    }
    for (const auto& problem : result.problems)
        out << "Problem: " << problem << "\n";
    out << "Database version: " << versionText(result) << "\n";
    return result.ok() ? exitOk : exitCalcError;
}

} // namespace

int runDb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << usageText;
        return exitOk;
    }
    DbArgs a;
    try {
        a = parseArgs(args);
        const auto& w = a.words;
        std::size_t expected = 0;
        if (!w.empty()) {
            if (w[0] == "init" || w[0] == "check" || w[0] == "list" || w[0] == "pack")
                expected = 2;
            else if (w[0] == "save" || (w[0] == "delete" && !a.account))
                expected = 3;
            else if (w[0] == "delete")
                expected = 2;
            else if (w[0] == "get")
                expected = 4;
        }
        if (expected == 0 || w.size() != expected)
            throw UsageError("");
        if (a.account && w[0] != "save" && w[0] != "delete")
            throw UsageError("--account is only for db save and db delete");
    } catch (const UsageError& e) {
        if (*e.what())
            err << "quorvant-cli db: " << e.what() << "\n";
        err << usageText;
        return exitUsage;
    }
    const auto& w = a.words;
    const std::filesystem::path folder(w[1]);
    try {
        if (w[0] == "init")
            return init(folder, out);
        if (w[0] == "check")
            return check(folder, out, err);
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error))
            throw EQuorvantError(315, "The folder " + folder.string() + " does not exist.");
        if (w[0] == "save")
            return save(folder, w[2], a, out);
        if (w[0] == "list")
            return list(folder, a, out);
        if (w[0] == "get")
            return get(folder, w[2], w[3], a, out);
        if (w[0] == "delete" && a.account)
            return removeAccount(folder, *a.account, a, out);
        if (w[0] == "delete")
            return remove(folder, w[2], a, out);
        return pack(folder, a, out, err);
    } catch (const EQuorvantError& e) {
        if (a.json)
            return reportCalcError(e, true, out, err);
        err << "quorvant-cli db: " << e.what() << "\n";
        return exitCalcError;
    }
}

} // namespace quorvant::cli
