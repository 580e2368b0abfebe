#include "cli_run.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string capture(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return out;
    std::array<char, 4096> buf;
    while (auto n = fread(buf.data(), 1, buf.size(), pipe.get()))
        out.append(buf.data(), n);
    return out;
}

// Where a value ends in its line of the PDF's text laid out as printed.
std::size_t endOf(const std::string& text, const std::string& value) {
    const auto at = text.find(value);
    const auto lineStart = text.rfind('\n', at) + 1;
    return at + value.size() - lineStart;
}

} // namespace

// Each calculator's printed report as a PDF: one page with its title and its
// label/value lines in two columns, values right-aligned, the rate with 4
// decimals (the clipboard shows 2).
TEST(CalculatorCommands, PdfReports) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const struct {
        const char* args;
        const char* title;
        std::vector<std::string> lines;
        std::vector<std::string> aligned; // values that end in one column
    } cases[] = {
        {"loan --amount 10000 --periods 360 --rate 6 --payment 0",
         "Loan Calculator",
         {"Amount of Loan?:", "$10,000.00", "Total Periods? (#):", "360",
          "Annual Rate? (%):", "6.0000", "Periodic Payment?:", "$59.96",
          "Payment Period?:", "Monthly", "Compounding Period?:", "Payment Method?:", "Arrears",
          "Amortizing Method?:", "Normal", "Interest For Term:", "$11,580.73"},
         {"$10,000.00", "$11,580.73", "6.0000", "$59.96"}},
        {"accelerated --amount 10000 --periods 12 --rate 12 --extra 100 --start-period 1",
         "Accelerated Payment Calculator",
         {"12.0000"},
         {}},
        {"balloon --amount 100000 --rate 6 --due-period 60 --payment 599.55 --balloon 0",
         "Balloon Payment Calculator",
         {"6.0000"},
         {}},
        {"remaining --amount 10000 --periods 360 --rate 6 --after 12",
         "Remaining Balance Calculator",
         {"$59.96"},
         {}},
        {"interest --amount 1000 --rate 10 --days 365 --start 2004-01-01 --compounding Simple "
         "--basis Actual/365",
         "Compound/Simple Interest Calculator",
         {"0.027397"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string pdf = quorvant::cli::test::tempPath("calculator_report.pdf");
        const std::string run = std::string("QT_QPA_PLATFORM=offscreen ") + QUORVANT_CLI_PATH +
                                " " + c.args + " --pdf " + pdf + " >/dev/null";
        ASSERT_EQ(std::system(run.c_str()), 0);
        const std::string info = capture("pdfinfo " + pdf);
        const auto pages = info.find("Pages:");
        ASSERT_NE(pages, std::string::npos) << info;
        EXPECT_EQ(std::atoi(info.c_str() + pages + 6), 1);
        const std::string text = capture("pdftotext -layout " + pdf + " -");
        std::remove(pdf.c_str());
        EXPECT_NE(text.find(c.title), std::string::npos) << text;
        for (const auto& line : c.lines)
            EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
        for (const auto& value : c.aligned)
            EXPECT_EQ(endOf(text, value), endOf(text, c.aligned.front())) << value;
        // labels start in one column left of the values
        if (!c.aligned.empty()) {
            EXPECT_LT(endOf(text, c.lines.front()), endOf(text, c.aligned.front()) - 10);
        }
    }
}
