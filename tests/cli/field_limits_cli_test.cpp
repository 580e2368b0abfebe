#include "cli_run.h"

#include <gtest/gtest.h>

using namespace quorvant::cli;
using namespace quorvant::cli::test;

// A rate beyond a 32-bit float, or an amount beyond a money value, would
// turn into an infinity in its record field: each command refuses it.
TEST(FieldLimits, ValuesBeyondTheirFieldsAreUsageErrors) {
    const std::vector<std::string> cases[] = {
        {"loan", "--amount", "10000", "--periods", "12", "--rate", "1e40"},
        {"loan", "--amount", "1e308", "--periods", "12", "--rate", "6"},
        {"loan", "--amount", "10000", "--periods", "12", "--payment", "1e20"},
        {"accelerated", "--amount", "10000", "--periods", "12", "--rate", "1e40", "--extra", "1",
         "--start-period", "1"},
        {"accelerated", "--amount", "10000", "--periods", "12", "--rate", "6", "--extra", "1e308",
         "--start-period", "1"},
        {"balloon", "--amount", "1e308", "--rate", "6", "--due-period", "12", "--payment", "100"},
        {"balloon", "--amount", "1000", "--rate", "1e40", "--due-period", "12", "--payment", "100"},
        {"refinance", "--points-pct", "1e40"},
        {"refinance", "--new-amount", "1e308"},
    };
    for (const auto& args : cases) {
        auto r = run(args);
        EXPECT_EQ(r.code, 2) << args[0] << " " << r.out << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST(FieldLimits, LoanTermBelowOnePeriodIsACalculationError) {
    auto r =
        run({"loan", "--amount", "100000", "--periods", "0", "--rate", "6", "--payment", "300000"});
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_EQ(r.out.find("Total Periods"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("less than one period"), std::string::npos) << r.err;
}

// A rate that fits its field but makes the interest of the loan larger
// than any money value (found by fuzzing the command line): a calculation
// error, not an overflow of the whole cents it rounds to.
TEST(FieldLimits, InterestBeyondAMoneyValueIsACalculationError) {
    const std::vector<std::string> cases[] = {
        {"loan", "--amount", "10000", "--periods", "360", "--rate", "777777777776", "--json"},
        {"loan", "--amount", "10000", "--periods", "360", "--rate", "777777777776", "--payment",
         "0"},
    };
    for (const auto& args : cases) {
        auto r = run(args);
        EXPECT_EQ(r.code, 1) << r.out << r.err;
        EXPECT_NE(r.err.find("does not fit a money value"), std::string::npos) << r.err;
    }
    // A rate solved that high is the rate shown (1,527,401,856 %), and the
    // interest that of the loan at it: a replay in Python's decimal module
    // (each month's interest the balance x 15,274,018.56 / 12 rounded half
    // up) pays the loan off with payment 2, 99,998,999,512.32 +
    // 99,378,301,583.09 of interest; the rate rounded once more had the
    // balance grow past any money value.
    const auto r = run({"loan", "--amount", "78564", "--periods", "26", "--rate", "0", "--payment",
                        "99998999999.96995", "--json"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"rate\":1527401856,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"total_interest\":199377301095.41,"), std::string::npos) << r.out;
}
