// The schedule database object with the figures it is meant to reach:
// saving a 30-year daily schedule (10,950 rows), getting it back, listing
// 1,000 loans and packing a database of 100,000 schedule rows.

#include "storage/dbase/empty_database.h"
#include "storage/schedule_store.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace quorvant;

namespace {

constexpr int dailyRows = 10950;

std::vector<TschFlexRow> scheduleRows(int count) {
    std::vector<TschFlexRow> rows(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        TschFlexRow& r = rows[static_cast<std::size_t>(i)];
        r.LoanYear = static_cast<std::int16_t>(i / 365 + 1);
        r.Date = r.DueDate = r.PenaltyDate = 146097 + i;
        r.RowNo = r.PmtNo = static_cast<std::int16_t>(i % 30000);
        r.Label = std::to_string(i % 365 + 1) + "/" + std::to_string(i / 365 + 1);
        r.Payment = 22.87;
        r.Principal = 5.12 + i * 0.0001;
        r.Interest = 17.75 - i * 0.0001;
        r.Balance = 100000 - i * 9.13;
        r.RatePct = r.AccrualRatePct = 6.5;
        r.PeriodRate = 0.01780822;
        r.DailyRate = 0.01780822;
        r.RowPmtFreq = 1;
        r.RowCompFreq = 1;
    }
    return rows;
}

struct Db {
    QTemporaryDir dir;
    std::filesystem::path folder{dir.path().toStdString()};
    TScheduleRecord schedule;
    std::vector<TschFlexRow> rows;
    ScheduleStore store{folder};
    std::string account;

    Db() {
        dbase::createEmptyDatabase(folder);
        account = addAccount("John");
    }
    std::string addAccount(const std::string& firstName) {
        StoredAccount a;
        a.LASTNAME = "Smith";
        a.FIRSTNAME = firstName;
        return store.AddAccount(a);
    }
};

// The folder of a round is made and removed while the clock stands: only
// the save is timed.
void BM_SaveDailySchedule(benchmark::State& state) {
    std::unique_ptr<Db> db;
    for (auto _ : state) {
        state.PauseTiming();
        db.reset();
        db = std::make_unique<Db>();
        db->rows = scheduleRows(dailyRows);
        const std::string loan = db->store.AddLoan(db->account, db->schedule);
        state.ResumeTiming();
        db->store.ReplaceSchedule(db->account, loan, db->schedule, db->rows);
    }
    state.SetItemsProcessed(state.iterations() * dailyRows);
}
BENCHMARK(BM_SaveDailySchedule)->Unit(benchmark::kMillisecond);

void BM_GetDailySchedule(benchmark::State& state) {
    Db db;
    db.rows = scheduleRows(dailyRows);
    const std::string loan = db.store.SaveSchedule(db.account, db.schedule, db.rows).loanNo;
    ScheduleStore reader(db.folder);
    for (auto _ : state) {
        StoredLoan got = reader.LoadLoan(loan);
        benchmark::DoNotOptimize(got.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * dailyRows);
}
BENCHMARK(BM_GetDailySchedule)->Unit(benchmark::kMillisecond);

void BM_ListThousandLoans(benchmark::State& state) {
    Db db;
    std::string account = db.account;
    for (int i = 0; i < 1000; ++i) {
        if (i % 10 == 0)
            account = db.addAccount("John" + std::to_string(i));
        db.store.AddLoan(account, db.schedule);
    }
    for (auto _ : state) {
        std::size_t loans = 0;
        db.store.VisitAccounts([&](const AccountListing& a) { loans += a.loans.size(); });
        benchmark::DoNotOptimize(loans);
    }
}
BENCHMARK(BM_ListThousandLoans)->Unit(benchmark::kMillisecond);

void BM_PackHundredThousandRows(benchmark::State& state) {
    std::unique_ptr<Db> db;
    for (auto _ : state) {
        state.PauseTiming();
        db.reset();
        db = std::make_unique<Db>();
        db->rows = scheduleRows(10000);
        for (int i = 0; i < 11; ++i)
            db->store.SaveSchedule(db->account, db->schedule, db->rows);
        db->store.RemoveLoan("1"); // 10,000 deleted rows among 100,000 kept
        state.ResumeTiming();
        db->store.Pack();
    }
}
BENCHMARK(BM_PackHundredThousandRows)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
