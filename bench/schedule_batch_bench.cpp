// Throughput of `quorvant-cli schedule --batch`: each case a different
// 30-year monthly loan whose dated schedule is built and settled, end to end
// (read, calculate, summary line, write). Target: 40,000 loans a second on
// one core, in the default optimised build (RelWithDebInfo) and in Release
// alike.
#include "cli/cli.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace quorvant;

namespace {

void BM_ScheduleBatch(benchmark::State& state) {
    const std::string path = "/tmp/quorvant_schedule_batch_bench.csv";
    const int cases = static_cast<int>(state.range(0));
    {
        std::ofstream f(path);
        f << "amount,periods,rate,origination,first-payment,payment-period,compounding,points\n";
        for (int i = 0; i < cases; ++i) {
            // amounts, rates, points and start months all vary from case to case
            const int month = 1 + i % 12;
            const int year = 2020 + i % 7;
            char line[160];
            std::snprintf(line, sizeof line,
                          "%d.%02d,360,%d.%03d,%d-%02d-01,%d-%02d-01,Monthly,Monthly,%d.%d\n",
                          50000 + 137 * i, i % 100, 3 + i % 6, (i * 37) % 1000, year, month,
                          month == 12 ? year + 1 : year, month % 12 + 1, i % 3, i % 10);
            f << line;
        }
    }
    // the results go to a file, as from the shell
    std::ofstream out("/dev/null");
    for (auto _ : state) {
        std::ostringstream err;
        cli::runCli({"schedule", "--batch", path}, out, err);
    }
    state.SetItemsProcessed(state.iterations() * cases);
    std::remove(path.c_str());
}

} // namespace

BENCHMARK(BM_ScheduleBatch)->Arg(2000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
