#include "calculators/buf_simple_amort.h"
#include "storage/schedule_file.h"

#include "core/engines/flex_row_codec.h"

namespace quorvant {

bool TbufSimpleAmort::SaveToFile(const std::string& path) {
    FillScheduleRecord();
    const TScheduleFile file{AccountRecord(), scheduleRecord_, Rows, Changes};
    WriteFileAtomically(path, EncodeScheduleFile(file));
    return true;
}

void TbufSimpleAmort::LoadFromFile(const std::string& path) {
    const auto bytes = ReadWholeFile(
        path, ScheduleFileFixedSize + FlexRowSize * static_cast<std::size_t>(ScheduleFileMaxRows) +
                  ScheduleFileMaxTrailer);
    TScheduleFile file = DecodeScheduleFile(bytes);

    // Everything is checked; the conversions below may still find an amount
    // too large for a money value, so the buffer's state is kept until they
    // all succeed.
    const TAmortRecord record = Record;
    const TAmortSettings settings = Settings;
    const TAmortResults results = Results;
    const TScheduleRecord schedule = scheduleRecord_;
    const TAccountRecord account = AccountRecord();
    RowList rows = Rows;
    const TScheduleChanges changes = Changes;
    try {
        scheduleRecord_ = file.schedule;
        LoadFromScheduleRecord();
        if (!file.rows.empty()) {
            const TschFlexRow& last = file.rows.back();
            Results.LastRowNo = last.RowNo;
            Results.LastLoanYear = last.LoanYear;
            Results.LastPmtDate = last.Date;
            Results.FinalPayment = MoneyFromFloat(last.Payment);
            Results.TotalPrincipal = MoneyFromFloat(last.CumPrincipal);
            Results.FinanceCharge = MoneyFromFloat(last.CumInterest);
            Results.FirstPayment = file.rows.size() > 1 ? MoneyFromFloat(file.rows[1].Payment) : 0;
            Results.LoanPayment = MoneyFromFloat(Results.SolvedPayment);
        }
        AccountRecord() = std::move(file.account);
        Rows = std::move(file.rows);
        Changes = std::move(file.changes);
        // the saved rows carry the changes; where the changes were applied
        // is read from them, the schedule without them worked out
        markChangeRows();
        calculateBaseline();
        AllRowSums(Rows); // totals that do not fit money values refuse the file
    } catch (...) {
        AccountRecord() = account;
        Rows = std::move(rows);
        Record = record;
        Settings = settings;
        Results = results;
        scheduleRecord_ = schedule;
        Changes = changes;
        throw;
    }
}

} // namespace quorvant
