#include "cli_run.h"

#include <gtest/gtest.h>

using namespace quorvant::cli;
using namespace quorvant::cli::test;

// Simple interest on 1000 at 10 % for a year of 365 days: 100.00, an APY of
// 10 % and a daily rate of 10 / 365 = 0.027397 %.
TEST(InterestCommand, JsonResultFromDays) {
    auto r = run({"interest", "--amount", "1000", "--rate", "10", "--days", "365", "--start",
                  "2004-01-01", "--compounding", "Simple", "--basis", "Actual/365", "--json"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "{\"interest\":100,\"future_value\":1100,\"apy\":10,\"daily_rate\":0.02739726,"
                     "\"days\":365,\"start\":\"2004-01-01\",\"end\":\"2004-12-31\","
                     "\"amount\":1000,\"rate\":10,\"compounding\":\"Simple\","
                     "\"basis\":\"Actual/365\"}\n");
}

TEST(InterestCommand, DatesGiveTheDays) {
    // 1 January to 31 March 2004: 90 days; monthly compounding on Actual/360
    auto r = run({"interest", "--amount", "1000", "--rate", "12", "--start", "2004-01-01", "--end",
                  "2004-03-31"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Compound/Simple Interest Calculator\r\n\r\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("Number of Days? (#):" + std::string(29, ' ') + "90\r\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("03/31/2004\r\n"), std::string::npos) << r.out;
    // an end before the start: a negative term
    auto back = run({"interest", "--amount", "1000", "--rate", "12", "--start", "2004-03-31",
                     "--end", "2004-01-01", "--json"});
    EXPECT_EQ(back.code, 0) << back.err;
    EXPECT_NE(back.out.find("\"days\":-90,"), std::string::npos) << back.out;
}
