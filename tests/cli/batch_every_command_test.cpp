// --batch of every calculator command: each case of a file gives the line
// the same options give one at a time (--json), whatever the order of the
// columns, with the options' defaults for the columns a file leaves out.

#include "cli_run.h"

#include <algorithm>
#include <regex>

namespace quorvant::cli::test {

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    return all;
}

std::vector<std::string> splitCsv(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line)
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    return fields;
}

// The members of a flat JSON object by name, strings without their quotes.
std::map<std::string, std::string> jsonMembers(const std::string& json) {
    std::map<std::string, std::string> members;
    static const std::regex member(R"re("([^"]+)":("([^"]*)"|[^,}]+))re");
    for (std::sregex_iterator i(json.begin(), json.end(), member), end; i != end; ++i)
        members[(*i)[1]] = (*i)[3].matched ? (*i)[3].str() : (*i)[2].str();
    return members;
}

struct BatchCase {
    const char* command;
    const char* header;            // the file's columns, in the file's order
    std::vector<const char*> rows; // one case each, every one valid
    std::vector<std::string> options(const std::string& row) const {
        std::vector<std::string> args{command};
        const auto names = splitCsv(header);
        const auto values = splitCsv(row);
        for (std::size_t i = 0; i < names.size(); ++i)
            if (!values[i].empty()) {
                std::string name = names[i];
                std::replace(name.begin(), name.end(), '_', '-');
                args.push_back(std::string("--").append(name));
                args.push_back(values[i]);
            }
        args.push_back("--json");
        return args;
    }
};

} // namespace

TEST(BatchEveryCommand, EachCaseIsWhatTheCommandGivesForTheSameOptions) {
    const BatchCase cases[] = {
        // the balance's payment number first, rate before amount; the lists left out
        {"remaining",
         "after,rate,amount,periods",
         {"12,6,10000,360", "359,7.25,250000,360", "1,3,1200,12"}},
        // multi-word options with dashes, or as the result columns spell them
        {"accelerated",
         "amount,periods,rate,extra,start-period,payment_period",
         {"100000,360,6.5,100,12,Monthly", "20000,60,4,50,1,BiWeekly"}},
        // a different unknown in each case: no case solves for the last one's
        {"balloon",
         "amount,rate,due-period,payment,balloon",
         {"100000,6,60,0,50000", "0,6,60,1000,50000", "100000,6,60,1000,0"}},
        {"loan",
         "method,amount,periods,rate,payment",
         {"Canadian,150000,300,5.5,0", "Rule of 78's,5000,24,12,0", ",10000,0,6,200"}},
        // a term in days from a start, or as two dates
        {"interest",
         "amount,rate,days,start,end,basis",
         {"10000,5,90,2024-01-15,,Actual/365", "2500,3.5,,2023-03-01,2024-03-01,",
          "1000,4,30,2020-02-20,,"}},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string path = tempPath(std::string(c.command) + "_every.csv");
        std::string content = std::string(c.header) + "\n";
        for (const char* row : c.rows)
            content += std::string(row) + "\n";
        { std::ofstream(path, std::ios::binary) << content; }
        const test::Run batch = run({c.command, "--batch", path});
        std::remove(path.c_str());
        ASSERT_EQ(batch.code, exitOk) << batch.err;
        const auto out = lines(batch.out);
        ASSERT_EQ(out.size(), c.rows.size() + 1) << batch.out;
        const auto columns = splitCsv(out[0]);
        ASSERT_EQ(columns.back(), "error");
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE(c.rows[i]);
            const test::Run single = run(c.options(c.rows[i]));
            ASSERT_EQ(single.code, exitOk) << single.err;
            const auto expected = jsonMembers(single.out);
            // the row's values are quoted only when they hold a comma or a quote
            const auto values = splitCsv(std::regex_replace(out[i + 1], std::regex("\""), ""));
            ASSERT_EQ(values.size(), columns.size()) << out[i + 1];
            EXPECT_EQ(expected.size(), columns.size() - 1);
            for (std::size_t k = 0; k + 1 < columns.size(); ++k)
                EXPECT_EQ(values[k], expected.at(columns[k])) << columns[k];
            EXPECT_EQ(values.back(), "");
        }
    }
}

