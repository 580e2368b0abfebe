// The schedule command with extra payments, lump sums, rate and payment
// changes: its outputs, the saved file and its errors.
#include "cli_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace quorvant::cli::test;

namespace {

// 100,000 at 6 % over 30 years: 599.55 a month, 115,838.45 of interest (a
// replay in Python's decimal module: each month's interest is the balance
// x 0.005 rounded half up, the last payment what is left).
const std::vector<std::string> mortgage{
    "schedule", "--amount",      "100000",     "--periods",       "360",       "--rate",
    "6",        "--origination", "2026-01-01", "--first-payment", "2026-02-01"};

std::vector<std::string> with(std::vector<std::string> args, std::vector<std::string> more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::string member(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const auto at = json.find(key);
    if (at == std::string::npos)
        return "(none)";
    const auto start = at + key.size();
    std::size_t end = start;
    int depth = 0;
    for (; end < json.size(); ++end) {
        const char c = json[end];
        if (c == '{' || c == '[')
            ++depth;
        else if (c == '}' || c == ']') {
            if (depth == 0)
                break;
            --depth;
        } else if (c == ',' && depth == 0)
            break;
    }
    return json.substr(start, end - start);
}

} // namespace

TEST(ScheduleChangesCommand, JsonComparesWithTheScheduleWithoutChanges) {
    const auto plain = run(with(mortgage, {"--json"}));
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(member(plain.out, "changes"), "(none)");
    EXPECT_EQ(plain.out.find("\"extra\""), std::string::npos);

    const auto r = run(with(mortgage, {"--json", "--extra", "100@1", "--lump", "5000@2027-06-15"}));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(
        member(r.out, "changes"),
        "[{\"kind\":\"extra\",\"value\":\"100@1\",\"first_row\":1,\"applied\":true},"
        "{\"kind\":\"lump\",\"value\":\"5000@2027-06-15\",\"first_row\":18,\"applied\":true}]");
    EXPECT_EQ(member(r.out, "baseline"),
              "{\"payments\":360,\"total_payments\":215838.45,\"total_interest\":115838.45,"
              "\"payoff_date\":\"2056-01-01\"}");
    // the saving is the baseline's interest less the schedule's
    const double saved = std::stod(member(r.out, "interest_saved"));
    const double interest = std::stod(member(r.out, "total_interest"));
    EXPECT_NEAR(saved + interest, 115838.45, 0.005);
    EXPECT_GT(saved, 30000);
    EXPECT_LT(std::stoi(member(r.out, "payments")), 280);
    // each row carries its extra; the payment stays the regular payment
    EXPECT_NE(r.out.find("{\"row\":18,\"date\":\"2027-07-01\",\"payment\":599.55,\"extra\":5100,"),
              std::string::npos);
}

TEST(ScheduleChangesCommand, TextAndCsvCarryTheChanges) {
    const auto args = with(mortgage, {"--rate-change", "7.5@2031-01-01:reamortize"});
    const auto text = run(args);
    ASSERT_EQ(text.code, 0) << text.err;
    EXPECT_NE(text.out.find("Schedule Changes:\r\n"
                            "  1. New rate of 7.5000 % from 01/01/2031, payment re-amortized "
                            "(from payment 60)\r\n"),
              std::string::npos)
        << text.out.substr(0, 1500);
    EXPECT_NE(text.out.find("Without Changes"), std::string::npos);
    EXPECT_NE(text.out.find("Interest Saved:"), std::string::npos);

    const auto csv = run(with(args, {"--format", "csv"}));
    ASSERT_EQ(csv.code, 0) << csv.err;
    EXPECT_EQ(csv.out.rfind("row,date,payment,extra,interest,principal,balance\n", 0), 0u);
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 362);
}

