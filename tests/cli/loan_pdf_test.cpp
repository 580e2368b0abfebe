/*
 * Builds a PDF report by running the built program with Qt's offscreen platform, then reads the
 * file back with pdfinfo and pdftotext. The test checks the page count, each label and value, and
 * that the values end in one column. capture collects a shell command's standard output through
 * popen.
 */
#include "cli_run.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string capture(const std::string& command) {
    std::string out;
    // The unique_ptr deleter calls pclose on every return path; a failed popen yields an empty
    // string.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return out;
    std::array<char, 4096> buf;
    // fread returns 0 at end of output or on error, which ends the loop.
    while (auto n = fread(buf.data(), 1, buf.size(), pipe.get()))
        out.append(buf.data(), n);
    return out;
}

} // namespace

// The PDF report is the Loan calculator's printed report: the title and nine
// label/value lines in two columns, values right-aligned, the rate with 4 decimals.
TEST(LoanCommand, PdfReport) {
    // Without the poppler tools the text cannot be extracted, so the test is skipped rather than
    // failed.
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::string pdf = quorvant::cli::test::tempPath("loan_report.pdf");
    const std::string run = std::string("QT_QPA_PLATFORM=offscreen ") + QUORVANT_CLI_PATH +
                            " loan --amount 10000 --periods 360 --rate 6 --payment 0 --pdf " + pdf +
                            " >/dev/null";
    ASSERT_EQ(std::system(run.c_str()), 0);
    const std::string info = capture("pdfinfo " + pdf);
    const auto pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // Adding 6 skips the "Pages:" label itself; atoi skips the spaces before the count.
    EXPECT_EQ(std::atoi(info.c_str() + pages + 6), 1);
    const std::string text = capture("pdftotext -layout " + pdf + " -");
    std::remove(pdf.c_str());
    EXPECT_NE(text.find("Loan Calculator"), std::string::npos) << text;
    const char* lines[] = {"Amount of Loan?:",
                           "$10,000.00",
                           "Total Periods? (#):",
                           "360",
                           "Annual Rate? (%):",
                           "6.0000",
                           "Periodic Payment?:",
                           "$59.96",
                           "Payment Period?:",
                           "Monthly",
                           "Compounding Period?:",
                           "Payment Method?:",
                           "Arrears",
                           "Amortizing Method?:",
                           "Normal",
                           "Interest For Term:",
                           "$11,580.73"};
    for (const char* l : lines)
        EXPECT_NE(text.find(l), std::string::npos) << l;
    // values right-aligned: the amount, the periods and the interest end in one column
    auto endOf = [&](const std::string& value) {
        // Only the first occurrence of a value is measured.
        const auto at = text.find(value);
        // When no newline comes before the match, rfind gives npos and adding 1 wraps to 0, the
        // start of the text.
        const auto lineStart = text.rfind('\n', at) + 1;
        // The column just past the value: for the line "  $59.96" this is 2 + 6 = 8.
        return at + value.size() - lineStart;
    };
    EXPECT_EQ(endOf("$10,000.00"), endOf("$11,580.73"));
    EXPECT_EQ(endOf("$10,000.00"), endOf("6.0000"));
    EXPECT_EQ(endOf("$10,000.00"), endOf("$59.96"));
    // labels start in one column left of the values
    EXPECT_LT(endOf("Amount of Loan?:"), endOf("$10,000.00") - 10);
}
