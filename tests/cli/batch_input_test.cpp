// The batch reader against input a careless or hostile file brings.
#include "cli_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace quorvant::cli::test;

namespace {

const char* const header = "amount,periods,rate,payment,payment_period,compounding,timing,method";

// Runs a batch file of `content`; returns the run and its output lines.
struct BatchRun {
    quorvant::cli::test::Run run;
    std::vector<std::string> lines;
};

BatchRun batch(const std::string& content) {
    const std::string path = tempPath("hostile_batch.csv");
    {
        std::ofstream f(path, std::ios::binary);
        f << content;
    }
    BatchRun b{run({"loan", "--batch", path}), {}};
    std::remove(path.c_str());
    std::istringstream in(b.run.out);
    for (std::string line; std::getline(in, line);)
        b.lines.push_back(line);
    return b;
}

std::string errorOf(const std::string& line) {
    return line.substr(line.rfind(',') + 1);
}

} // namespace

TEST(LoanBatchInput, RowsThatCannotBeTrusted) {
    // an amount written with thousands separators: more fields than the header
    const auto b = batch("amount,periods,rate,payment\n"
                         "1,500,000,360,6.5,0\n"
                         "10000,360,6,0\n");
    ASSERT_EQ(b.run.code, 0) << b.run.err;
    ASSERT_EQ(b.lines.size(), 3u);
    EXPECT_EQ(errorOf(b.lines[1]), "line 2: 6 fields where the header has 4");
    EXPECT_EQ(b.lines[1].substr(0, 10), ",,,,,,,,,,");
    EXPECT_EQ(b.lines[2], "10000,360,6,59.96,11580.73,payment,Monthly,Monthly,Arrears,Normal,");

    // a long bad value is echoed in part only
    const auto c = batch(std::string(header) + "\nx" + std::string(300, '7') + ",360,6,0,,,,\n");
    ASSERT_EQ(c.lines.size(), 2u);
    EXPECT_LT(c.lines[1].size(), 300u);
    EXPECT_NE(c.lines[1].find("x777"), std::string::npos);
    EXPECT_NE(c.lines[1].find("..."), std::string::npos);
}

TEST(LoanBatchInput, ByteOrderMarkBeforeTheHeaderIsSkipped) {
    const auto b = batch("\xEF\xBB\xBF" + std::string(header) +
                         "\r\n10000,360,6,0,Monthly,Monthly,Arrears,Normal\r\n");
    ASSERT_EQ(b.run.code, 0) << b.run.err;
    ASSERT_EQ(b.lines.size(), 2u);
    EXPECT_EQ(b.lines[1], "10000,360,6,59.96,11580.73,payment,Monthly,Monthly,Arrears,Normal,");
}

TEST(LoanBatchInput, UnclosedQuoteNamesTheLineItOpenedOn) {
    const auto b = batch(std::string(header) + "\n10000,360,6,0,Monthly,Monthly,Arrears,Normal\n"
                                               "10000,360,6,0,\"Monthly,Monthly,Arrears,Normal\n"
                                               "10000,360,6,0,Monthly,Monthly,Arrears,Normal\n");
    ASSERT_EQ(b.run.code, 0) << b.run.err;
    ASSERT_EQ(b.lines.size(), 3u);
    EXPECT_EQ(errorOf(b.lines[2]), "line 3: a quote opened here is never closed");
}

TEST(LoanBatchInput, RecordWithoutEndIsCappedAndSkipped) {
    // 100 KB without a line break, then a good case
    const auto b = batch(std::string(header) + "\n" + std::string(100 * 1024, '1') +
                         "\n10000,360,6,0,Monthly,Monthly,Arrears,Normal\n");
    ASSERT_EQ(b.run.code, 0) << b.run.err;
    ASSERT_EQ(b.lines.size(), 3u);
    EXPECT_EQ(errorOf(b.lines[1]), "line 2: the record is longer than 65536 bytes");
    EXPECT_EQ(b.lines[2], "10000,360,6,59.96,11580.73,payment,Monthly,Monthly,Arrears,Normal,");

    // an endless input: the header itself never ends
    const auto zero = run({"loan", "--batch", "/dev/zero"});
    EXPECT_EQ(zero.code, 2);
    EXPECT_NE(zero.err.find("not a CSV header line"), std::string::npos);
}

TEST(LoanBatchInput, EveryWritingOfANumberGivesTheSameCase) {
    // plain decimals are read by a shortcut, the other forms by the general
    // number reader: all of them are the same loan
    std::string content = "amount,periods,rate,payment\n";
    for (const char* amount : {"10000", "10000.0", "1e4", "+10000", "010000", "10000.000000",
                               "100000000e-4", "10000.0000000000000"})
        content += std::string(amount) + ",360,6.5,0\n";
    content += "12345.67,360,6.5,0\n123456.7,360,6.5,0\n0.1,3,0.3,0\n";
    const auto b = batch(content);
    ASSERT_EQ(b.run.code, 0) << b.run.err;
    ASSERT_EQ(b.lines.size(), 12u);
    // 10,000 at 6.5 % over 360 months: 63.21 a month (closed-form annuity)
    for (std::size_t i = 1; i <= 8; ++i)
        EXPECT_EQ(b.lines[i].substr(0, 21), "10000,360,6.5,63.21,1") << b.lines[i];
    EXPECT_EQ(b.lines[9].substr(0, 19), "12345.67,360,6.5,78") << b.lines[9];
    EXPECT_EQ(b.lines[10].substr(0, 21), "123456.7,360,6.5,780.") << b.lines[10];
    EXPECT_EQ(b.lines[11].substr(0, 13), "0.1,3,0.3,0.0") << b.lines[11];
}
