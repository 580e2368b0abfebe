#include "calculators/buf_simple_amort.h"
#include "storage/schedule_file.h"

#include "core/engines/flex_row_codec.h"

namespace quorvant {

bool TbufSimpleAmort::SaveToFile(const std::string& path) {
    FillScheduleRecord();
    const TScheduleFile file{AccountRecord(), scheduleRecord_, Schedule.Rows, Changes};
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
    const TAmortResults results = Schedule.Results;
    const TScheduleRecord schedule = scheduleRecord_;
    const TAccountRecord account = AccountRecord();
    RowList rows = Schedule.Rows;
    const TScheduleChanges changes = Changes;
    try {
        scheduleRecord_ = file.schedule;
        LoadFromScheduleRecord();
        if (!file.rows.empty()) {
            const TschFlexRow& last = file.rows.back();
            Schedule.Results.LastRowNo = last.RowNo;
            Schedule.Results.LastLoanYear = last.LoanYear;
            Schedule.Results.LastPmtDate = last.Date;
            Schedule.Results.FinalPayment = MoneyFromFloat(last.Payment);
            Schedule.Results.TotalPrincipal = MoneyFromFloat(last.CumPrincipal);
            Schedule.Results.FinanceCharge = MoneyFromFloat(last.CumInterest);
            Schedule.Results.FirstPayment =
                file.rows.size() > 1 ? MoneyFromFloat(file.rows[1].Payment) : 0;
            Schedule.Results.LoanPayment = MoneyFromFloat(Schedule.Results.SolvedPayment);
        }
        AccountRecord() = std::move(file.account);
        Schedule.Rows = std::move(file.rows);
        Changes = std::move(file.changes);
        // the saved rows carry the changes; where the changes were applied
        // is read from them, the schedule without them worked out
        markChangeRows();
        calculateBaseline();
        AllRowSums(Schedule.Rows); // totals that do not fit money values refuse the file
    } catch (...) {
        AccountRecord() = account;
        Schedule.Rows = std::move(rows);
        Record = record;
        Settings = settings;
        Schedule.Results = results;
        scheduleRecord_ = schedule;
        Changes = changes;
        throw;
    }
}

} // namespace quorvant
