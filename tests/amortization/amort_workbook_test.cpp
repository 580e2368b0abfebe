// The schedule's workbook, read back by another spreadsheet program after it
// recalculated every formula; a write that fails leaves nothing behind.
#include "amort_test_support.h"
#include "support/child_process.h"

#include "calculators/session.h"
#include "core/foundation/date_text.h"
#include "core/foundation/errors.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace quorvant {
namespace {

namespace fs = std::filesystem;
using test::setLoan;
using test::ymd;

using Line = std::vector<std::string>;
using Sheet = std::vector<Line>;

// The lines of a CSV file: fields split at commas outside quotes, quotes
// removed.
Sheet readCsv(const fs::path& path) {
    std::ifstream in(path);
    Sheet sheet;
    std::string text;
    while (std::getline(in, text)) {
        Line line(1);
        bool quoted = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"' && quoted && i + 1 < text.size() && text[i + 1] == '"')
                line.back() += text[++i];
            else if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                line.emplace_back();
            else
                line.back() += c;
        }
        sheet.push_back(line);
    }
    return sheet;
}

bool haveSsconvert() {
    return std::system("command -v ssconvert >/dev/null 2>&1") == 0;
}

// Every sheet of the workbook as the spreadsheet program computes it:
// `raw` the values, `shown` the texts its number formats give.
struct ReadBack {
    std::map<std::string, Sheet> raw, shown;
};

ReadBack convert(const fs::path& workbook) {
    const fs::path folder = workbook.parent_path();
    const std::string stem = workbook.stem().string();
    const std::string raw = (folder / (stem + "_raw_%s.csv")).string();
    const std::string shown = (folder / (stem + "_shown_%s.csv")).string();
    const std::string in = workbook.string();
    EXPECT_EQ(
        std::system(("ssconvert --recalc -S '" + in + "' '" + raw + "' >/dev/null 2>&1").c_str()),
        0);
    EXPECT_EQ(
        std::system(("ssconvert --recalc -T Gnumeric_stf:stf_assistant -O format=preserve -S '" +
                     in + "' '" + shown + "' >/dev/null 2>&1")
                        .c_str()),
        0);
    ReadBack back;
    for (const char* name : {"Loan", "Schedule", "Years"}) {
        back.raw[name] = readCsv(folder / (stem + "_raw_" + name + ".csv"));
        back.shown[name] = readCsv(folder / (stem + "_shown_" + name + ".csv"));
    }
    return back;
}

// Whole cents of a money value and of a number the spreadsheet printed.
long long cents(Money value) {
    return std::llround(MoneyToFloat(value) * 100.0);
}
long long cents(double value) {
    return std::llround(value * 100.0);
}
long long cents(const std::string& text) {
    return std::llround(std::stod(text) * 100.0);
}

// The value beside a label of the Loan sheet.
std::string valueOf(const Sheet& loan, const std::string& label) {
    for (const Line& line : loan)
        if (line.size() >= 2 && line[0] == label)
            return line[1];
    ADD_FAILURE() << "no line " << label;
    return "0";
}

struct WorkbookCase {
    const char* name;
    std::uint8_t method; // AmortizingMethodCaptions
    std::uint8_t pointsHow;
    int yearEnding;
    const char* datePicture;
};

