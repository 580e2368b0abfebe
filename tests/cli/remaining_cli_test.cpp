#include "cli_run.h"

#include <gtest/gtest.h>

using namespace quorvant::cli;
using namespace quorvant::cli::test;

// 10000 over 360 months at 6 %: the level payment 59.96; after the last
// payment the schedule has adjusted it so that nothing is left.
TEST(RemainingCommand, JsonResult) {
    auto r = run({"remaining", "--amount", "10000", "--periods", "360", "--rate", "6", "--after",
                  "360", "--json"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "{\"remaining_balance\":0,\"payment\":59.96,\"amount\":10000,\"periods\":360,"
                     "\"rate\":6,\"after\":360,\"payment_period\":\"Monthly\","
                     "\"compounding\":\"Monthly\",\"timing\":\"Arrears\",\"method\":\"Normal\"}\n");
}

TEST(RemainingCommand, TextIsTheClipboardText) {
    auto r = run({"remaining", "--amount", "10000", "--periods", "360", "--rate", "6", "--after",
                  "12", "--method", "canadian", "--payment-period", "Weekly"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Remaining Balance Calculator\r\n\r\n", 0), 0u) << r.out;
    // the Canadian method: monthly payments, semiannual compounding
    EXPECT_NE(r.out.find("Payment Period?:                  Monthly\r\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Compounding Period?:         Semiannually\r\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Balance AFTER Payment? (#):            12\r\n"), std::string::npos);
    EXPECT_NE(r.out.find("\r\nRemaining Balance:  "), std::string::npos);
    EXPECT_NE(r.out.find("\r\nPeriodic Payment:  "), std::string::npos);
}
