// Figures the commands give for one loan: whole cents, the rate as typed, the
// same numbers in every output, totals that are the sums of their columns.
#include "cli_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace quorvant::cli::test;

namespace {

// The numbers of a JSON text by key, in order (arrays of objects included).
std::vector<std::pair<std::string, std::string>> numbersOf(const std::string& json) {
    static const std::regex number(R"re("([a-z_]+)":(-?[0-9]+(?:\.[0-9]+)?(?:e[-+]?[0-9]+)?))re");
    std::vector<std::pair<std::string, std::string>> found;
    for (auto it = std::sregex_iterator(json.begin(), json.end(), number);
         it != std::sregex_iterator(); ++it)
        found.emplace_back((*it)[1].str(), (*it)[2].str());
    return found;
}

std::string numberOf(const std::string& json, const std::string& key) {
    for (const auto& [k, v] : numbersOf(json))
        if (k == key)
            return v;
    return "(none)";
}

// Keys of counts, rates and periods; every other number is money.
const std::set<std::string> notMoney = {"periods", "rate",    "due_period", "start_period",
                                        "days",    "apy",     "daily_rate", "horizon",
                                        "row",     "year",    "after",      "periods_to_pay_off",
                                        "code",    "new_apr", "apr"};

// A money number as text: at most two decimals, no exponent.
bool wholeCents(const std::string& text) {
    if (text.find('e') != std::string::npos)
        return false;
    const auto point = text.find('.');
    return point == std::string::npos || text.size() - point - 1 <= 2;
}

std::int64_t cents(const std::string& text) {
    return std::llround(std::strtod(text.c_str(), nullptr) * 100);
}

// Cents as the text shows money: "$1,234.56".
std::string dollars(std::int64_t cents) {
    // built by appending characters: GCC 12 at -O3 warns falsely on
    // inserts into and sums of short strings
    const std::string digits = std::to_string(cents / 100);
    std::string text(1, '$');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text.push_back(',');
        text.push_back(digits[i]);
    }
    const int fraction = static_cast<int>(cents % 100);
    text.push_back('.');
    text.push_back(static_cast<char>('0' + fraction / 10));
    text.push_back(static_cast<char>('0' + fraction % 10));
    return text;
}

} // namespace

