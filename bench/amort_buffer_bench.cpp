// The Basic Amortization Schedule through its buffer, as the window and the
// command use it: a 30-year daily schedule (10,950 payments) calculated, then
// shown: every row's grid texts, and the fiscal years' totals.
//
// Targets (one core of the build machine) and the figures measured there:
// - calculate and show every row's texts and every year's totals: 100 ms
//   (71 ms); the calculation alone 45 ms;
// - stepping through all 31 year tabs: 50 ms (27 ms);
// - the clipboard text and the CSV together: 100 ms (54 ms).
#include "calculators/buf_simple_amort.h"
#include "core/foundation/text_forms.h"

#include <benchmark/benchmark.h>

using namespace quorvant;

namespace {

void dailyLoan(TbufSimpleAmort& b) {
    b.Record.PV = 200000;
    b.Record.NumPmts = 10950;
    b.Record.Rate = 6.5f;
    b.Record.OrgDate = DMYtoDate(31, 1, 2025);
    b.Record.FirstPmtDate = DMYtoDate(1, 2, 2025);
    b.Record.PYR = codes::fromListIndex<PaymentFrequency>(0); // Daily
    b.Record.CmpPYR = codes::fromListIndex<Compounding>(6);   // Monthly
}

// The texts of the grid's cells for the rows a year tab (or All) shows.
std::size_t showRows(const TbufSimpleAmort& b, const TRowSums& shown) {
    std::size_t chars = 0;
    for (int i = shown.firstRow; i <= shown.lastRow; ++i) {
        const TschFlexRow& row = b.Schedule.Rows[static_cast<std::size_t>(i)];
        chars += row.Label.size() + b.RowDateText(row).size() +
                 TNumberFormat::us().number(row.Payment, 2).size() +
                 TNumberFormat::us().number(row.Principal, 2).size() +
                 TNumberFormat::us().number(row.Interest, 2).size() +
                 TNumberFormat::us().number(row.Balance, 2).size();
    }
    return chars;
}

void BM_CalculateAndShowDaily(benchmark::State& state) {
    TbufSimpleAmort b;
    dailyLoan(b);
    for (auto _ : state) {
        b.Calculate();
        benchmark::DoNotOptimize(showRows(b, AllRowSums(b.Schedule.Rows)));
        benchmark::DoNotOptimize(b.YearTotals().size());
    }
    state.counters["rows"] = static_cast<double>(b.Schedule.Rows.size());
}
BENCHMARK(BM_CalculateAndShowDaily)->Unit(benchmark::kMillisecond);

void BM_CalculateDaily(benchmark::State& state) {
    TbufSimpleAmort b;
    dailyLoan(b);
    for (auto _ : state) {
        b.Calculate();
        benchmark::DoNotOptimize(b.Schedule.Rows.back());
    }
}
BENCHMARK(BM_CalculateDaily)->Unit(benchmark::kMillisecond);

void BM_ShowEveryYearDaily(benchmark::State& state) {
    TbufSimpleAmort b;
    dailyLoan(b);
    b.Calculate();
    for (auto _ : state) {
        // A user stepping through every year tab.
        for (const auto& year : b.FiscalYears())
            benchmark::DoNotOptimize(
                showRows(b, YearRowSums(b.Schedule.Rows, year.startMonth, year.startYear)));
    }
}
BENCHMARK(BM_ShowEveryYearDaily)->Unit(benchmark::kMillisecond);

void BM_TextsDaily(benchmark::State& state) {
    TbufSimpleAmort b;
    dailyLoan(b);
    b.Calculate();
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.ClipboardText().size());
        benchmark::DoNotOptimize(b.ScheduleCsv().size());
    }
}
BENCHMARK(BM_TextsDaily)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
