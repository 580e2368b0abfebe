#include "cli_run.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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

TEST(RefinanceCommand, SavedAnalysisLoadsToTheSameResult) {
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/a.ref").toStdString();
    auto first = run({"refinance", "--asset",
                      "Home",      "--years-to-sale",
                      "7",         "--tax-rate",
                      "28",        "--discount-rate",
                      "6",         "--invest-difference",
                      "Yes",       "--current-lender",
                      "First",     "--current-balance",
                      "95000",     "--current-term",
                      "100",       "--current-rate",
                      "9.25",      "--current-freq",
                      "Quarterly", "--new-lender",
                      "Second",    "--new-amount",
                      "100000",    "--new-term",
                      "80",        "--new-rate",
                      "7.125",     "--new-freq",
                      "Quarterly", "--points-pct",
                      "1.5",       "--points-are",
                      "Amortized", "--closing-costs",
                      "250",       "--prepayment-penalty",
                      "300",       "--json",
                      "--save",    file});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(QFileInfo(QString::fromStdString(file)).size(), 8662);
    auto again = run({"refinance", "--load", file, "--json"});
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.out, first.out);
    auto text = run({"refinance", "--load", file});
    EXPECT_EQ(text.out.rfind("Refinance Advisor\r\n\r\nNet Savings:", 0), 0u) << text.out;
}

TEST(RefinanceCommand, LoadAndRangeUsageErrors) {
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/a.ref").toStdString();
    ASSERT_EQ(run(sameLoan({"--save", file})).code, 0);
    const struct {
        const char* what;
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {"an answer beside --load", {"refinance", "--load", file, "--new-rate", "7"}, 2},
        {"points beyond a float", sameLoan({"--points-pct", "1e40"}), 2},
        {"points beyond 100%", sameLoan({"--points-pct", "150"}), 2},
        {"rate beyond 100%", sameLoan({"--new-rate", "1000"}), 2},
        {"negative balance", sameLoan({"--current-balance", "-5"}), 2},
        {"no such file", {"refinance", "--load", file + ".missing"}, 1},
        {"a file of another kind", {"refinance", "--load", dir.path().toStdString() + "/x.ref"}, 1},
    };
    {
        QFile other(dir.path() + "/x.ref");
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write(QByteArray(8662, '\x03'));
    }
    for (const auto& c : cases) {
        auto r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.what << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.what << ": " << r.out;
    }
    auto other = run({"refinance", "--load", dir.path().toStdString() + "/x.ref", "--json"});
    EXPECT_NE(other.out.find("{\"error\":{\"code\":124,"), std::string::npos) << other.out;
}
