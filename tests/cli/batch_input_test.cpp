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
    const std::string path = testing::TempDir() + "hostile_batch.csv";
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
    EXPECT_EQ(b.lines[2], "10000,360,6,59.96,11585.6,payment,Monthly,Monthly,Arrears,Normal,");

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
    EXPECT_EQ(b.lines[1], "10000,360,6,59.96,11585.6,payment,Monthly,Monthly,Arrears,Normal,");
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
    EXPECT_EQ(b.lines[2], "10000,360,6,59.96,11585.6,payment,Monthly,Monthly,Arrears,Normal,");

    // an endless input: the header itself never ends
    const auto zero = run({"loan", "--batch", "/dev/zero"});
    EXPECT_EQ(zero.code, 2);
    EXPECT_NE(zero.err.find("not a CSV header line"), std::string::npos);
}