TEST(ScheduleChangesCommand, SavedChangesLoadBack) {
    const std::string path = tempPath("changes.amo");
    const auto saved =
        run(with(mortgage, {"--extra", "250@2027-01-01/2/2030-12-31", "--payment-change",
                            "700@2032-01-01", "--extra-lowers-payment", "--save", path, "--json"}));
    ASSERT_EQ(saved.code, 0) << saved.err;
    const auto loaded = run({"schedule", "--load", path, "--json"});
    ASSERT_EQ(loaded.code, 0) << loaded.err;
    EXPECT_EQ(loaded.out, saved.out);
    EXPECT_EQ(member(loaded.out, "extra_principal"), "\"lowers-payment\"");

    // a plain schedule's file has no trailer: its size is that of its rows
    const std::string plainPath = tempPath("plain.amo");
    ASSERT_EQ(run(with(mortgage, {"--save", plainPath})).code, 0);
    EXPECT_EQ(std::filesystem::file_size(plainPath), 752u + 331 + 400 + 344 * 361);
    std::filesystem::remove(path);
    std::filesystem::remove(plainPath);
}

TEST(ScheduleChangesCommand, ErrorsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> more;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {{"--extra", "100"}, 2, "--extra: AMOUNT@START[/EVERY[/UNTIL]] is expected"},
        {{"--lump", "100@2027-02-30"}, 2, "'2027-02-30' is not a date"},
        {{"--rate-change", "7@2027-01-01:sometimes"}, 2, "neither keep-payment nor reamortize"},
        {{"--lump", "100@2025-01-01"}, 1, "must be after the origination date 2026-01-01"},
        {{"--rate-change", "30@2030-01-01"},
         1,
         "From 2030-01-01 the payment of 599.55 does not cover the interest"},
        {{"--method", "Rule of 78's", "--extra", "10@1"}, 1, "does not support"},
    };
    for (const Case& c : cases) {
        const auto r = run(with(mortgage, c.more));
        EXPECT_EQ(r.code, c.code) << c.more[0];
        EXPECT_NE((r.err + r.out).find(c.says), std::string::npos) << r.err << r.out;
    }
    // changes belong to one loan: not with a batch nor a loaded file
    EXPECT_EQ(run({"schedule", "--batch", "x.csv", "--extra", "1@1"}).code, 2);
}

// The report names each total for what it counts: the disclosure's "Total
// of Payments" the payments after closing, the comparison's line what is
// paid at closing too (the points here); a change from a payment number is
// not told twice.
TEST(ScheduleChangesCommand, EachTotalIsNamedForWhatItCounts) {
    const auto r = run(with(mortgage, {"--points", "2", "--extra", "100@13"}));
    ASSERT_EQ(r.code, 0) << r.err;
    std::size_t totals = 0;
    for (std::size_t at = r.out.find("Total of Payments:"); at != std::string::npos;
         at = r.out.find("Total of Payments:", at + 1))
        ++totals;
    EXPECT_EQ(totals, 1u) << r.out.substr(0, 2500);
    EXPECT_NE(r.out.find("Paid, Closing Included:"), std::string::npos);
    EXPECT_NE(r.out.find("  1. Extra principal of $100.00 with every payment from payment 13\r\n"),
              std::string::npos)
        << r.out.substr(0, 2500);
    EXPECT_EQ(r.out.find("(from payment 13)"), std::string::npos);
}

// A re-amortizing rate change due with the term's last payment, on a loan a
// kept payment has extended, is reported as not applied, and why.
TEST(ScheduleChangesCommand, ReamortizingAfterTheTermIsReportedNotApplied) {
    const auto args = with(
        mortgage, {"--rate-change", "6.5@2030-01-01", "--rate-change", "9@2056-01-01:reamortize"});
    const auto json = run(with(args, {"--json"}));
    ASSERT_EQ(json.code, 0) << json.err;
    EXPECT_EQ(
        member(json.out, "changes"),
        "[{\"kind\":\"rate-change\",\"value\":\"6.5@2030-01-01:keep-payment\",\"first_row\":48,"
        "\"applied\":true},{\"kind\":\"rate-change\",\"value\":\"9@2056-01-01:reamortize\","
        "\"first_row\":null,\"applied\":false}]");
    const auto text = run(args);
    EXPECT_NE(text.out.find("payment re-amortized (no payments left to re-amortize over: not "
                            "applied)\r\n"),
              std::string::npos)
        << text.out.substr(0, 2500);
}
