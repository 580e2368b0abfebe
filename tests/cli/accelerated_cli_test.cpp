#include "cli_run.h"

#include <gtest/gtest.h>

using namespace quorvant::cli;
using namespace quorvant::cli::test;

// 10000 over 12 months at 12 % with 100 extra from period 1: the worked
// example of the equation, 11 periods and 661.86 - 596.37 = 65.49 saved (the
// settled regular and accelerated schedules, replayed in cents).
TEST(AcceleratedCommand, JsonResult) {
    auto r = run({"accelerated", "--amount", "10000", "--periods", "12", "--rate", "12", "--extra",
                  "100", "--start-period", "1", "--json"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "{\"amount\":10000,\"periods\":12,\"rate\":12,\"extra\":100,"
                     "\"start_period\":1,\"periods_to_pay_off\":11,\"interest_saved\":65.49,"
                     "\"payment_period\":\"Monthly\",\"compounding\":\"Monthly\","
                     "\"timing\":\"Arrears\",\"method\":\"Normal\"}\n");
}

TEST(AcceleratedCommand, TextIsTheClipboardText) {
    auto r = run({"accelerated", "--amount", "10000", "--periods", "12", "--rate", "12", "--extra",
                  "100", "--start-period", "1", "--method", "normal"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Accelerated Payment Calculator\r\n\r\n", 0), 0u) << r.out;
    // the start period stands in a column of 9, the other values in 16
    EXPECT_NE(r.out.find("Increase Starts at Period? (#):         1\r\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Periods To Pay Off:                    11\r\n"), std::string::npos);
    EXPECT_NE(r.out.find("Total Interest Saved:              $65.49\r\n"), std::string::npos);
}