// The figures the issue of these faults found, each against where the right
// one comes from; the old figure in the comment.
TEST(CommandFigures, TheLoanOfEachFault) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* key;
        const char* expected;
    } cases[] = {
        // 250000 x r / (1 - (1 + r)^-360), r = 0.0321 / 12: 1082.534998..., so 1082.53
        // (the float 3.2100000381 gave 1082.54)
        {"rate as typed",
         {"loan", "--amount", "250000", "--periods", "360", "--rate", "3.21", "--payment", "0"},
         "payment",
         "1082.53"},
        // 1001 x 0.005 = 5.005 is a half cent, rounded up as the schedule does:
        // 1001 + 5.01 - 86.15 = 919.86 (was 919.85)
        {"half cent away from zero",
         {"remaining", "--amount", "1001", "--periods", "12", "--rate", "6", "--after", "1"},
         "remaining_balance",
         "919.86"},
        // (100.10 x 1.05, to the cent 105.11) - 100.10 = 5.01 (was 5.010000000000006)
        {"interest a whole cent",
         {"interest", "--amount", "100.10", "--rate", "5", "--days", "365", "--compounding",
          "Simple", "--basis", "Actual/365"},
         "interest",
         "5.01"},
        // annuity due in full precision: 1462915.94 / (1 + (1 - (1 + r)^-1) / r) with r the
        // quarterly rate of 9.99 % compounded weekly: 740582.82 (four decimals gave 740566.94)
        {"annuity due in full precision",
         {"loan", "--amount", "1462915.94", "--periods", "2", "--rate", "9.99", "--payment", "0",
          "--payment-period", "Quarterly", "--compounding", "Weekly", "--timing", "Advance"},
         "payment",
         "740582.82"},
        // the settled schedule of 200000 at 6.5 % over 360 months, replayed in cents:
        // 255085.82 (360 x payment - amount gave 255090.40, the fractional term 255086.02)
        {"interest of the settled schedule, payment solved",
         {"loan", "--amount", "200000", "--periods", "360", "--rate", "6.5", "--payment", "0"},
         "total_interest",
         "255085.82"},
        {"interest of the settled schedule, term solved",
         {"loan", "--amount", "200000", "--periods", "0", "--rate", "6.5", "--payment", "1264.14"},
         "total_interest",
         "255085.82"},
        {"the schedule's interest for the same loan",
         {"schedule", "--amount", "200000", "--periods", "360", "--rate", "6.5", "--origination",
          "2025-01-01", "--first-payment", "2025-02-01"},
         "total_interest",
         "255085.82"},
        // nothing prepaid saves nothing (was -4.71)
        {"accelerated, nothing prepaid",
         {"accelerated", "--amount", "300000", "--periods", "360", "--rate", "6.5", "--extra",
          "100", "--start-period", "361"},
         "interest_saved",
         "0"},
        // the Canadian textbook figure: 100000 over 25 years at 6 % compounded semiannually,
        // r = 1.03^(1/6) - 1: 639.81 (monthly compounding gave 644.30)
        {"Canadian, semiannual compounding",
         {"loan", "--amount", "100000", "--periods", "300", "--rate", "6", "--payment", "0",
          "--method", "Canadian"},
         "payment",
         "639.81"},
        // three payments of 33.33 at 0.01 %: each period's interest rounds to 0.00 and the
        // last payment settles the cent: no interest (was -0.01)
        {"tiny rate, no negative interest",
         {"loan", "--amount", "100", "--periods", "3", "--rate", "0.01", "--payment", "0"},
         "total_interest",
         "0"},
        // Fixed Principal: the payment is the principal part 1200 / 12 = 100: 12 periods
        // (was 13 from 1200 / (100 - 0.08 / 12 x 1200); 14 with other loans)
        {"Fixed Principal term",
         {"loan", "--amount", "1200", "--periods", "0", "--rate", "8", "--payment", "100",
          "--method", "Fixed Principal"},
         "periods",
         "12"},
        // points are money: 1 % of 1000.33 is 10.00 to the cent (was 10.0033), financed
        {"financed points to the cent",
         {"schedule", "--amount", "1000.33", "--periods", "3", "--rate", "6", "--origination",
          "2025-01-01", "--first-payment", "2025-02-01", "--points", "1", "--points-how",
          "Amortized"},
         "balance",
         "1010.33"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        if (args[0] == "schedule") {
            args.push_back("--format");
            args.push_back("json");
        } else {
            args.push_back("--json");
        }
        const auto r = run(args);
        ASSERT_EQ(r.code, 0) << r.err << r.out;
        EXPECT_EQ(numberOf(r.out, c.key), c.expected) << r.out;
    }
}

// A balance asked for at or after a payoff before the term is 0.00, not an
// error: 37.89 at 0.3738 % over 344 months is paid off by the rounded-up
// payment before its last period.
TEST(CommandFigures, RemainingBalanceAfterAnEarlyPayoff) {
    const auto r = run({"remaining", "--amount", "37.89", "--periods", "344", "--rate", "0.3738",
                        "--after", "344", "--json"});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(numberOf(r.out, "remaining_balance"), "0");
    // beyond the term it stays an error
    EXPECT_NE(run({"remaining", "--amount", "37.89", "--periods", "344", "--rate", "0.3738",
                   "--after", "345", "--json"})
                  .code,
              0);
}

