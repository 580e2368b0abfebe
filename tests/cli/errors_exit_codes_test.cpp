// Every calculator command's errors: a calculation error exits 1 with its
// numbered message (with --json also as an error object), a usage error
// exits 2 and names what was wrong. One table for all commands.

#include "cli_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using quorvant::cli::test::run;

TEST(Commands, ErrorsAndExitCodes) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* text; // in standard output (JSON) or standard error
    } cases[] = {
        // loan
        {{"loan", "--amount", "0", "--periods", "360", "--rate", "6", "--payment", "0", "--json"},
         1,
         "{\"error\":{\"code\":708,\"message\":\"Too many unknowns. Enter only one Zero "
         "value.\"}}"},
        {{"loan", "--amount", "0", "--periods", "360", "--rate", "6", "--payment", "0"},
         1,
         "Too many unknowns. Enter only one Zero value."},
        {{"loan", "--amount", "1000", "--periods", "0", "--rate", "12", "--payment", "5"},
         1,
         "Infinite term."},
        {{"loan", "--amount", "ten"}, 2, "'ten' is not a number"},
        {{"loan", "--amount", "-5"}, 2, "must not be negative"},
        {{"loan", "--periods", "40000"}, 2, "between 0 and 32767"},
        {{"loan", "--colour", "red"}, 2, "unknown option '--colour'"},
        {{"loan", "--method", "Balloon"}, 2, "unknown value 'Balloon'"},
        {{"loan", "--amount"}, 2, "needs a value"},
        {{"mortgage"}, 2, "unknown command 'mortgage'"},
        // remaining
        {{"remaining", "--amount", "10000", "--periods", "360", "--rate", "6", "--after", "0",
          "--json"},
         1,
         "{\"error\":{\"code\":201,"},
        {{"remaining", "--amount", "10000", "--periods", "360", "--rate", "6", "--after", "12",
          "--method", "No Interest"},
         1,
         "Unknown Amortization Method."},
        {{"remaining", "--amount", "10000", "--periods", "360", "--after", "12"},
         1,
         "Too many unknowns. Enter only one Zero value."},
        {{"remaining", "--after", "40000"}, 2, "between 0 and 32767"},
        {{"remaining", "--rate", "1e40"}, 2, "--rate"},
        {{"remaining", "--extra", "5"}, 2, "unknown option '--extra'"},
        // accelerated
        {{"accelerated", "--amount", "10000", "--periods", "12", "--rate", "12", "--extra", "100",
          "--start-period", "1", "--method", "Rule of 78's", "--json"},
         1,
         "{\"error\":{\"code\":714,"},
        {{"accelerated", "--amount", "10000", "--periods", "12", "--rate", "12", "--extra", "0",
          "--start-period", "1"},
         1,
         "No extra payment paid."},
        {{"accelerated", "--amount", "10000", "--periods", "0", "--rate", "12", "--extra", "100",
          "--start-period", "1"},
         1,
         "No zero values allowed for input."},
        {{"accelerated", "--amount", "10000", "--periods", "12", "--rate", "12", "--extra", "100",
          "--start-period", "1", "--compounding", "Continuous"},
         1,
         "Internal Error - compounding period equals 0."},
        {{"accelerated", "--start-period", "-1"}, 2, "between 0 and 32767"},
        {{"accelerated", "--payment", "5"}, 2, "unknown option '--payment'"},
        // balloon
        {{"balloon", "--amount", "1000", "--rate", "12", "--payment", "100", "--json"},
         1,
         "{\"error\":{\"code\":232,"},
        {{"balloon", "--amount", "1000", "--rate", "12"},
         1,
         "Too many unknowns. Enter only one zero."},
        // every try of the rate search repays the loan early: the search ends with 230
        {{"balloon", "--amount", "1000", "--due-period", "12", "--payment", "900", "--balloon",
          "100"},
         1,
         "Can't calculate after 1000 tries."},
        {{"balloon", "--due-period", "-2"}, 2, "between 0 and 32767"},
        {{"balloon", "--timing", "Later"}, 2, "unknown value 'Later'"},
        // interest
        {{"interest", "--amount", "0", "--rate", "10", "--days", "30", "--json"},
         1,
         "{\"error\":{\"code\":405,"},
        {{"interest", "--amount", "1000", "--rate", "10", "--days", "0"},
         1,
         "'Term' can't be zero."},
        {{"interest", "--amount", "1000", "--rate", "10"}, 2, "the term is needed"},
        {{"interest", "--amount", "1000", "--days", "5", "--end", "2004-01-01"}, 2, "not both"},
        {{"interest", "--amount", "1000", "--start", "2004-02-30", "--end", "2004-03-01"},
         2,
         "is not a date"},
        {{"interest", "--amount", "1000", "--days", "30", "--basis", "Ordinary"},
         2,
         "unknown value 'Ordinary'"},
        {{"interest", "--amount", "1e308", "--days", "30"}, 2, "--amount"},
    };
    for (const auto& c : cases) {
        auto r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args[0] << ": " << c.text;
        EXPECT_NE((r.out + r.err).find(c.text), std::string::npos)
            << c.args[0] << ": " << r.out << r.err;
    }
}
