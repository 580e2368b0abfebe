// The schedule report printed to a PDF file, as the window's Print to PDF
// and the command's --pdf make it: a daily schedule of 10,000 payments
// (10,001 rows, some 210 pages) laid out, drawn and written.
//
// Target (one core of the build machine): under 1 s for the 10,000 rows.
// Measured there, shared with other builds (so within some 20 %): before
// the canvas kept its font metrics 514-566 ms for 10,000 rows and
// 1007-1059 ms for 18,262; after, 495-665 ms and 893-1191 ms (no change
// beyond the noise: the PDF engine's text shaping and compression dominate).
#include "calculators/buf_simple_amort.h"
#include "cli/gui_context.h"
#include "reports/print_paths.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quorvant;

namespace {

void BM_ScheduleReportToPdf(benchmark::State& state) {
    cli::ensureGuiContext();
    TbufSimpleAmort b;
    b.Record.PV = 200000;
    b.Record.NumPmts = static_cast<std::uint16_t>(state.range(0));
    b.Record.Rate = 6.5f;
    b.Record.OrgDate = DMYtoDate(31, 1, 2025);
    b.Record.FirstPmtDate = DMYtoDate(1, 2, 2025);
    b.Record.PYR = codes::fromListIndex<PaymentFrequency>(0); // Daily
    b.Record.CmpPYR = codes::fromListIndex<Compounding>(6);   // Monthly
    b.Calculate();
    QTemporaryDir dir;
    const std::string file = dir.filePath("schedule.pdf").toStdString();
    for (auto _ : state)
        printToPdf([&](TReportCanvas& canvas) { b.PrintReport(canvas); }, b.ReportMargins(), file);
    state.counters["rows"] = static_cast<double>(b.Schedule.Rows.size());
}
BENCHMARK(BM_ScheduleReportToPdf)->Arg(10000)->Arg(18262)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