// A balloon the equation works out for period K gives K back (it gave K - 1,
// and error 230 at K = 3).
TEST(CommandFigures, BalloonDuePeriodGivesBackItsPeriod) {
    struct Case {
        const char *amount, *rate, *payment;
        int k;
    } cases[] = {
        {"163584.50", "9.04", "3808.18", 4}, {"188093.33", "3.54", "1866.26", 91},
        {"289563.82", "6.37", "4062.51", 5}, {"10000", "8", "500", 3},
        {"5000", "7.25", "300", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        const auto b =
            run({"balloon", "--amount", c.amount, "--rate", c.rate, "--due-period",
                 std::to_string(c.k), "--payment", c.payment, "--balloon", "0", "--json"});
        ASSERT_EQ(b.code, 0) << b.out;
        const std::string balloon = numberOf(b.out, "balloon");
        const auto d = run({"balloon", "--amount", c.amount, "--rate", c.rate, "--due-period", "0",
                            "--payment", c.payment, "--balloon", balloon, "--json"});
        ASSERT_EQ(d.code, 0) << d.out;
        EXPECT_EQ(numberOf(d.out, "due_period"), std::to_string(c.k));
    }
}

// Every money number of every command's JSON is a whole cent, over random
// loans of every list value; the schedule's totals are the sums of their
// columns, in the JSON and in the CSV alike, and payment = interest +
// principal on every row.
TEST(CommandFigures, EveryMoneyFieldIsAWholeCentAndTotalsAddUp) {
    const char* periods[] = {"Weekly",    "BiWeekly",  "Twice Monthly", "Every 4 Weeks", "Monthly",
                             "BiMonthly", "Quarterly", "Semiannually",  "Annually"};
    const char* compounding[] = {"Continuous", "Daily",        "Weekly",   "Monthly",
                                 "Quarterly",  "Semiannually", "Annually", "Simple"};
    const char* methods[] = {"Normal", "Canadian", "Fixed Principal", "Interest Only",
                             "Rule of 78's"};
    const char* bases[] = {"Ordinary", "Ordinary/365", "Ordinary/360", "Actual/360", "Actual/365"};
    std::mt19937 random(2023);
    auto pick = [&](auto& list) { return std::string(list[random() % std::size(list)]); };
    auto money = [&](int lo, int hi) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f",
                      lo + (hi - lo) * std::uniform_real_distribution<double>(0, 1)(random));
        return std::string(buf);
    };
    auto rate = [&] {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(random() % 5),
                      std::uniform_real_distribution<double>(0.5, 18)(random));
        return std::string(buf);
    };
    int checked = 0;
    for (int i = 0; i < 60; ++i) {
        const std::string a = money(500, 400000), r = rate(), per = pick(periods);
        const std::string comp = pick(compounding), m = pick(methods);
        const std::string n = std::to_string(12 + random() % 300);
        const std::string timing = random() % 2 ? "Advance" : "Arrears";
        const std::vector<std::vector<std::string>> commands = {
            {"loan", "--amount", a, "--periods", n, "--rate", r, "--payment", "0", "--method", m,
             "--payment-period", per, "--compounding", comp, "--timing", timing, "--json"},
            {"remaining", "--amount", a, "--periods", n, "--rate", r, "--after", "7", "--method", m,
             "--payment-period", per, "--compounding", comp, "--timing", timing, "--json"},
            {"accelerated", "--amount", a, "--periods", n, "--rate", r, "--extra", money(1, 300),
             "--start-period", "3", "--payment-period", per, "--compounding", "Monthly", "--timing",
             timing, "--json"},
            {"balloon", "--amount", a, "--rate", r, "--due-period", "10", "--payment", "0",
             "--balloon", money(100, 300), "--json"},
            {"balloon", "--amount", a, "--rate", r, "--due-period", "10", "--payment",
             money(100, 2000), "--balloon", "0", "--json"},
            {"interest", "--amount", a, "--rate", r, "--days", std::to_string(1 + random() % 900),
             "--start", "2024-03-01", "--compounding", comp, "--json"},
            {"refinance",
             "--current-balance",
             a,
             "--current-term",
             n,
             "--current-rate",
             r,
             "--new-amount",
             money(1000, 400000),
             "--new-term",
             "360",
             "--new-rate",
             rate(),
             "--points-pct",
             "1.5",
             "--points-are",
             random() % 2 ? "Amortized" : "With First",
             "--tax-rate",
             rate(),
             "--discount-rate",
             random() % 2 ? "0" : rate(),
             "--closing-costs",
             money(0, 3000),
             "--years-to-sale",
             "7",
             "--json"},
        };
        for (const auto& args : commands) {
            SCOPED_TRACE(args[0] + " " + a + " " + n + " " + r);
            const auto run_ = run(args);
            if (run_.code != 0)
                continue; // a loan the inputs do not allow
            // the text the Copy command gives (the command without --json)
            std::vector<std::string> textArgs = args;
            textArgs.pop_back();
            const auto text = run(textArgs);
            for (const auto& [key, value] : numbersOf(run_.out))
                if (notMoney.count(key) == 0) {
                    ++checked;
                    EXPECT_TRUE(wholeCents(value)) << key << " " << value;
                    // every amount of the JSON is shown in the text as it is
                    if (args[0] != "refinance" && key != "extra" && cents(value) >= 0) {
                        EXPECT_NE(text.out.find(dollars(cents(value))), std::string::npos)
                            << key << " " << value << "\n"
                            << text.out;
                    }
                }
        }
        // the schedule: JSON and CSV of the same loan
        std::vector<std::string> schedule = {"schedule",
                                             "--amount",
                                             a,
                                             "--periods",
                                             n,
                                             "--rate",
                                             r,
                                             "--origination",
                                             "2024-01-10",
                                             "--first-payment",
                                             "2024-02-10",
                                             "--payment-period",
                                             per,
                                             "--compounding",
                                             comp,
                                             "--method",
                                             m,
                                             "--rate-basis",
                                             pick(bases),
                                             "--points",
                                             random() % 2 ? "0" : "1.25",
                                             "--points-how",
                                             random() % 2 ? "Amortized" : "With First",
                                             "--format"};
        schedule.push_back("json");
        const auto json = run(schedule);
        schedule.back() = "csv";
        const auto csv = run(schedule);
        if (json.code != 0)
            continue;
        SCOPED_TRACE(json.out.substr(0, 200));
        ASSERT_EQ(csv.code, 0);
        std::map<std::string, std::int64_t> sums;
        std::vector<std::int64_t> jsonRows;
        std::int64_t rowPayment = 0, rowInterest = 0;
        bool inRows = false;
        for (const auto& [key, value] : numbersOf(json.out)) {
            EXPECT_TRUE(notMoney.count(key) || wholeCents(value)) << key << " " << value;
            if (key == "row")
                inRows = true;
            if (key == "year")
                inRows = false;
            if (!inRows)
                continue;
            if (key == "payment" || key == "interest" || key == "principal") {
                sums[key] += cents(value);
                jsonRows.push_back(cents(value));
            }
            if (key == "payment")
                rowPayment = cents(value);
            if (key == "interest")
                rowInterest = cents(value);
            if (key == "principal") {
                EXPECT_EQ(rowPayment, rowInterest + cents(value));
            }
            if (key == "balance")
                jsonRows.push_back(cents(value));
        }
        EXPECT_EQ(cents(numberOf(json.out, "total_payments")), sums["payment"]);
        EXPECT_EQ(cents(numberOf(json.out, "total_interest")), sums["interest"]);
        EXPECT_EQ(cents(numberOf(json.out, "total_principal")), sums["principal"]);
        // the CSV rows: payment, interest, principal, balance, the same cents
        std::istringstream lines(csv.out);
        std::string line;
        std::getline(lines, line); // header
        std::vector<std::int64_t> csvRows;
        while (std::getline(lines, line)) {
            std::vector<std::string> fields;
            std::string field;
            std::istringstream cells(line);
            while (std::getline(cells, field, ','))
                fields.push_back(field);
            if (fields.size() < 6)
                continue;
            for (int f = 2; f <= 5; ++f)
                csvRows.push_back(cents(fields[static_cast<std::size_t>(f)]));
        }
        EXPECT_EQ(csvRows, jsonRows);
    }
    EXPECT_GT(checked, 500);
}