// A 30-year monthly loan with points and an odd first period (17 January to
// 1 March), under several methods, ways of paying the points and fiscal
// years.
TEST(AmortWorkbook, RecalculatesToTheProgramsTotalsRowsAndYears) {
    if (!TbufSimpleAmort::WorkbookAvailable())
        GTEST_SKIP() << "built without libxlsxwriter";
    if (!haveSsconvert())
        GTEST_SKIP() << "ssconvert (gnumeric) is not installed: the workbook is not read back";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const WorkbookCase cases[] = {
        {"normal", 0, 2, 12, "mm/dd/yyyy"},
        {"canadian", 1, 3, 6, "dd.mm.yyyy"},
        {"rule78", 5, 1, 3, "yyyy-mm-dd"},
        {"fixed", 2, 2, 9, "mm/dd/yyyy"},
    };
    for (const WorkbookCase& c : cases) {
        SCOPED_TRACE(c.name);
        TbufSimpleAmort b;
        setLoan(b, 250000, 360, 6.5f, ymd(2024, 1, 17), ymd(2024, 3, 1));
        b.Record.Points = 1.5f;
        b.Settings.AmortMethod = static_cast<AmortizingMethod>(c.method);
        b.Settings.PointsHow = static_cast<PointsPaid>(c.pointsHow);
        b.Settings.YearEnding = c.yearEnding;
        b.DatePicture = c.datePicture;
        b.Calculate();
        ASSERT_EQ(b.Schedule.Rows.size(), 361u);

        const fs::path file = fs::path(dir.path().toStdString()) / (std::string(c.name) + ".xlsx");
        b.SaveWorkbook(file.string());
        const ReadBack back = convert(file);

        // The totals, recalculated, are the program's to the cent.
        const Sheet& loan = back.raw.at("Loan");
        EXPECT_EQ(cents(valueOf(loan, "Total Payments:")), cents(b.Schedule.Results.TotalPayments));
        EXPECT_EQ(cents(valueOf(loan, "Total Interest:")), cents(b.Schedule.Results.FinanceCharge));
        EXPECT_EQ(cents(valueOf(loan, "Total Principal:")),
                  cents(b.Schedule.Results.TotalPrincipal));
        EXPECT_EQ(cents(valueOf(loan, "Amount of Loan:")), 25000000);
        EXPECT_EQ(valueOf(back.shown.at("Loan"), "Origination Date:"),
                  DateText(b.Record.OrgDate, c.datePicture));
        EXPECT_EQ(valueOf(loan, "Amortizing Method:"),
                  std::string(AmortizingMethodCaptions[c.method]));

        // One line a row under the heading, each as the schedule holds it;
        // dates are dates, shown in the picture.
        const Sheet& rows = back.raw.at("Schedule");
        const Sheet& shownRows = back.shown.at("Schedule");
        ASSERT_EQ(rows.size(), b.Schedule.Rows.size() + 1);
        ASSERT_EQ(shownRows.size(), b.Schedule.Rows.size() + 1);
        EXPECT_EQ(rows[0], (Line{"#/Yr", "Date", "Payment", "Extra", "Interest", "Principal",
                                 "Balance", "Rate"}));
        for (std::size_t i = 0; i < b.Schedule.Rows.size(); ++i) {
            const TschFlexRow& row = b.Schedule.Rows[i];
            const Line& line = rows[i + 1];
            ASSERT_EQ(line.size(), 8u) << i;
            EXPECT_EQ(line[0], row.Label) << i;
            EXPECT_EQ(shownRows[i + 1][1], DateText(row.Date, c.datePicture)) << i;
            EXPECT_EQ(cents(line[2]), cents(row.Payment)) << i;
            EXPECT_EQ(cents(line[3]), 0) << i;
            EXPECT_EQ(cents(line[4]), cents(row.Interest)) << i;
            EXPECT_EQ(cents(line[5]), cents(row.Principal)) << i;
            EXPECT_EQ(cents(line[6]), cents(row.Balance)) << i;
            EXPECT_EQ(shownRows[i + 1][2], b.Session().Format().money(row.Payment)) << i;
        }
        EXPECT_EQ(cents(rows.back()[6]), 0);

        // The fiscal years and their running totals, as the year view sums them.
        const auto years = b.YearTotals();
        const Sheet& yearLines = back.raw.at("Years");
        ASSERT_EQ(yearLines.size(), years.size() + 1);
        for (std::size_t i = 0; i < years.size(); ++i) {
            const TYearTotals& y = years[i];
            const Line& line = yearLines[i + 1];
            ASSERT_EQ(line.size(), 7u) << i;
            EXPECT_EQ(line[0], std::to_string(y.year.label));
            EXPECT_EQ(cents(line[1]), cents(y.payments)) << y.year.label;
            EXPECT_EQ(cents(line[2]), cents(y.interest)) << y.year.label;
            EXPECT_EQ(cents(line[3]), cents(y.principal)) << y.year.label;
            EXPECT_EQ(cents(line[4]), cents(y.runningPayments)) << y.year.label;
            EXPECT_EQ(cents(line[5]), cents(y.runningInterest)) << y.year.label;
            EXPECT_EQ(cents(line[6]), cents(y.runningPrincipal)) << y.year.label;
        }
        EXPECT_EQ(cents(yearLines.back()[4]), cents(b.Schedule.Results.TotalPayments));
    }
}

