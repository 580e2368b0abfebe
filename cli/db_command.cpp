#include "cli/db_command.h"

#include "cli/cli.h"
#include "foundation/errors.h"
#include "storage/dbase/database_check.h"
#include "storage/dbase/empty_database.h"
#include "storage/dbase/schedule_tables.h"

#include <cstdio>
#include <filesystem>
#include <ostream>

namespace quorvant::cli {

namespace {

const char* const usageText = "usage: quorvant-cli db init FOLDER\n"
                              "       quorvant-cli db check FOLDER\n"
                              "init creates an empty schedule database in FOLDER (never over "
                              "existing tables);\n"
                              "check reports each table's layout against the expected one, its "
                              "record count\nand the database version.\n";

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width)
        text.resize(width, ' ');
    return text;
}

int init(const std::filesystem::path& folder, std::ostream& out) {
    dbase::createEmptyDatabase(folder);
    out << "Created an empty schedule database in " << folder.string() << ":\n";
    for (const auto* layout : dbase::scheduleTables())
        out << "  " << padded(layout->title, 15) << layout->fileName << "\n";
    return exitOk;
}

std::string versionText(const dbase::DatabaseCheck& check) {
    const auto& system = check.tables.back();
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
        if (!table.file)
            out << "missing\n";
        else if (!table.error.empty())
            out << "unreadable: " << table.error << "\n";
        else
            out << padded(table.differences.empty() ? "layout as expected" : "layout differs", 20)
                << table.records << (table.records == 1 ? " record" : " records") << "\n";
        for (const auto& difference : table.differences)
            out << "    " << difference << "\n";
    }
    out << "Database version: " << versionText(result) << "\n";
    return result.ok() ? exitOk : exitCalcError;
}

} // namespace

int runDb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << usageText;
        return exitOk;
    }
    if (args.size() != 2 || (args[0] != "init" && args[0] != "check")) {
        err << usageText;
        return exitUsage;
    }
    const std::filesystem::path folder(args[1]);
    try {
        return args[0] == "init" ? init(folder, out) : check(folder, out, err);
    } catch (const EQuorvantError& e) {
        err << "quorvant-cli db: " << e.what() << "\n";
        return exitCalcError;
    }
}

} // namespace quorvant::cli
