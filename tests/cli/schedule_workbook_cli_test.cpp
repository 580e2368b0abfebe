// schedule --format xlsx: the workbook goes to the --output file, which no
// other format takes.
#include "cli_run.h"

#include "calculators/buf_simple_amort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

using namespace quorvant::cli::test;

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> mortgage{
    "schedule",      "--amount",   "250000",          "--periods",  "360",      "--rate", "6.5",
    "--origination", "2024-01-17", "--first-payment", "2024-03-01", "--points", "1.5"};

std::vector<std::string> with(std::vector<std::string> args, std::vector<std::string> more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

} // namespace

TEST(ScheduleWorkbook, OutputOnlyWithXlsxAndXlsxOnlyWithOutput) {
    const std::string file = tempPath("refused.xlsx");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {with(mortgage, {"--format", "xlsx"}), quorvant::TbufSimpleAmort::WorkbookAvailable()
                                                   ? "--format xlsx needs --output FILE"
                                                   : "xlsx export is not available in this build"},
        {with(mortgage, {"--output", file}), "--output is for --format xlsx only"},
        {with(mortgage, {"--format", "csv", "--output", file}),
         "--output is for --format xlsx only"},
        {with(mortgage, {"--json", "--output", file}), "--output is for --format xlsx only"},
        {{"schedule", "--batch", file, "--output", file}, "--output cannot be used with --batch"},
        {with(mortgage, {"--format", "xls", "--output", file}),
         "--format: 'xls' is not text, csv, json or xlsx"},
    };
    for (const Case& c : cases) {
        const auto r = run(c.args);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_EQ(r.err, std::string("quorvant-cli schedule: ") + c.message + "\n");
        EXPECT_FALSE(fs::exists(file)) << c.message;
    }
}

TEST(ScheduleWorkbook, WritesTheWorkbookAndPrintsNothing) {
    const std::string file = tempPath("schedule.xlsx");
    const auto r = run(with(mortgage, {"--format", "xlsx", "--output", file}));
    if (!quorvant::TbufSimpleAmort::WorkbookAvailable()) {
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, "quorvant-cli schedule: xlsx export is not available in this build\n");
        EXPECT_FALSE(fs::exists(file));
        return;
    }
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(fileContents(file).substr(0, 2), "PK");

    // a saved schedule exports as it was saved
    const std::string saved = tempPath("schedule_workbook.amo");
    ASSERT_EQ(run(with(mortgage, {"--save", saved})).code, 0);
    const std::string loaded = tempPath("loaded.xlsx");
    const auto l = run({"schedule", "--load", saved, "--format", "xlsx", "--output", loaded});
    EXPECT_EQ(l.code, 0) << l.err;
    EXPECT_EQ(fileContents(loaded).substr(0, 2), "PK");
    std::remove(file.c_str());
    std::remove(saved.c_str());
    std::remove(loaded.c_str());
}

TEST(ScheduleWorkbook, AFolderThatDoesNotExistIsAnError) {
    if (!quorvant::TbufSimpleAmort::WorkbookAvailable())
        GTEST_SKIP() << "built without libxlsxwriter";
    const std::string file = tempPath("no_such_folder") + "/schedule.xlsx";
    const auto r = run(with(mortgage, {"--format", "xlsx", "--output", file}));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err,
              "The workbook could not be saved to \"" + file + "\": No such file or directory\n");
    EXPECT_EQ(r.out, "");
}

