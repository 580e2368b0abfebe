// Tables written by the engine are read by an independent dBASE reader
// (Perl's XBase module), and tables that module writes are read by the engine.

#include "dbase_test_support.h"

#include "core/foundation/errors.h"
#include "storage/dbase/dbf_date.h"
#include "storage/dbase/empty_database.h"
#include "storage/dbase/schedule_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

using namespace quorvant::dbase;
using Mode = DbfTable::OpenMode;

namespace {

const std::filesystem::path scripts = QUORVANT_XBASE_SCRIPTS;

bool haveXBase() {
    return std::system("perl -MXBase -e1 >/dev/null 2>&1") == 0;
}

std::string quoted(const std::filesystem::path& path) {
    std::string out = "'";
    for (const char c : path.string())
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a script of this folder on a table; its standard output.
std::string runScript(const char* script, const std::filesystem::path& table) {
    const std::string command = "perl " + quoted(scripts / script) + " " + quoted(table);
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return out;
}

std::string fieldsLine(const std::vector<FieldDef>& fields) {
    std::string line = "FIELDS ";
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? "|" : "") + fields[i].name + ":" + fields[i].type + ":" +
                std::to_string(fields[i].width) + ":" + std::to_string(fields[i].decimals);
    return line;
}

} // namespace

TEST(XBaseReader, ReadsTablesOfTheEngineBeforeAndAfterPack) {
    if (!haveXBase())
        GTEST_SKIP() << "perl with the XBase module (libdbd-xbase-perl) is not installed";
    dbase_test::SampleTable s;
    {
        DbfTable t;
        t.open(s.path, Mode::Exclusive);
        t.append();
        t.setText("NAME", "Zo\u00EB \u20AC");
        t.setNumber("AMOUNT", 1234.5);
        t.setNumber("RATE", 12.5);
        t.setDate("WHEN", dayNumberOf(2000, 3, 1));
        t.setLogical("OK", true);
        t.post();
        t.append();
        t.setText("NAME", "deleted");
        t.setNumber("AMOUNT", -3.25);
        t.post();
        t.append();
        t.setText("NAME", "third");
        t.setNumber("RATE", 0.125);
        t.setLogical("OK", false);
        t.post();
        t.goTo(1);
        t.deleteRecord();
    }
    const std::string fields = fieldsLine(dbase_test::SampleTable::fields());
    // The reader shows numbers as Perl numbers, dates as YYYYMMDD, logicals as
    // 1 and 0, empty values as <undef>, and text in its stored bytes (1252).
    EXPECT_EQ(runScript("xbase_dump.pl", s.path),
              fields + "\n"
                       "COUNT 3\n"
                       "REC 0|Zo\xEB \x80|1234.5|12.5|20000301|1\n"
                       "REC 1|deleted|-3.25|<undef>|<undef>|<undef>\n"
                       "REC 0|third|<undef>|0.125|<undef>|0\n");
    {
        DbfTable t;
        t.open(s.path, Mode::Exclusive);
        t.pack();
    }
    EXPECT_EQ(runScript("xbase_dump.pl", s.path), fields +
                                                      "\n"
                                                      "COUNT 2\n"
                                                      "REC 0|Zo\xEB \x80|1234.5|12.5|20000301|1\n"
                                                      "REC 0|third|<undef>|0.125|<undef>|0\n");
}

TEST(XBaseReader, ReadsTheLayoutsOfAnEmptyDatabase) {
    if (!haveXBase())
        GTEST_SKIP() << "perl with the XBase module (libdbd-xbase-perl) is not installed";
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    createEmptyDatabase(folder);
    for (const TableLayout* layout : allScheduleTables()) {
        const std::string dump = runScript("xbase_dump.pl", folder / layout->fileName);
        const bool system = layout == &systemTable();
        std::string expected =
            fieldsLine(layout->fields) + "\nCOUNT " + (system ? "1" : "0") + "\n";
        if (system) { // LASTLOANNO 0 and DBVER 2; empty texts read as "", other empty values as
                      // undef
            expected += "REC 0";
            for (const auto& f : layout->fields)
                expected.append("|").append(f.name == "LASTLOANNO" ? "0"
                                            : f.name == "DBVER"    ? "2"
                                            : f.type == 'C'        ? ""
                                                                   : "<undef>");
            expected += "\n";
        }
        EXPECT_EQ(dump, expected) << layout->fileName;
    }
}

TEST(XBaseReader, TheEngineReadsTablesOfTheIndependentWriter) {
    if (!haveXBase())
        GTEST_SKIP() << "perl with the XBase module (libdbd-xbase-perl) is not installed";
    QTemporaryDir dir;
    const std::filesystem::path path = dir.path().toStdString() + "/written.dbf";
    runScript("xbase_write.pl", path);
    DbfTable t;
    t.open(path, Mode::Exclusive);
    EXPECT_EQ(t.fields(), (std::vector<FieldDef>{{"NAME", 'C', 12, 0},
                                                 {"AMOUNT", 'N', 11, 2},
                                                 {"RATE", 'N', 7, 5},
                                                 {"WHEN", 'D', 8, 0},
                                                 {"OK", 'L', 1, 0}}));
    EXPECT_EQ(t.physicalRecordCount(), 3u);
    ASSERT_EQ(t.recordCount(), 2u);
    EXPECT_EQ(t.text("NAME"), "Zo\u00EB \u20AC");
    EXPECT_EQ(t.number("AMOUNT"), 1234.5);
    EXPECT_EQ(t.number("RATE"), 9.125);
    EXPECT_EQ(t.date("WHEN"), dayNumberOf(2000, 3, 1));
    EXPECT_TRUE(t.logical("OK"));
    t.next();
    EXPECT_EQ(t.text("NAME"), "second");
    EXPECT_EQ(t.number("AMOUNT"), -3.25);
    EXPECT_EQ(t.number("RATE"), 0.125);
    EXPECT_EQ(t.date("WHEN"), BadDate);
    EXPECT_FALSE(t.logical("OK"));
    t.next();
    EXPECT_TRUE(t.eof()); // the deleted third record is hidden
    // and the engine can go on writing the table
    t.append();
    t.setText("NAME", "added");
    t.post();
    t.pack();
    EXPECT_EQ(dbase_test::names(t),
              (std::vector<std::string>{"Zo\u00EB \u20AC", "second", "added"}));
}

// A batch cut short after its records were written, before their count:
// the independent reader finds exactly the records stored before it.
TEST(XBaseReader, ReadsTheStoredRecordsAfterAnInterruptedBatch) {
    if (!haveXBase())
        GTEST_SKIP() << "perl with the XBase module (libdbd-xbase-perl) is not installed";
    dbase_test::SampleTable s;
    s.fill({"kept"});
    {
        DbfTable t;
        t.open(s.path, Mode::Shared);
        const auto failing = dbase_test::batchWithFailingCommit(t, "lost");
        EXPECT_THROW(t.commitBatch(), quorvant::EQuorvantError);
    }
    const std::string fields = fieldsLine(dbase_test::SampleTable::fields());
    EXPECT_EQ(runScript("xbase_dump.pl", s.path), fields +
                                                      "\n"
                                                      "COUNT 1\n"
                                                      "REC 0|kept|1|<undef>|<undef>|<undef>\n");
}