TEST(BatchEveryCommand, ABadValueIsAnErrorOfItsRowOnly) {
    const struct {
        const char* command;
        const char* content;
        const char* error; // what the bad row's error column says
    } cases[] = {
        {"remaining", "amount,periods,rate,after\n10000,12.5,6,1\n10000,12,6,1\n",
         "periods: '12.5' is not a whole number up to 32767"},
        // beyond every whole number the machine holds
        {"remaining", "amount,periods,rate,after\n10000,333333333333333333360,6,1\n10000,12,6,1\n",
         "periods: '333333333333333333360' is not a whole number up to 32767"},
        {"accelerated", "amount,periods,rate,extra,start_period\n1000,12,6,-5,1\n1000,12,6,5,1\n",
         "extra: '-5' is not a non-negative number"},
        {"balloon",
         "amount,rate,due_period,payment,balloon,timing\n1,2,3,0,4,Later\n"
         "100000,6,60,0,50000,Arrears\n",
         "timing: unknown value 'Later'"},
        {"interest",
         "amount,rate,start,end\n1000,5,2024-02-30,2024-03-01\n1000,5,2024-01-01,2024-03-01\n",
         "start: '2024-02-30' is not a date (YYYY-MM-DD)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string path = tempPath(std::string(c.command) + "_bad.csv");
        { std::ofstream(path, std::ios::binary) << c.content; }
        const test::Run r = run({c.command, "--batch", path});
        std::remove(path.c_str());
        ASSERT_EQ(r.code, exitOk) << r.err;
        const auto out = lines(r.out);
        ASSERT_EQ(out.size(), 3u) << r.out;
        const std::size_t results = splitCsv(out[0]).size() - 1;
        // empty results, then the message
        EXPECT_EQ(out[1].substr(0, results), std::string(results, ','));
        EXPECT_NE(out[1].find(c.error), std::string::npos) << out[1];
        EXPECT_EQ(out[2].back(), ',') << "the good row after it calculates: " << out[2];
    }
}

TEST(BatchEveryCommand, AColumnNoOptionNamesIsAUsageError) {
    const std::string path = tempPath("unknown_column.csv");
    { std::ofstream(path, std::ios::binary) << "amount,periods,rate,balance\n1,2,3,4\n"; }
    const test::Run r = run({"remaining", "--batch", path});
    std::remove(path.c_str());
    EXPECT_EQ(r.code, exitUsage);
    EXPECT_NE(r.err.find("unknown column 'balance'"), std::string::npos) << r.err;
}

} // namespace quorvant::cli::test

namespace quorvant::cli::test {

// A schedule's batch line is its summary: the totals its JSON gives, the
// number of payments and the last payment's date.
TEST(BatchEveryCommand, AScheduleLineIsTheSummaryOfItsSchedule) {
    const std::string path = tempPath("schedule_batch.csv");
    {
        std::ofstream(path, std::ios::binary)
            << "first_payment,origination,amount,periods,rate,method,points,points-how\n"
               "2025-03-01,2025-01-15,200000,360,6.5,,,\n"
               "2024-02-01,2024-01-01,15000,48,7.25,Fixed Principal,2,Amortized\n"
               "2024-02-01,2024-01-01,15000,0,7.25,,,\n";
    }
    const test::Run r = run({"schedule", "--batch", path});
    std::remove(path.c_str());
    ASSERT_EQ(r.code, exitOk) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 4u) << r.out;
    EXPECT_EQ(out[0], "payment,final_payment,total_payments,total_interest,total_principal,"
                      "payments,last_payment_date,error");
    const std::vector<std::vector<std::string>> single{
        {"--amount", "200000", "--periods", "360", "--rate", "6.5", "--origination", "2025-01-15",
         "--first-payment", "2025-03-01"},
        {"--amount", "15000", "--periods", "48", "--rate", "7.25", "--origination", "2024-01-01",
         "--first-payment", "2024-02-01", "--method", "Fixed Principal", "--points", "2",
         "--points-how", "Amortized"}};
    for (std::size_t i = 0; i < single.size(); ++i) {
        std::vector<std::string> args{"schedule", "--json"};
        args.insert(args.end(), single[i].begin(), single[i].end());
        const test::Run one = run(args);
        ASSERT_EQ(one.code, exitOk) << one.err;
        const auto json = jsonMembers(one.out.substr(0, one.out.find(",\"rows\"")) + "}");
        const auto values = splitCsv(out[i + 1]);
        ASSERT_EQ(values.size(), 8u) << out[i + 1];
        EXPECT_EQ(values[0], json.at("payment"));
        EXPECT_EQ(values[1], json.at("final_payment"));
        EXPECT_EQ(values[2], json.at("total_payments"));
        EXPECT_EQ(values[3], json.at("total_interest"));
        EXPECT_EQ(values[4], json.at("total_principal"));
        // the last row of the schedule: its number and date
        const std::string rows = one.out.substr(one.out.find("\"rows\""));
        const auto last = rows.rfind("{\"row\":");
        EXPECT_EQ(std::string("{\"row\":")
                      .append(values[5])
                      .append(",\"date\":\"")
                      .append(values[6])
                      .append("\""),
                  rows.substr(last, values[5].size() + values[6].size() + 17));
        EXPECT_EQ(values[7], "");
    }
    EXPECT_NE(out[3].find("periods: at least 1"), std::string::npos) << out[3];
}

