// A 30-year monthly schedule with changes: 360 extra payments (one lump sum
// a month) and 5 rate changes, against the same schedule without them.
// Target: under 100 microseconds with the changes.
#include "core/engines/flex_schedule_factory.h"
#include "core/engines/schedule_changes.h"

#include <benchmark/benchmark.h>

using namespace quorvant;

namespace {

TScheduleInputs mortgage(bool changes) {
    TScheduleInputs in;
    in.LoanTerm = 360;
    in.OrigDate = DMYtoDate(1, 1, 2026);
    in.FirstPmtDate = DMYtoDate(1, 2, 2026);
    in.LoanAmount = MoneyFromFloat(300000);
    in.LoanRate = 6.5;
    if (changes) {
        for (int k = 0; k < 360; ++k)
            in.Changes.List.push_back({.Kind = ChangeKind::LumpSum,
                                       .Amount = MoneyFromFloat(25 + k % 7),
                                       .StartDate = DMYtoDate(15, 1 + k % 12, 2026 + k / 12)});
        const double rates[] = {7.0, 7.5, 6.25, 5.75, 6.0};
        for (int i = 0; i < 5; ++i)
            in.Changes.List.push_back({.Kind = ChangeKind::RateChange,
                                       .RatePct = rates[i],
                                       .StartDate = DMYtoDate(1, 1, 2029 + 3 * i),
                                       .Reamortize = i % 2 == 1});
    }
    return in;
}

void BM_ScheduleChanges(benchmark::State& state) {
    const bool changes = state.range(0) == 1;
    const TScheduleInputs in = mortgage(changes);
    auto engine = CreateFlexSchedule(0);
    for (auto _ : state) {
        engine->SetSchedule(in);
        engine->Calculate();
        benchmark::DoNotOptimize(engine->Rows.back().Balance);
    }
    state.SetLabel(changes ? "360 extras, 5 rate changes" : "no changes");
}
BENCHMARK(BM_ScheduleChanges)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
