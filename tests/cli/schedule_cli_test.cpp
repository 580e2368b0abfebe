#include "cli_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace quorvant::cli::test;

namespace {

const std::vector<std::string> mortgage{
    "schedule", "--amount",      "100000",     "--periods",       "360",       "--rate",
    "6",        "--origination", "2004-02-01", "--first-payment", "2004-03-01"};

std::vector<std::string> with(std::vector<std::string> args, std::vector<std::string> more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::string temp(const char* name) {
    return tempPath(name);
}

} // namespace

TEST(ScheduleCommand, TextIsTheClipboardText) {
    const auto r = run(mortgage);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Basic Amortization Schedule\r\n\r\n", 0), 0u);
    // 100000 at 0.5 % a month over 360 months: 599.55 (closed form)
    EXPECT_NE(r.out.find("Periodic Payment?:                    $599.55\r\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("360/30\t02/01/2034\t"), std::string::npos);
}

TEST(ScheduleCommand, CsvHasTheSixColumnsAndRowZeroFirst) {
    const auto r = run(with(mortgage, {"--format", "csv"}));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("row,date,payment,interest,principal,balance\n"
                          "0,2004-02-01,0.00,0.00,0.00,100000.00\n"
                          "1,2004-03-01,599.55,500.00,99.55,99900.45\n",
                          0),
              0u)
        << r.out.substr(0, 200);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 362);
}

TEST(ScheduleCommand, JsonCarriesTotalsRowsAndFiscalYears) {
    const auto r = run(with(mortgage, {"--format", "json", "--year-ending", "6"}));
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string& j = r.out;
    EXPECT_EQ(j.rfind("{\"payment\":599.55,\"final_payment\":", 0), 0u) << j.substr(0, 200);
    EXPECT_NE(j.find("\"total_principal\":100000,"), std::string::npos);
    EXPECT_NE(j.find("\"rows\":[{\"row\":0,\"date\":\"2004-02-01\",\"payment\":0,\"interest\":0,"
                     "\"principal\":0,\"balance\":100000},{\"row\":1,"),
              std::string::npos);
    // Fiscal years ending June: Feb-Jun 2004 is the year 2004, the last
    // payment (February 2034) falls in the year ending June 2034.
    EXPECT_NE(j.find("\"years\":[{\"year\":2004,"), std::string::npos);
    EXPECT_NE(j.find("{\"year\":2034,"), std::string::npos);
    EXPECT_EQ(j.find("{\"year\":2035,"), std::string::npos);
}

TEST(ScheduleCommand, SaveThenLoadGivesIdenticalJson) {
    const std::string file = temp("schedule_cli.amo");
    const auto saved =
        run(with(mortgage, {"--format", "json", "--save", file, "--method", "canadian", "--points",
                            "1.5", "--points-how", "amortized"}));
    ASSERT_EQ(saved.code, 0) << saved.err;
    const auto loaded = run({"schedule", "--load", file, "--format", "json"});
    ASSERT_EQ(loaded.code, 0) << loaded.err;
    EXPECT_EQ(loaded.out, saved.out);
    const auto text = run({"schedule", "--load", file});
    EXPECT_NE(text.out.find("Canadian"), std::string::npos);
    std::remove(file.c_str());
}

TEST(ScheduleCommand, UsageErrors) {
    const std::vector<std::vector<std::string>> cases{
        {"schedule"},
        {"schedule", "--amount", "1000", "--periods", "12", "--rate", "5"},
        with(mortgage, {"--format", "xml"}),
        with(mortgage, {"--method", "Sideways"}),
        with(mortgage, {"--year-ending", "13"}),
        {"schedule", "--amount", "1000", "--periods", "12", "--rate", "5", "--origination",
         "2004-02-30", "--first-payment", "2004-03-01"},
        {"schedule", "--load", "x.amo", "--amount", "5"},
        {"schedule", "--load", "x.amo", "--save", "y.amo"},
    };
    for (const auto& args : cases) {
        const auto r = run(args);
        EXPECT_EQ(r.code, 2) << args.size() << " " << r.err;
        EXPECT_FALSE(r.err.empty());
    }
}

TEST(ScheduleCommand, CalculationAndFileErrorsAreNumbered) {
    // First payment before the origination: schedule error 218.
    const auto r =
        run({"schedule", "--amount", "1000", "--periods", "12", "--rate", "5", "--origination",
             "2004-03-01", "--first-payment", "2004-02-01", "--format", "json"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out.rfind("{\"error\":{\"code\":218,", 0), 0u) << r.out;

    const std::string file = temp("not_a_schedule.amo");
    std::ofstream(file) << "hello";
    const auto bad = run({"schedule", "--load", file, "--json"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.out.rfind("{\"error\":{\"code\":412,", 0), 0u) << bad.out;
    std::remove(file.c_str());
}

// The PDF is the printed report: a summary page, then the schedule pages with
// their fiscal-year totals.
TEST(ScheduleCommand, PdfWritesTheReport) {
    const std::string pdf = temp("schedule_report.pdf");
    std::string command = std::string("QT_QPA_PLATFORM=offscreen ") + QUORVANT_CLI_PATH;
    for (std::size_t i = 0; i < mortgage.size(); ++i)
        command += " " + mortgage[i];
    command += " --pdf " + pdf + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
        std::remove(pdf.c_str());
        GTEST_SKIP() << "the report's text is not checked: pdftotext (poppler-utils) is not "
                        "installed";
    }
    {
        const std::string txt = pdf + ".txt";
        ASSERT_EQ(std::system(("pdftotext -layout " + pdf + " " + txt).c_str()), 0);
        std::ifstream t(txt);
        const std::string text((std::istreambuf_iterator<char>(t)),
                               std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("Amount of Loan:"), std::string::npos);
        EXPECT_NE(text.find("Annual Totals:"), std::string::npos);
        EXPECT_NE(text.find("02/01/2034"), std::string::npos);
        std::remove(txt.c_str());
    }
    std::remove(pdf.c_str());
}