// A loan whose schedule totals do not fit a money value is an error of its
// line, with the message the command gives for it alone; loans just inside
// the range and after it are summed as ever.
TEST(BatchEveryCommand, AScheduleWhoseTotalsDoNotFitIsAnErrorOfItsLine) {
    const std::string path = tempPath("schedule_batch_large.csv");
    const char* const amounts[] = {"300000000000000", "90000000000000", "900000000000000",
                                   "2000000000000"};
    {
        std::ofstream file(path, std::ios::binary);
        file << "amount,periods,rate,origination,first-payment\n";
        for (const char* amount : amounts)
            file << amount << ",360,10,2025-01-01,2025-02-01\n";
    }
    const test::Run r = run({"schedule", "--batch", path});
    std::remove(path.c_str());
    ASSERT_EQ(r.code, exitOk) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), std::size(amounts) + 1) << r.out;
    for (std::size_t i = 0; i < std::size(amounts); ++i) {
        const test::Run one =
            run({"schedule", "--json", "--amount", amounts[i], "--periods", "360", "--rate", "10",
                 "--origination", "2025-01-01", "--first-payment", "2025-02-01"});
        const auto values = splitCsv(out[i + 1]);
        ASSERT_EQ(values.size(), 8u) << out[i + 1];
        if (one.code == exitOk) {
            const auto json = jsonMembers(one.out.substr(0, one.out.find(",\"rows\"")) + "}");
            EXPECT_EQ(values[2], json.at("total_payments")) << amounts[i];
            EXPECT_EQ(values[7], "") << amounts[i];
        } else {
            EXPECT_EQ(values[0], "") << amounts[i];
            EXPECT_EQ(values[7], jsonMembers(one.out).at("message")) << amounts[i];
        }
    }
    // the first does not fit through its totals alone, the third already
    // through its amounts
    EXPECT_EQ(splitCsv(out[1])[7], "Amount too large: it does not fit a money value.");
    EXPECT_EQ(splitCsv(out[2])[7], "");
    EXPECT_EQ(splitCsv(out[3])[7], "Amount too large: it does not fit a money value.");
}

} // namespace quorvant::cli::test

