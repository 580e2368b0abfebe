#include "cli_run.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quorvant::cli;
using namespace quorvant::cli::test;

namespace {

std::vector<std::string> sameLoan(std::vector<std::string> extra) {
    std::vector<std::string> args{"refinance",
                                  "--years-to-sale",
                                  "10",
                                  "--current-balance",
                                  "100000",
                                  "--current-term",
                                  "360",
                                  "--current-rate",
                                  "8",
                                  "--new-amount",
                                  "100000",
                                  "--new-term",
                                  "360",
                                  "--new-rate",
                                  "8",
                                  "--deductible",
                                  "not deductible"};
    // an option of `extra` that is already there replaces its value (an
    // option given twice is a usage error)
    for (std::size_t i = 0; i < extra.size(); ++i) {
        auto same = std::find(args.begin(), args.end(), extra[i]);
        if (same != args.end() && same + 1 != args.end() && i + 1 < extra.size()) {
            *(same + 1) = extra[++i];
            continue;
        }
        args.push_back(extra[i]);
    }
    return args;
}

} // namespace

TEST(RefinanceCommand, SameLoanIsNoDifference) {
    auto r = run(sameLoan({"--json"}));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("{\"net_savings\":0,", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\"narrative\":[\"     By the time you sell after 10 years"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("There seems to be no difference between these two loans"),
              std::string::npos);
}

TEST(RefinanceCommand, TextShowsTheBottomLineAndTheNarrative) {
    // a closing cost of 250 and nothing else: a loss of exactly 250
    auto r = run(sameLoan({"--closing-costs", "250"}));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(
        r.out.rfind("Refinance Advisor\r\n\r\nNet Savings:                     -$250.00\r\n", 0),
        0u)
        << r.out;
    EXPECT_NE(r.out.find("     Bottom line? Your total LOSS will be -$250.00."), std::string::npos);
}

TEST(RefinanceCommand, ErrorsAndHelp) {
    auto bad = run(sameLoan({"--new-freq", "Weekly", "--json"}));
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.out.find("{\"error\":{\"code\":116,"), std::string::npos) << bad.out;
    auto zero = run(sameLoan({"--years-to-sale", "0"}));
    EXPECT_EQ(zero.code, 1);
    EXPECT_NE(zero.err.find("'Property will be sold after? (Yrs):' can't be zero."),
              std::string::npos);
    auto usage = run(sameLoan({"--points-are", "Later"}));
    EXPECT_EQ(usage.code, 2);
    auto help = run({"refinance", "--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* option : {"--current-balance", "--new-amount", "--points-pct",
                               "--prepayment-penalty", "--invest-difference", "--discount-rate"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}
