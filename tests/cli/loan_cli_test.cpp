#include "cli/json.h"
#include "cli_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace quorvant::cli;
using namespace quorvant::cli::test;

TEST(LoanCommand, JsonPaymentSolve) {
    // The payment given as 0 is the one unknown, so it is solved and named in solved_for.
    auto r = run({"loan", "--amount", "10000", "--periods", "360", "--rate", "6", "--payment", "0",
                  "--json"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "{\"amount\":10000,\"periods\":360,\"rate\":6,\"payment\":59.96,"
                     "\"total_interest\":11580.73,\"solved_for\":\"payment\","
                     "\"payment_period\":\"Monthly\",\"compounding\":\"Monthly\","
                     "\"timing\":\"Arrears\",\"method\":\"Normal\"}\n");
}

TEST(LoanCommand, CaptionsIgnoreCaseAndTextIsTheClipboardText) {
    auto r = run({"loan", "--amount=10000", "--periods", "360", "--rate", "6", "--payment", "0",
                  "--payment-period", "monthly", "--compounding", "SEMIANNUALLY", "--timing",
                  "advance", "--method", "rule of 78's"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Compounding Period?:         Semiannually\r\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Amortizing Method?:          Rule of 78's\r\n"), std::string::npos);
    EXPECT_EQ(r.out.rfind("Loan Calculator\r\n\r\n", 0), 0u);
}

TEST(LoanCommand, BatchWritesOneLinePerCaseAndGoesOnAfterErrors) {
    const std::string path = tempPath("loan_batch.csv");
    {
        std::ofstream f(path, std::ios::binary);
        // The input rows are, in order, a full row, a row with both amount and payment 0 (two
        // unknowns), a row with rate 0 and lower-case captions, and a row whose amount is not a
        // number.
        f << "amount,periods,rate,payment,payment_period,compounding,timing,method\r\n"
             "10000,360,6,0,Monthly,Monthly,Arrears,Normal\r\n"
             "0,360,6,0,,,,\r\n"
             "10000,360,0,59.96,monthly,monthly,arrears,normal\r\n"
             "abc,1,1,0,,,,\r\n";
    }
    auto r = run({"loan", "--batch", path});
    std::remove(path.c_str());
    // Bad rows become error rows rather than failures, so the whole batch still exits 0.
    EXPECT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.out);
    std::string header, a, b, c, d;
    std::getline(lines, header);
    std::getline(lines, a);
    std::getline(lines, b);
    std::getline(lines, c);
    std::getline(lines, d);
    EXPECT_EQ(header, "amount,periods,rate,payment,total_interest,solved_for,payment_period,"
                      "compounding,timing,method,error");
    EXPECT_EQ(a, "10000,360,6,59.96,11580.73,payment,Monthly,Monthly,Arrears,Normal,");
    // An error row leaves every result field empty and puts the message in the last column.
    EXPECT_EQ(b, ",,,,,,,,,,Too many unknowns. Enter only one Zero value.");
    // The zero rate is the unknown here, solved back to 6 and printed with two decimals.
    EXPECT_EQ(c.substr(0, 14), "10000,360,6.00");
    EXPECT_NE(d.find("is not a non-negative number"), std::string::npos);
}

TEST(JsonNumbers, PlainDigitsAtFullPrecision) {
    EXPECT_EQ(jsonNumber(100000.0), "100000");
    EXPECT_EQ(jsonNumber(59.96), "59.96");
    // Seventeen significant digits are needed here; fewer would read back as a different double.
    EXPECT_EQ(jsonNumber(0.1 + 0.2), "0.30000000000000004"); // reads back to the same double
    // A float argument comes out with the float's own digits, not the longer tail of its widened
    // double.
    EXPECT_EQ(jsonNumber(6.0007696f), "6.0007696");
    EXPECT_EQ(jsonNumber(-0.5), "-0.5");
    EXPECT_EQ(jsonNumber(0.0), "0");
    EXPECT_EQ(jsonNumber(1e20), "1e+20");
}
