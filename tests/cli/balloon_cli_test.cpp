#include "cli_run.h"

#include <gtest/gtest.h>

using namespace quorvant::cli;
using namespace quorvant::cli::test;

// 1000 at 12 % a year, 100 a month, balloon due with payment 3: interest 10.00,
// 9.10, 8.19 on balances 1000, 910, 819.10; the balloon is 819.10 + 8.19 = 827.29
// and the interest of periods 1 to 3 is 27.29 (amortized by hand).
TEST(BalloonCommand, JsonBalloonSolve) {
    auto r = run({"balloon", "--amount", "1000", "--rate", "12", "--due-period", "3", "--payment",
                  "100", "--balloon", "0", "--json"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "{\"amount\":1000,\"rate\":12,\"due_period\":3,\"payment\":100,"
                     "\"balloon\":827.29,\"total_interest\":27.29,\"solved_for\":\"balloon\","
                     "\"payment_period\":\"Monthly\",\"compounding\":\"Monthly\","
                     "\"timing\":\"Arrears\"}\n");
}

TEST(BalloonCommand, TextIsTheClipboardText) {
    auto r = run(
        {"balloon", "--amount", "1000", "--rate", "12", "--due-period", "3", "--payment", "100"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Balloon Payment Calculator\r\n\r\n", 0), 0u) << r.out;
    // a 28-character label and a 12-character number
    EXPECT_NE(r.out.find("Balloon Due at Payment No.?:            3\r\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Final Balloon Payment?:           $827.29\r\n"), std::string::npos);
}
