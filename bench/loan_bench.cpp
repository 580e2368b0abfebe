// Loan solving: each of the four unknowns, and batch throughput of the
// headless loan command.
#include "calculators/buf_loan.h"
#include "cli/cli.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace quorvant;

namespace {

// One buffer for every case, as the batch command keeps it; each case is a
// new loan. A calculation solves the unknown and then runs the loan's
// settled schedule period by period for its interest (360 periods here),
// which costs far more than the solve (about 100 ns for a payment, 350 ns
// for a rate). Target: a payment solve with its interest under 2.5 us, a
// rate solve under 3 us.
void solve(benchmark::State& state, double pv, int n, float rate, double pmt) {
    TbufLoan b;
    for (auto _ : state) {
        b.ForgetUnknown();
        b.Record.PV = pv;
        b.Record.NumPmts = static_cast<std::int16_t>(n);
        b.Record.Rate = rate;
        b.Record.Pmt = pmt;
        b.Calculate();
        benchmark::DoNotOptimize(b.Record);
    }
}

void BM_SolvePayment(benchmark::State& s) {
    solve(s, 10000, 360, 6, 0);
}
void BM_SolveAmount(benchmark::State& s) {
    solve(s, 0, 360, 6, 59.96);
}
void BM_SolveTerm(benchmark::State& s) {
    solve(s, 10000, 0, 6, 59.96);
}
void BM_SolveRate(benchmark::State& s) {
    solve(s, 10000, 360, 0, 59.96);
}
void BM_SolveRateDaily(benchmark::State& s) {
    TbufLoan b;
    for (auto _ : s) {
        b.ForgetUnknown();
        b.Record.PV = 100000;
        b.Record.NumPmts = 10950;
        b.Record.Rate = 0;
        b.Record.Pmt = 14.76;
        b.Record.PYR = codes::fromListIndex<PaymentFrequency>(0);
        b.Record.CmpPYR = codes::fromListIndex<Compounding>(1);
        b.Calculate();
        benchmark::DoNotOptimize(b.Record);
    }
}

// Cases a second through `quorvant-cli loan --batch`, a mix of all four
// unknowns, end to end (read, solve, interest of the settled schedule,
// write). Target: 400,000 a second for these 30-year monthly loans.
void BM_BatchThroughput(benchmark::State& state) {
    const std::string path = "/tmp/quorvant_loan_bench.csv";
    const int cases = static_cast<int>(state.range(0));
    {
        std::ofstream f(path);
        f << "amount,periods,rate,payment,payment_period,compounding,timing,method\n";
        const char* rows[] = {"10000,360,6,0,Monthly,Monthly,Arrears,Normal\n",
                              "0,360,6,59.96,Monthly,Monthly,Arrears,Normal\n",
                              "10000,0,6,59.96,Monthly,Monthly,Arrears,Normal\n",
                              "10000,360,0,59.96,Monthly,Monthly,Arrears,Normal\n"};
        for (int i = 0; i < cases; ++i)
            f << rows[i % 4];
    }
    // the results go to a file, as from the shell
    std::ofstream out("/dev/null");
    for (auto _ : state) {
        std::ostringstream err;
        cli::runCli({"loan", "--batch", path}, out, err);
    }
    state.SetItemsProcessed(state.iterations() * cases);
    std::remove(path.c_str());
}

} // namespace

BENCHMARK(BM_SolvePayment);
BENCHMARK(BM_SolveAmount);
BENCHMARK(BM_SolveTerm);
BENCHMARK(BM_SolveRate);
BENCHMARK(BM_SolveRateDaily);
BENCHMARK(BM_BatchThroughput)->Arg(200000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
