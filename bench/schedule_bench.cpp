// Amortization schedules: a 30-year daily schedule (10,950 rows) and a
// 30-year monthly one, for every amortizing method, on the dated engines;
// and the simple engines for the methods they serve.
// Targets: dated daily under 2 ms, dated monthly under 60 us, dated daily
// with payment optimisation under 20 ms, simple daily under 1 ms.
#include "core/engines/flex_schedule_factory.h"
#include "core/engines/simple_schedule_factory.h"
#include "core/foundation/dates.h"

#include <benchmark/benchmark.h>

using namespace quorvant;

namespace {

// state.range(0): method code; state.range(1): 1 daily, 6 monthly.
void BM_FlexSchedule(benchmark::State& state) {
    const int method = static_cast<int>(state.range(0));
    const int freq = static_cast<int>(state.range(1));
    // Canadian loans are monthly with semiannual compounding whatever is asked
    const int pay = method == 1 ? 6 : freq;
    const int comp = method == 1 ? 9 : pay;
    const int term = pay == 1 ? 10950 : 360;
    const Date first = DMYtoDate(1, 2, 2025);
    const Date orig = pay == 1 ? first - 1 : DMYtoDate(1, 1, 2025);
    std::size_t rows = 0;
    // one schedule object recalculated, as a calculator keeps its schedule
    auto s = CreateFlexSchedule(method);
    for (auto _ : state) {
        TScheduleInputs in;
        in.LoanTerm = term;
        in.OrigDate = orig;
        in.LoanAmount = MoneyFromFloat(200000);
        in.LoanRate = method == 4 ? 0 : 6.5;
        in.FirstPmtDate = first;
        in.PointsPct = 1;
        in.PaymentFreq = codes::paymentFrequencyFromCode(pay);
        in.CompoundFreq = codes::compoundingFromCode(comp);
        in.AmortMethod = codes::amortizingMethodFromCode(method);
        s->SetSchedule(in);
        s->Calculate();
        rows = s->Rows.size();
        benchmark::DoNotOptimize(s->Rows.back());
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_FlexOptimized(benchmark::State& state) {
    const int freq = static_cast<int>(state.range(0));
    const int term = freq == 1 ? 10950 : 360;
    const Date first = DMYtoDate(1, 2, 2025);
    const Date orig = freq == 1 ? first - 1 : DMYtoDate(1, 1, 2025);
    auto s = CreateFlexSchedule(0);
    for (auto _ : state) {
        TScheduleInputs in;
        in.LoanTerm = term;
        in.OrigDate = orig;
        in.LoanAmount = MoneyFromFloat(200000);
        in.LoanRate = 6.5;
        in.FirstPmtDate = first;
        in.PaymentFreq = codes::paymentFrequencyFromCode(freq);
        in.CompoundFreq = codes::compoundingFromCode(freq);
        in.RateBasisCode = RateBasis::Actual365;
        in.OptimizeOn = true;
        s->SetSchedule(in);
        s->Calculate();
        benchmark::DoNotOptimize(s->Rows.back());
    }
}

void BM_SimpleSchedule(benchmark::State& state) {
    const int method = static_cast<int>(state.range(0));
    const int freq = static_cast<int>(state.range(1));
    const int pay = method == 1 ? 6 : freq;
    const int comp = method == 1 ? 9 : pay;
    const int term = pay == 1 ? 10950 : 360;
    // level payments of 200,000 at 6.5% (daily 34.76, monthly 1264.14)
    const double payment = pay == 1 ? 34.76 : (method == 1 ? 1250.70 : 1264.14);
    auto s = CreateSimpleSchedule(codes::amortizingMethodFromCode(method));
    for (auto _ : state) {
        s->SetLoan({.Term = static_cast<std::uint16_t>(term),
                    .PmtFreq = codes::paymentFrequencyFromCode(pay),
                    .Amount = 200000,
                    .Payment = payment,
                    .AnnualRate = 0.065f,
                    .CompFreq = codes::compoundingFromCode(comp),
                    .Method = codes::amortizingMethodFromCode(method),
                    .OddInterestMode = 0});
        s->Calculate();
        benchmark::DoNotOptimize(s->Rows.back());
    }
}

void methods(benchmark::internal::Benchmark* b, std::initializer_list<int> codes) {
    for (int freq : {1, 6})
        for (int m : codes)
            b->Args({m, freq});
    b->ArgNames({"method", "freq"})->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_FlexSchedule)->Apply([](auto* b) { methods(b, {0, 1, 2, 3, 4, 5}); });
BENCHMARK(BM_FlexOptimized)->Arg(1)->Arg(6)->ArgName("freq")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimpleSchedule)->Apply([](auto* b) { methods(b, {0, 1, 2, 3, 5}); });

BENCHMARK_MAIN();