namespace quorvant::cli::test {

// A refinance case's line holds the figures of its JSON result.
TEST(BatchEveryCommand, ARefinanceLineHoldsTheFiguresOfItsAnalysis) {
    const std::vector<std::string> options{
        "--years-to-sale", "7",    "--tax-rate",     "28",     "--current-balance", "150000",
        "--current-term",  "300",  "--current-rate", "8.5",    "--new-amount",      "150000",
        "--new-term",      "360",  "--new-rate",     "6.25",   "--points-pct",      "1.5",
        "--closing-costs", "2500", "--new-freq",     "Monthly"};
    std::string header, row;
    for (std::size_t i = 0; i < options.size(); i += 2) {
        if (!header.empty()) {
            header.push_back(',');
            row.push_back(',');
        }
        header.append(options[i], 2);
        row.append(options[i + 1]);
    }
    const std::string path = tempPath("refinance_batch.csv");
    { std::ofstream(path, std::ios::binary) << header << "\n" << row << "\n" << row << ",x\n"; }
    const test::Run r = run({"refinance", "--batch", path});
    std::remove(path.c_str());
    ASSERT_EQ(r.code, exitOk) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 3u) << r.out;
    std::vector<std::string> args{"refinance", "--json"};
    args.insert(args.end(), options.begin(), options.end());
    const test::Run one = run(args);
    ASSERT_EQ(one.code, exitOk) << one.err;
    const auto json = jsonMembers(one.out.substr(0, one.out.find(",\"narrative\"")) + "}");
    const auto columns = splitCsv(out[0]);
    const auto values = splitCsv(out[1]);
    ASSERT_EQ(values.size(), columns.size());
    ASSERT_EQ(columns.size(), json.size() + 1);
    for (std::size_t k = 0; k + 1 < columns.size(); ++k)
        EXPECT_EQ(values[k], json.at(columns[k])) << columns[k];
    // a line with more fields than the header is that line's error
    EXPECT_NE(out[2].find("fields where the header has"), std::string::npos) << out[2];
}

} // namespace quorvant::cli::test

namespace quorvant::cli::test {

// A table of refinance cases, its columns in an order of their own and some
// left out (their options' defaults): each good case's line holds the
// figures the same options give one at a time; a case that cannot be
// analysed, or whose answer is beyond its field or not of its kind, has its
// own error on its line and the others go on.
TEST(BatchEveryCommand, RefinanceCasesGiveTheirFiguresOrTheirOwnError) {
    // the long options without their dashes
    const std::string header = "new-rate,new-amount,current-rate,current-balance,new-term,"
                               "current-term,years-to-sale,tax-rate,asset,points-pct";
    const struct {
        const char* row;
        const char* error; // nullptr: the figures of the single command
    } cases[] = {
        {"6.25,150000,8.5,150000,360,300,7,28,House,1.5", nullptr},
        {"5,100000,7,100000,360,300,5,0,A name longer than thirty characters,0", nullptr},
        {"6.25,150000,8.5,150000,360,300,7,150,House,1.5",
         "the projected tax bracket is not a number within its field's range"},
        {"6.25,150000,8.5,150000,360,300,0,28,House,1.5",
         "'Property will be sold after? (Yrs):' can't be zero."},
        {"6.25,150000,8.5,150000,40000,300,7,28,House,1.5",
         "new_term: '40000' is not a whole number up to 32767"},
        {"6.25,150000,8.5,abc,360,300,7,28,House,1.5",
         "current_balance: 'abc' is not a non-negative number"},
    };
    const std::string path = tempPath("refinance_table.csv");
    {
        std::ofstream file(path, std::ios::binary);
        file << header << "\n";
        for (const auto& c : cases)
            file << c.row << "\n";
    }
    const test::Run r = run({"refinance", "--batch", path});
    std::remove(path.c_str());
    ASSERT_EQ(r.code, exitOk) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), std::size(cases) + 1) << r.out;
    const auto columns = splitCsv(out[0]);
    ASSERT_EQ(columns.back(), "error");
    const auto names = splitCsv(header);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto values = splitCsv(out[i + 1]);
        ASSERT_EQ(values.size(), columns.size()) << out[i + 1];
        if (cases[i].error) {
            EXPECT_EQ(values.front(), "") << cases[i].row;
            EXPECT_EQ(values.back(), cases[i].error) << cases[i].row;
            continue;
        }
        std::vector<std::string> args{"refinance", "--json"};
        const auto given = splitCsv(cases[i].row);
        for (std::size_t k = 0; k < names.size(); ++k) {
            args.push_back("--" + names[k]);
            args.push_back(given[k]);
        }
        const test::Run one = run(args);
        ASSERT_EQ(one.code, exitOk) << one.err;
        const auto json = jsonMembers(one.out.substr(0, one.out.find(",\"narrative\"")) + "}");
        EXPECT_EQ(values.back(), "") << cases[i].row;
        for (std::size_t k = 0; k + 1 < columns.size(); ++k)
            EXPECT_EQ(values[k], json.at(columns[k])) << cases[i].row << ": " << columns[k];
    }
}

} // namespace quorvant::cli::test
