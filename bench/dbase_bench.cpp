// The schedule rows of a long loan (10,950 rows: 30 years of daily rows) in
// the table engine: appending them, reading them back by loan number, and
// deleting them as a saved loan is replaced.

#include "storage/dbase/dbf_table.h"
#include "storage/dbase/schedule_tables.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

using namespace quorvant::dbase;

namespace {

constexpr int rows = 10950;

void appendRows(DbfTable& t, const char* loan, bool batch = false) {
    if (batch)
        t.beginBatch(rows);
    for (int i = 1; i <= rows; ++i) {
        t.append();
        t.setText("LOANNO", loan);
        t.setDate("TRANSDATE", 146097 + i);
        t.setInteger("TRANSNO", i);
        t.setInteger("PMTNO", i);
        t.setText("PMTNOYR", std::to_string(i));
        t.setNumber("PMT", 599.55);
        t.setNumber("PRINCIPAL", 99.55 + i * 0.01);
        t.setNumber("INTEREST", 500 - i * 0.01);
        t.setNumber("PRINBAL", 100000 - i * 9.13);
        t.setNumber("RATE", 6.0);
        t.setLogical("ACTUAL", false);
        t.post();
    }
    if (batch)
        t.commitBatch();
}

struct Folder {
    QTemporaryDir dir;
    std::filesystem::path table{dir.path().toStdString() + "/Trans.dbf"};
    Folder() {
        DbfTable::create(table, scheduleRowsTable().fields);
        DbfTable t;
        t.open(table, DbfTable::OpenMode::Exclusive);
        t.addTag({"LOANNO", "LOANNO"});
    }
};

// The folder of a round is made and removed while the clock stands.
void BM_AppendRows(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<Folder>();
        auto t = std::make_unique<DbfTable>();
        t->open(folder->table, DbfTable::OpenMode::Shared);
        state.ResumeTiming();
        appendRows(*t, "1");
        state.PauseTiming();
        t.reset();
        folder.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_AppendRows)->Unit(benchmark::kMillisecond);

// The same rows in one batch: one write of the records, one of the count.
void BM_AppendRowsInABatch(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<Folder>();
        auto t = std::make_unique<DbfTable>();
        t->open(folder->table, DbfTable::OpenMode::Shared);
        state.ResumeTiming();
        appendRows(*t, "1", true);
        state.PauseTiming();
        t.reset();
        folder.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_AppendRowsInABatch)->Unit(benchmark::kMillisecond);

void BM_ReadRowsOfALoan(benchmark::State& state) {
    Folder folder;
    {
        DbfTable t;
        t.open(folder.table, DbfTable::OpenMode::Shared);
        appendRows(t, "1");
    }
    for (auto _ : state) {
        DbfTable t; // opening reads the table and builds its order
        t.open(folder.table, DbfTable::OpenMode::Shared);
        t.setOrder("LOANNO");
        t.setScope("1");
        double sum = 0;
        for (; !t.eof(); t.next())
            sum += t.number("PRINCIPAL") + t.date("TRANSDATE") + t.logical("ACTUAL") +
                   static_cast<double>(t.text("PMTNOYR").size());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ReadRowsOfALoan)->Unit(benchmark::kMillisecond);

// Deletes the rows of a loan, one by one or in one batch (their marks then go
// out in runs), and packs the table.
void deleteRowsAndPack(benchmark::State& state, bool batch) {
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<Folder>();
        auto t = std::make_unique<DbfTable>();
        t->open(folder->table, DbfTable::OpenMode::Exclusive);
        appendRows(*t, "1");
        t->setOrder("LOANNO");
        state.ResumeTiming();
        if (batch)
            t->beginBatch();
        t->setScope("1");
        while (!t->eof())
            t->deleteRecord();
        if (batch)
            t->commitBatch();
        t->pack();
        state.PauseTiming();
        t.reset();
        folder.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_DeleteRowsOfALoanAndPack(benchmark::State& state) {
    deleteRowsAndPack(state, false);
}
BENCHMARK(BM_DeleteRowsOfALoanAndPack)->Unit(benchmark::kMillisecond);

void BM_DeleteRowsOfALoanInABatchAndPack(benchmark::State& state) {
    deleteRowsAndPack(state, true);
}
BENCHMARK(BM_DeleteRowsOfALoanInABatchAndPack)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
