#include "cli_run.h"

#include <fstream>

using quorvant::cli::test::run;
using quorvant::cli::test::tempPath;

namespace {

std::string writeCsv(const std::string& name, const std::string& text) {
    const std::string path = tempPath(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

} // namespace

// A 200,000 loan at 6.5 % over 30 years (1,264.14 a month) with 2 points and
// 1,500 of fees: 194,500 financed, 260,590.40 of finance charge, 6.770 %.
TEST(AprCommand, DisclosesARegularLoan) {
    const std::vector<std::string> loan{
        "apr", "--amount-financed", "194500",     "--payment",       "1264.14",   "--periods",
        "360", "--origination",     "2026-01-01", "--first-payment", "2026-02-01"};
    const auto text = run(loan);
    ASSERT_EQ(text.code, 0) << text.err;
    EXPECT_EQ(text.out, "Annual Percentage Rate (US actuarial):         6.770 %\r\n"
                        "Finance Charge:                        $260,590.40\r\n"
                        "Amount Financed:                       $194,500.00\r\n"
                        "Total of Payments:                     $455,090.40\r\n"
                        "Number of Payments:                            360\r\n");
    auto json = loan;
    json.push_back("--json");
    EXPECT_EQ(run(json).out, "{\"apr\":6.77,\"apr_method\":\"us\",\"finance_charge\":260590.4,"
                             "\"amount_financed\":194500,\"total_of_payments\":455090.4,"
                             "\"payments\":360}\n");
    json.insert(json.end(), {"--method", "eu"});
    EXPECT_NE(run(json).out.find("\"apr\":7,\"apr_method\":\"eu\""), std::string::npos);
}

// The same payments listed in a file (with a header) give the same figures.
TEST(AprCommand, ReadsPaymentsFromAFile) {
    std::string csv = "date,amount\n";
    for (const char* date :
         {"2026-02-01", "2026-03-01", "2026-04-01", "2026-05-01", "2026-06-01", "2026-07-01",
          "2026-08-01", "2026-09-01", "2026-10-01", "2026-11-01", "2026-12-01", "2027-01-01"})
        csv += std::string(date) + ",90\n";
    const auto r = run({"apr", "--amount-financed", "1000", "--origination", "2026-01-01",
                        "--payments", writeCsv("apr_year.csv", csv), "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    // 12 payments of 90 for 1,000: 14.45 % (the rate of a 12-payment annuity)
    EXPECT_NE(r.out.find("\"apr\":14.45"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"finance_charge\":80"), std::string::npos) << r.out;
}

// Files and options that hold no loan: a usage error or a calculation error
// with a clear message, never a figure.
TEST(AprCommand, RefusesWhatHoldsNoLoan) {
    struct Case {
        const char* what;
        std::string csv;
        int code;
        const char* message;
    } cases[] = {
        {"empty", "", 1, "there are no payments"},
        {"bad date", "2026-02-01,10\n2026-13-01,10\n", 2, "is not a date"},
        // a first line with digits in its date column is a payment, not a header
        {"bad first date", "2026-13-01,600\n2026-02-01,600\n", 2, "line 1: '2026-13-01' is not"},
        {"before start", "2025-12-01,600\n2026-02-01,600\n", 1, "before the start"},
        {"negative", "2026-02-01,-600\n", 2, "is not an amount"},
        {"huge", "2026-02-01,1e300\n", 2, "is not an amount"},
        {"three fields", "2026-02-01,600,1\n", 2, "a date and an amount"},
        {"never repaid", "2026-02-01,1\n", 1, "never repay"},
    };
    for (const Case& c : cases) {
        const auto r = run({"apr", "--amount-financed", "1000", "--origination", "2026-01-01",
                            "--payments", writeCsv("apr_bad.csv", c.csv)});
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.what;
    }
    // a file of more payments than any loan has
    std::string many;
    many.reserve(2'000'000);
    for (int k = 0; k < 100'001; ++k)
        many += "2026-02-01,1\n";
    const auto r = run({"apr", "--amount-financed", "1000", "--origination", "2026-01-01",
                        "--payments", writeCsv("apr_many.csv", many)});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("more than 100000 payments"), std::string::npos) << r.err;
    EXPECT_EQ(run({"apr", "--amount-financed", "1000", "--origination", "2026-01-01"}).code, 2);
    EXPECT_EQ(run({"apr", "--amount-financed", "1000", "--origination", "2026-01-01", "--payment",
                   "100", "--periods", "12", "--first-payment", "2026-02-01", "--method", "uk"})
                  .code,
              2);
}

// The schedule's JSON discloses its loan: 200,000 at 6.5 % with 2 points paid
// at origination and 1,500 of fees finances 194,500 against the settled
// payments; a method that is neither is refused.
TEST(AprCommand, ScheduleJsonDisclosesTheLoan) {
    std::vector<std::string> args{"schedule",
                                  "--amount",
                                  "200000",
                                  "--periods",
                                  "360",
                                  "--rate",
                                  "6.5",
                                  "--origination",
                                  "2026-01-01",
                                  "--first-payment",
                                  "2026-02-01",
                                  "--points",
                                  "2",
                                  "--points-how",
                                  "With Origination",
                                  "--fees",
                                  "1500",
                                  "--json"};
    const auto us = run(args);
    ASSERT_EQ(us.code, 0) << us.err;
    EXPECT_NE(us.out.find("\"apr\":6.77,\"apr_method\":\"us\",\"finance_charge\":260585.82,"
                          "\"amount_financed\":194500,\"total_of_payments\":455085.82"),
              std::string::npos)
        << us.out.substr(0, 400);
    args.insert(args.end(), {"--apr-method", "eu"});
    EXPECT_NE(run(args).out.find("\"apr\":7,\"apr_method\":\"eu\""), std::string::npos);
    args.back() = "uk";
    EXPECT_EQ(run(args).code, 2);
}
