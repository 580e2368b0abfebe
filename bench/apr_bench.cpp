// The annual percentage rate of long schedules: 30 years of daily payments
// (10,950) and of monthly payments, by the US and the EU method, with an odd
// first period and fees. Target: under 2 ms for the daily schedule.
#include "core/equations/apr.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace quorvant;

namespace {

TAprInputs schedule(PaymentFrequency freq, int n, int step, AprMethod method) {
    TAprInputs in;
    in.start = DMYtoDate(15, 1, 2026);
    in.unitPeriod = freq;
    in.method = method;
    const long double i = 0.065L / (freq == PaymentFrequency::Daily ? 365 : 12);
    const long double payment = std::round(200000 * i / (1 - std::pow(1 + i, -n)) * 100) / 100;
    for (int k = 1; k <= n; ++k) {
        const Date date = freq == PaymentFrequency::Daily
                              ? in.start + 16 + step * (k - 1)
                              : DMYtoDate(1, (k % 12) + 1, 2026 + k / 12);
        in.payments.push_back({date, payment});
    }
    in.amountFinanced = 200000 - 4000 - 1500;
    return in;
}

void BM_Apr(benchmark::State& state) {
    const bool daily = state.range(0) == 1;
    const AprMethod method = state.range(1) == 0 ? AprMethod::Us : AprMethod::Eu;
    const TAprInputs in = daily ? schedule(PaymentFrequency::Daily, 10950, 1, method)
                                : schedule(PaymentFrequency::Monthly, 360, 0, method);
    for (auto _ : state)
        benchmark::DoNotOptimize(SolveApr(in));
    state.SetLabel(std::string(daily ? "daily 10950" : "monthly 360") +
                   (method == AprMethod::Us ? " us" : " eu"));
}

} // namespace

BENCHMARK(BM_Apr)->Args({1, 0})->Args({1, 1})->Args({0, 0})->Args({0, 1})->Unit(
    benchmark::kMicrosecond);

BENCHMARK_MAIN();