// A schedule whose first fiscal year holds no row: that year's sums are
// zero and the running totals go on from the years before.
TEST(AmortWorkbook, AYearWithoutRowsHasZeroSums) {
    if (!TbufSimpleAmort::WorkbookAvailable())
        GTEST_SKIP() << "built without libxlsxwriter";
    if (!haveSsconvert())
        GTEST_SKIP() << "ssconvert (gnumeric) is not installed: the workbook is not read back";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TbufSimpleAmort b;
    // annual payments, the first more than a year after the origination
    setLoan(b, 10000, 5, 8.0f, ymd(2020, 11, 15), ymd(2022, 1, 1), 9, 10);
    b.Calculate();
    const auto years = b.YearTotals();
    ASSERT_GE(years.size(), 2u);
    ASSERT_LT(years[1].lastRow, years[1].firstRow) << "2021 holds a row";
    const fs::path file = fs::path(dir.path().toStdString()) / "annual.xlsx";
    b.SaveWorkbook(file.string());
    const ReadBack back = convert(file);
    const Sheet& yearLines = back.raw.at("Years");
    ASSERT_EQ(yearLines.size(), years.size() + 1);
    for (std::size_t i = 0; i < years.size(); ++i) {
        EXPECT_EQ(cents(yearLines[i + 1][1]), cents(years[i].payments)) << i;
        EXPECT_EQ(cents(yearLines[i + 1][4]), cents(years[i].runningPayments)) << i;
        EXPECT_EQ(cents(yearLines[i + 1][5]), cents(years[i].runningInterest)) << i;
    }
}

// A folder that does not exist, one the user may not write and a full disk:
// the error names the file and the reason, and the folder is as it was.
TEST(AmortWorkbook, AFailedWriteRaisesAndLeavesNoFile) {
    if (!TbufSimpleAmort::WorkbookAvailable())
        GTEST_SKIP() << "built without libxlsxwriter";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    TbufSimpleAmort b;
    setLoan(b, 250000, 360, 6.5f, ymd(2024, 1, 17), ymd(2024, 3, 1));
    b.Calculate();

    // The message of the error SaveWorkbook raises for `path`, or "" when
    // it wrote the file.
    auto failure = [&b](const fs::path& path) -> std::string {
        try {
            b.SaveWorkbook(path.string());
        } catch (const EQuorvantError& e) {
            return e.what();
        }
        return "";
    };
    auto contents = [](const fs::path& folder) {
        std::map<std::string, std::uintmax_t> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files[entry.path().filename().string()] = entry.file_size();
        return files;
    };

    const fs::path missing = root / "missing" / "loan.xlsx";
    EXPECT_EQ(failure(missing), "The workbook could not be saved to \"" + missing.string() +
                                    "\": No such file or directory");
    EXPECT_FALSE(fs::exists(missing.parent_path()));

    // the superuser may write anything: the writer runs as nobody then
    const fs::path locked = root / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    fs::permissions(root, fs::perms::others_exec, fs::perm_options::add);
    const fs::path lockedFile = locked / "loan.xlsx";
    const int status = test::runInChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 3;
        return failure(lockedFile) == "The workbook could not be saved to \"" +
                                          lockedFile.string() + "\": Permission denied"
                   ? 0
                   : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::is_empty(locked));
    fs::permissions(locked, fs::perms::owner_all);

    // An old workbook on a disk too full for the new one stays as it was.
    const fs::path full = root / "full";
    fs::create_directory(full);
    const fs::path old = full / "loan.xlsx";
    std::ofstream(old) << "old workbook";
    const int fullStatus = test::runInChild(
        [&] {
            const std::string message = failure(old);
            return message.rfind("The workbook could not be saved to \"" + old.string() + "\": ",
                                 0) == 0
                       ? 0
                       : 1;
        },
        4096);
    EXPECT_EQ(fullStatus, 0);
    EXPECT_EQ(contents(full), (std::map<std::string, std::uintmax_t>{{"loan.xlsx", 12}}));

    // Written, the folder holds the workbook and nothing else.
    const fs::path written = full / "new.xlsx";
    EXPECT_EQ(failure(written), "");
    EXPECT_EQ(contents(full).size(), 2u);
    std::ifstream in(written, std::ios::binary);
    std::string magic(2, '\0');
    in.read(magic.data(), 2);
    EXPECT_EQ(magic, "PK");
}

TEST(AmortWorkbook, NoScheduleNoWorkbook) {
    if (!TbufSimpleAmort::WorkbookAvailable())
        GTEST_SKIP() << "built without libxlsxwriter";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TbufSimpleAmort b;
    const std::string file = dir.filePath("empty.xlsx").toStdString();
    EXPECT_THROW(b.SaveWorkbook(file), EQuorvantError);
    EXPECT_FALSE(fs::exists(file));
}

} // namespace
} // namespace quorvant