namespace {

using Fields = std::map<std::string, std::string>;

// The members of the flat JSON objects of the array `name` (the rows, the
// years, the changes), each as its text.
std::vector<Fields> objectsOf(const std::string& json, const std::string& name) {
    const std::size_t at = json.find("\"" + name + "\":[");
    if (at == std::string::npos)
        return {};
    const std::size_t end = json.find(']', at);
    const std::string list = json.substr(at, end - at);
    std::vector<Fields> objects;
    static const std::regex object(R"(\{[^{}]*\})");
    static const std::regex member(R"re("(\w+)":("[^"]*"|[^,}]+))re");
    for (std::sregex_iterator o(list.begin(), list.end(), object), none; o != none; ++o) {
        Fields fields;
        const std::string text = o->str();
        for (std::sregex_iterator m(text.begin(), text.end(), member); m != none; ++m)
            fields[(*m)[1]] = (*m)[2];
        objects.push_back(fields);
    }
    return objects;
}

// A top-level member's text (the first of its name).
std::string memberOf(const std::string& json, const std::string& name) {
    const std::regex member("\"" + name + R"re(":("[^"]*"|[^,}\]]+))re");
    std::smatch m;
    return std::regex_search(json, m, member) ? m[1].str() : std::string("null");
}

// Whole cents of a number's text ("" and "null" are none, 0).
long long centsOf(const std::string& text) {
    return text.empty() || text == "null" ? 0 : std::llround(std::stod(text) * 100.0);
}

using Sheet = std::vector<std::vector<std::string>>;