// A schedule on an Actual rate basis has as many payments as its term: its
// payment is the one nearest to paying the loan off on the last payment, never
// one that pays it off a period early (the loan of the report: 384 of 385).
TEST(CommandFigures, ActualBasisSchedulesRunTheirTerm) {
    struct Case {
        const char *amount, *periods, *rate, *origination, *first, *period, *compounding, *basis;
    } cases[] = {
        {"1330.37", "385", "4.25", "2014-09-19", "2014-10-17", "Every 4 Weeks", "Quarterly",
         "Actual/365"},
        {"1330.37", "385", "4.25", "2014-09-19", "2014-10-17", "Every 4 Weeks", "Quarterly",
         "Actual/360"},
        {"25000", "120", "7.5", "2020-01-15", "2020-02-15", "Monthly", "Monthly", "Actual/365"},
        {"8000", "52", "11", "2021-03-01", "2021-03-08", "Weekly", "Weekly", "Actual/Actual"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.periods) + " " + c.period + " " + c.basis);
        const auto r = run({"schedule", "--amount", c.amount, "--periods", c.periods, "--rate",
                            c.rate, "--origination", c.origination, "--first-payment", c.first,
                            "--payment-period", c.period, "--compounding", c.compounding,
                            "--rate-basis", c.basis, "--format", "json"});
        ASSERT_EQ(r.code, 0) << r.err;
        int rows = 0;
        std::string last;
        for (const auto& [key, value] : numbersOf(r.out))
            if (key == "row") {
                ++rows;
                last = value;
            }
        // the origination row and one row a payment
        EXPECT_EQ(last, c.periods);
        EXPECT_EQ(rows, std::stoi(c.periods) + 1);
    }
}