// The lines of a CSV file as ssconvert writes them: fields split at commas
// outside quotes, quotes removed.
Sheet readCsv(const std::filesystem::path& path) {
    std::ifstream in(path);
    Sheet sheet;
    std::string text;
    while (std::getline(in, text)) {
        std::vector<std::string> line(1);
        bool quoted = false;
        for (const char c : text) {
            if (c == '"')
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

// The members of the flat JSON object `name` ("baseline").
Fields objectOf(const std::string& json, const std::string& name) {
    const std::size_t at = json.find("\"" + name + "\":{");
    if (at == std::string::npos)
        return {};
    const std::string object = json.substr(at + name.size() + 3);
    auto list = objectsOf("\"list\":[" + object.substr(0, object.find('}') + 1) + "]", "list");
    return list.empty() ? Fields{} : list[0];
}

// The index of the first line of the sheet whose first field is `first`
// (and second `second`, when given).
std::size_t lineOf(const Sheet& sheet, const std::string& first, const std::string& second = {}) {
    for (std::size_t i = 0; i < sheet.size(); ++i)
        if (!sheet[i].empty() && sheet[i][0] == first &&
            (second.empty() || (sheet[i].size() > 1 && sheet[i][1] == second)))
            return i;
    ADD_FAILURE() << "no line " << first << " " << second;
    return sheet.size();
}

// The value (column `column`) beside a label of the Loan sheet.
std::string besideLabel(const Sheet& loan, const std::string& label, std::size_t column = 1) {
    for (const auto& line : loan)
        if (!line.empty() && line[0] == label)
            return line.size() > column ? line[column] : std::string();
    ADD_FAILURE() << "no line " << label;
    return "";
}

} // namespace

// The workbook, recalculated by a spreadsheet program (ssconvert --recalc),
// is the JSON of the same schedule cell by cell: every row's payment, extra,
// interest, principal and balance (Payment + Extra = Interest + Principal),
// every fiscal year's sums and running sums, the totals, the disclosure and
// the schedule without the changes, for schedules with every kind of
// change, points and fees. 10,000 over 12 months at 6 % with a lump sum of
// 1,000 pays 10,293.32 in all, not 9,293.32.
TEST(ScheduleWorkbook, RecalculatedCellsAreTheJsonFigures) {
    if (!quorvant::TbufSimpleAmort::WorkbookAvailable())
        GTEST_SKIP() << "built without libxlsxwriter";
    if (std::system("command -v ssconvert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ssconvert (gnumeric) is not installed: the workbook is not recalculated";
    const std::vector<std::string> small{
        "schedule", "--amount",      "10000",      "--periods",       "12",        "--rate",
        "6",        "--origination", "2026-01-01", "--first-payment", "2026-02-01"};
    const std::vector<std::vector<std::string>> cases = {
        with(small, {"--lump", "1000@2026-06-01"}),
        with(mortgage, {"--extra", "200@1", "--lump", "10000@2030-06-01", "--fees", "1200"}),
        with(mortgage,
             {"--extra", "250@2027-01-01/2/2030-12-31", "--rate-change", "7.5@2029-01-01",
              "--payment-change", "2000@2031-01-01", "--fees", "800", "--year-ending", "6"}),
        with(mortgage, {"--rate-change", "5.25@2028-03-01:reamortize", "--lump", "5000@2026-01-01",
                        "--extra-lowers-payment", "--points-how", "With Origination"}),
        with(mortgage, {"--method", "Fixed Principal", "--extra", "100@13/3", "--rate-change",
                        "8@2027-05-01", "--payment-change", "800@2030-01-01"}),
        with({"schedule", "--amount", "250000", "--periods", "120", "--rate", "6.5",
              "--origination", "2024-01-17", "--first-payment", "2024-03-01", "--points", "1.5",
              "--method", "Interest Only", "--lump", "25000@2028-01-01", "--rate-change",
              "7@2029-01-01"},
             {}),
        with(mortgage, {"--method", "Canadian", "--compounding", "Semiannually", "--extra", "50@1",
                        "--lump", "3000@2026-12-15"}),
    };
    int index = 0;
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::Message() << "case " << index);
        const auto json = run(with(args, {"--format", "json"}));
        ASSERT_EQ(json.code, 0) << json.err;
        const std::string file = tempPath("recalc" + std::to_string(index++) + ".xlsx");
        const auto written = run(with(args, {"--format", "xlsx", "--output", file}));
        ASSERT_EQ(written.code, 0) << written.err;
        const std::string sheets = file + "_%s.csv";
        ASSERT_EQ(
            std::system(
                ("ssconvert --recalc -S '" + file + "' '" + sheets + "' >/dev/null 2>&1").c_str()),
            0);
        const Sheet loan = readCsv(file + "_Loan.csv");
        const Sheet schedule = readCsv(file + "_Schedule.csv");
        const Sheet years = readCsv(file + "_Years.csv");

        const auto rows = objectsOf(json.out, "rows");
        ASSERT_EQ(schedule.size(), rows.size() + 1);
        EXPECT_EQ(schedule[0],
                  (std::vector<std::string>{"#/Yr", "Date", "Payment", "Extra", "Interest",
                                            "Principal", "Balance", "Rate"}));
        long long extra = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& line = schedule[i + 1];
            ASSERT_GE(line.size(), 7u) << i;
            Fields row = rows[i];
            EXPECT_EQ(centsOf(line[2]), centsOf(row["payment"])) << i;
            EXPECT_EQ(centsOf(line[3]), centsOf(row["extra"])) << i;
            EXPECT_EQ(centsOf(line[4]), centsOf(row["interest"])) << i;
            EXPECT_EQ(centsOf(line[5]), centsOf(row["principal"])) << i;
            EXPECT_EQ(centsOf(line[6]), centsOf(row["balance"])) << i;
            EXPECT_EQ(centsOf(line[2]) + centsOf(line[3]), centsOf(line[4]) + centsOf(line[5]))
                << i;
            extra += centsOf(row["extra"]);
        }

        const auto yearList = objectsOf(json.out, "years");
        ASSERT_EQ(years.size(), yearList.size() + 1);
        long long payments = 0, interest = 0, principal = 0;
        for (std::size_t i = 0; i < yearList.size(); ++i) {
            const auto& line = years[i + 1];
            ASSERT_EQ(line.size(), 7u) << i;
            Fields y = yearList[i];
            EXPECT_EQ(line[0], y["year"]);
            EXPECT_EQ(centsOf(line[1]), centsOf(y["payments"])) << y["year"];
            EXPECT_EQ(centsOf(line[2]), centsOf(y["interest"])) << y["year"];
            EXPECT_EQ(centsOf(line[3]), centsOf(y["principal"])) << y["year"];
            payments += centsOf(y["payments"]);
            interest += centsOf(y["interest"]);
            principal += centsOf(y["principal"]);
            EXPECT_EQ(centsOf(line[4]), payments) << y["year"];
            EXPECT_EQ(centsOf(line[5]), interest) << y["year"];
            EXPECT_EQ(centsOf(line[6]), principal) << y["year"];
        }

        EXPECT_EQ(centsOf(besideLabel(loan, "Total Payments:")),
                  centsOf(memberOf(json.out, "total_payments")));
        EXPECT_EQ(centsOf(besideLabel(loan, "Total Payments:")), payments);
        EXPECT_EQ(centsOf(besideLabel(loan, "Total Extra Principal:")), extra);
        EXPECT_EQ(centsOf(besideLabel(loan, "Total Interest:")),
                  centsOf(memberOf(json.out, "total_interest")));
        EXPECT_EQ(centsOf(besideLabel(loan, "Total Principal:")),
                  centsOf(memberOf(json.out, "total_principal")));
        EXPECT_EQ(centsOf(besideLabel(loan, "Periodic Payment:")),
                  centsOf(memberOf(json.out, "payment")));
        // the disclosure
        EXPECT_NEAR(std::stod(besideLabel(loan, "Annual Percentage Rate:")),
                    std::stod(memberOf(json.out, "apr")), 5e-5);
        EXPECT_EQ(centsOf(besideLabel(loan, "Finance Charge:")),
                  centsOf(memberOf(json.out, "finance_charge")));
        EXPECT_EQ(centsOf(besideLabel(loan, "Amount Financed:")),
                  centsOf(memberOf(json.out, "amount_financed")));
        EXPECT_EQ(centsOf(besideLabel(loan, "Total of Payments:")),
                  centsOf(memberOf(json.out, "total_of_payments")));
        // the changes, one line each, and the schedule without them
        const auto changes = objectsOf(json.out, "changes");
        const std::size_t listed = lineOf(loan, "Schedule Changes:");
        ASSERT_LT(listed + changes.size(), loan.size());
        for (std::size_t i = 0; i < changes.size(); ++i)
            EXPECT_EQ(loan[listed + 1 + i][0].rfind("  " + std::to_string(i + 1) + ". ", 0), 0u)
                << loan[listed + 1 + i][0];
        Fields baseline = objectOf(json.out, "baseline");
        const std::size_t compared = lineOf(loan, "", "Without Changes");
        const Sheet table(loan.begin() + static_cast<std::ptrdiff_t>(compared), loan.end());
        EXPECT_EQ(besideLabel(table, "Number of Payments:", 1), baseline["payments"]);
        EXPECT_EQ(besideLabel(table, "Number of Payments:", 2), memberOf(json.out, "payments"));
        EXPECT_EQ(centsOf(besideLabel(table, "Paid, Closing Included:", 1)),
                  centsOf(baseline["total_payments"]));
        EXPECT_EQ(centsOf(besideLabel(table, "Paid, Closing Included:", 2)),
                  centsOf(memberOf(json.out, "total_payments")));
        EXPECT_EQ(centsOf(besideLabel(table, "Total Interest:", 1)),
                  centsOf(baseline["total_interest"]));
        EXPECT_EQ(centsOf(besideLabel(table, "Total Interest:", 2)),
                  centsOf(memberOf(json.out, "total_interest")));
        EXPECT_EQ(centsOf(besideLabel(table, "Interest Saved:", 2)),
                  centsOf(memberOf(json.out, "interest_saved")));
        EXPECT_EQ(besideLabel(table, "Payments Saved:", 2), memberOf(json.out, "payments_saved"));
        for (const char* sheet : {"Loan", "Schedule", "Years"})
            std::remove((file + "_" + sheet + ".csv").c_str());
        std::remove(file.c_str());
    }
}
